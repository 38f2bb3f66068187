/*
 * Finds and decodes the cover picture a book links to and prints what was found as JSON. The
 * description is read into a workspace, the picture id is taken from the coverpage markup, and the
 * book's bytes are reloaded so FindCoverPicture can search its binaries for that id. The report
 * always holds the path, the coverpage markup, the id and "found"; type, size and format are added
 * only when a picture is found, and "saved" only after --save wrote it. The exit code is 0 when
 * found, 1 when not, and 2 for bad usage.
 */
#include <fstream>
#include <iostream>

#include "commands.h"
#include "reading/book_loading.h"
#include "reading/cover.h"
#include "reading/description_reader.h"
#include "reading/workspace.h"
#include "text/user_prompt.h"

namespace pellimore::inspect {

namespace {

// What the picture's first bytes say it is.
const char* PictureFormat(const std::string& data) {
  // rfind with position 0 is a prefix test: the bytes must begin with the JPEG start-of-image
  // marker.
  if (data.rfind("\xFF\xD8\xFF", 0) == 0) return "jpeg";
  // Same prefix test against the eight-byte PNG signature; any other start gives "unknown".
  if (data.rfind("\x89PNG\r\n\x1A\n", 0) == 0) return "png";
  return "unknown";
}

}  // namespace

// cover PATH [--save FILE]: the picture the book's coverpage links to, found in its binaries and
// decoded; with --save its bytes are written to FILE.
int RunCover(const std::vector<std::string>& args, const Platform& platform) {
  // Accepted forms are exactly one word (PATH) or three words with "--save" in the middle.
  if (args.empty() || (args.size() != 1 && args.size() != 3) || (args.size() == 3 && args[1] != "--save")) {
    std::cerr << "usage: pellimore-inspect cover PATH [--save FILE]\n";
    return 2;
  }
  SilentPrompt prompt;
  Workspace workspace;
  workspace.platform = platform;
  workspace.prompt = &prompt;
  GetDescription(workspace, FilePath(args[0]));
  const std::string id = CoverPictureId(workspace.header.E_CoverPage);
  nlohmann::json report = {{"path", PathText(platform.codePage, FilePath(args[0]))},
                           {"coverTag", Text(platform.codePage, workspace.header.E_CoverPage)},
                           {"id", Text(platform.codePage, id)},
                           {"found", false}};
  // The search is skipped when reading left no current file name or the coverpage gave no id;
  // "found" then stays false.
  if (!workspace.header.CurrentFileName.Empty() && !id.empty()) {
    if (const std::optional<CoverPicture> cover =
            FindCoverPicture(ReloadCurrentBookBytes(workspace.header), id)) {
      report["found"] = true;
      report["contentType"] = Text(platform.codePage, cover->contentType);
      report["bytes"] = cover->data.size();
      report["format"] = PictureFormat(cover->data);
      if (args.size() == 3) {
        // Truncates any existing FILE; a failed write throws, which main reports as an error with
        // exit code 1.
        std::ofstream out(args[2], std::ios::binary | std::ios::trunc);
        out.write(cover->data.data(), static_cast<std::streamsize>(cover->data.size()));
        if (!out.flush()) throw std::runtime_error(args[2] + ": cannot be written");
        report["saved"] = PathText(platform.codePage, FilePath(args[2]));
      }
    }
  }
  Print(report);
  // The exit code is read back from the report so it matches what was printed.
  return report["found"].get<bool>() ? 0 : 1;
}

}  // namespace pellimore::inspect
