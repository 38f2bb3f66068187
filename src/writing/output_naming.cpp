/*
 * Works out where a save writes the open book. MakeTargetPath fills an empty save folder through
 * the dialog, returns the source for ReplaceSource, and otherwise lets SaveFolderTarget join
 * SaveFolderPrefix to a MakeTargetName name. With mirrored sub-folders it also inserts the
 * source's folder below the prefix it shares with the save folder. Missing sub-folders are created
 * along the way, and the finished target is checked against the source and its archive. Each
 * failure shows a message and gives an empty path.
 */
#include "writing/output_naming.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "text/codepage.h"
#include "text/translit.h"
#include "text/trim.h"
#include "writing/name_template.h"

namespace pellimore {

namespace {

constexpr char kSeparator = '/';
// Components beyond the 180th are never compared, so a longer shared prefix ends there.
constexpr std::size_t kMaxComparedComponents = 180;

// Empty pieces are kept: "/a/b/" gives "", "a", "b", "". An absolute path's leading "" therefore
// matches only another absolute path's.
std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find(kSeparator, start);
    parts.push_back(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Only bytes 1 to 31 go. Bytes of 0x80 and above stay whether char is signed (below 1) or unsigned
// (above 31), so code-page and UTF-8 letters survive.
std::string WithoutControls(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c < 1 || c > 31) out += c;
  }
  return out;
}

// Each name is trimmed of control characters first. The Cyrillic template also takes the middle
// initial, while every other template takes only the first.
std::string AuthorPiece(const CodePage& page, const SaveSettings& settings, std::string_view last,
                        std::string_view first, std::string_view middle) {
  if (settings.nameTemplate == NameTemplate::Cyrillic) {
    return AuthorWithInitials(page, TrimControls(last), TrimControls(first), TrimControls(middle));
  }
  return AuthorWithInitial(page, TrimControls(last), TrimControls(first));
}

// The first author is followed by co-authors two to four, each after one space. A co-author
// without a last name gives an empty piece and is skipped.
std::string AuthorPart(const HeaderRecord& r, const SaveSettings& settings, const CodePage& page) {
  std::string part = AuthorPiece(page, settings, r.E_TI_ALName, r.E_TI_AFName, r.E_TI_AMName);
  const HeaderText* coAuthors[][3] = {{&r.E_TI_ALName2, &r.E_TI_AFName2, &r.E_TI_AMName2},
                                      {&r.E_TI_ALName3, &r.E_TI_AFName3, &r.E_TI_AMName3},
                                      {&r.E_TI_ALName4, &r.E_TI_AFName4, &r.E_TI_AMName4}};
  for (const auto& names : coAuthors) {
    const std::string piece = AuthorPiece(page, settings, *names[0], *names[1], *names[2]);
    if (!piece.empty()) part += " " + piece;
  }
  return part;
}

// The "Template:" name: its folders and name, the old file name where the name comes out empty.
FilePath CustomName(const Workspace& workspace, const SaveSettings& settings, const FilePath& defaultName) {
  const CodePage& page = workspace.platform.codePage;
  const FilePath built =
      FileNameFromText(page, HeaderText(TemplateTargetName(workspace.header, settings.nameTemplateText,
                                                           settings.nameTemplateLatin, page)));
  // The name part gets ".fb2" here because TemplateTargetName leaves the extension off. The
  // folders stay as the template built them.
  const FilePath name = FileNamePart(built);
  return FolderPart(built) + (name.Empty() ? defaultName : name + ".fb2");
}

// A target whose name brings folders of its own gets them; empty (after a message) when they
// cannot be made.
FilePath WithNameFolders(Workspace& workspace, FilePath target) {
  if (target.Empty()) return target;
  const FilePath folder = FolderPart(target);
  if (IsFolder(folder) || EnsureFolder(folder)) return target;
  workspace.Prompt().ShowMessage("Dir " + PathMessage(folder) + " not found");
  return {};
}

// Mode "Save to dir:" with mirrored sub-folders.
FilePath MirroredTarget(Workspace& workspace, const SaveSettings& settings) {
  const FilePath& saveFolder = settings.E_Dir_To_Save;
  // The save folder itself is never created; only the mirrored folders below it are.
  if (!IsFolder(saveFolder)) {
    workspace.Prompt().ShowMessage(PathMessage(saveFolder) + " not found");
    return {};
  }
  const FilePath& source = workspace.header.CurrentFileName;
  const std::optional<FilePath> mirrored = MirroredFolder(settings, source);
  // A relative source path starting with ".." gives nothing, since its mirror would lie outside
  // the save folder.
  if (!mirrored) {
    workspace.Prompt().ShowMessage("\"" + PathMessage(source) + "\" lies above the folders mirrored in " +
                                   PathMessage(saveFolder) + "; it is not saved there");
    return {};
  }
  const FilePath& folder = *mirrored;
  if (IsFolder(folder) || EnsureFolder(folder))
    return WithNameFolders(workspace, folder + MakeTargetName(workspace, settings));
  workspace.Prompt().ShowMessage("Dir " + PathMessage(folder) + " not found");
  return {};
}

// Mode "Save to dir:". A missing save folder is never replaced by the source's own path.
FilePath SaveFolderTarget(Workspace& workspace, const SaveSettings& settings) {
  if (settings.ChBSubfolders) return MirroredTarget(workspace, settings);
  if (!IsFolder(settings.E_Dir_To_Save)) {
    workspace.Prompt().ShowMessage(PathMessage(settings.E_Dir_To_Save) + " not found");
    return {};
  }
  if (settings.nameTemplate == NameTemplate::NoRename) {
    return SaveFolderPrefix(settings) + FileNamePart(workspace.header.CurrentFileName);
  }
  return WithNameFolders(workspace, SaveFolderPrefix(settings) + MakeTargetName(workspace, settings));
}

// Whether the target path names the source: the same file on disk, or, when nothing is at the
// target, the same path written another way (a source that is gone is read no more anyway).
bool IsSameFile(const FilePath& target, const FilePath& source) {
  struct stat targetInfo {};
  // When the target cannot be stat'ed, only the lexically normal spellings are compared, so
  // "a/./b.fb2" and "a/b.fb2" match.
  if (::stat(target.CStr(), &targetInfo) != 0) return NormalPath(target) == NormalPath(source);
  struct stat sourceInfo {};
  // Otherwise both files must exist and share device and inode, which also catches hard links and
  // symbolic links to the source.
  return ::stat(source.CStr(), &sourceInfo) == 0 && targetInfo.st_dev == sourceInfo.st_dev &&
         targetInfo.st_ino == sourceInfo.st_ino;
}

}  // namespace

std::string AuthorWithInitials(const CodePage& page, std::string_view last, std::string_view first,
                               std::string_view middle) {
  if (last.empty()) return {};
  std::string piece(last);
  if (!first.empty()) {
    // CharacterLength gives the first character's byte length in the page, so a multibyte letter
    // is kept whole. For example, "Ivanov", "Ivan" and "Petrovich" give "Ivanov I.P.", with no
    // space between the initials.
    piece.append(" ").append(first.substr(0, CharacterLength(page, first))).append(".");
    if (!middle.empty()) piece.append(middle.substr(0, CharacterLength(page, middle))).append(".");
  }
  return RemoveBadFileChars(piece);
}

std::string AuthorWithInitial(const CodePage& page, std::string_view last, std::string_view first) {
  return AuthorWithInitials(page, last, first, {});
}

FilePath MakeTargetName(const Workspace& workspace, const SaveSettings& settings) {
  const HeaderRecord& r = workspace.header;
  const FilePath defaultName = FileNamePart(r.CurrentFileName);
  // The custom template is used even with an empty title; CustomName falls back to the old name
  // itself.
  if (settings.nameTemplate == NameTemplate::Custom) return CustomName(workspace, settings, defaultName);
  const std::string title = TrimControls(r.E_TI_BookTitle);
  if (settings.nameTemplate == NameTemplate::NoRename || title.empty()) return defaultName;

  const std::string author = AuthorPart(r, settings, workspace.platform.codePage);
  std::string name;
  // Initials already end in ".", so only a space follows, as in "Ivanov I.P. Title". A bare last
  // name gets ". ", as in "Ivanov. Title".
  if (!author.empty()) name = author + (author.back() == '.' ? " " : ". ");
  name += RemoveBadFileChars(title);
  if (settings.nameTemplate == NameTemplate::Transliterated) {
    // The order is fixed: the text is put in Latin letters, then spaces become underscores, then
    // words are capitalized.
    name = CapitalizeWords(SpacesToUnderscores(Transliterate(workspace.platform.codePage, name)));
  }
  // Controls are dropped last, so none survive from any earlier step. A name left empty falls back
  // to the source's file name.
  name = WithoutControls(name);
  return name.empty() ? defaultName
                      : FileNameFromText(workspace.platform.codePage, HeaderText(name)) + ".fb2";
}

FilePath NormalPath(const FilePath& path) {
  return FilePath(std::filesystem::path(path.Bytes()).lexically_normal().string());
}

FilePath CommonFolderPrefix(const SaveSettings& settings, const FilePath& path) {
  if (path.Empty()) return {};
  const FilePath saveFolder = NormalPath(settings.E_Dir_To_Save);
  const FilePath normalPath = NormalPath(path);
  const std::vector<std::string_view> folder = Components(saveFolder.View());
  const std::vector<std::string_view> target = Components(normalPath.View());
  std::string prefix;
  // For example, save folder "/home/u/out/" and path "/home/u/books/a.fb2" share "", "home" and
  // "u", which gives "/home/u/". The first differing component ends the prefix.
  for (std::size_t i = 0; i < folder.size() && i < target.size() && i < kMaxComparedComponents; ++i) {
    if (folder[i] != target[i]) break;
    prefix.append(folder[i]).append(1, kSeparator);
  }
  return FilePath(prefix);
}

FilePath RelativeFolder(const SaveSettings& settings, const FilePath& path) {
  if (path.Empty()) return {};
  const std::size_t common = CommonFolderPrefix(settings, path).Bytes().size();
  const FilePath normalPath = NormalPath(path);
  std::string_view rest = normalPath.View();
  // The cut starts one byte before the prefix's end, at the shared separator, which the next line
  // drops; the example above gives "books/a.fb2". A prefix longer than the path leaves nothing.
  if (common != 0) rest = common <= rest.size() ? rest.substr(common - 1) : std::string_view();
  if (!rest.empty() && rest.front() == kSeparator) rest.remove_prefix(1);
  return FilePath(rest);
}

std::optional<FilePath> MirroredFolder(const SaveSettings& settings, const FilePath& path) {
  const FilePath folder = FolderPart(RelativeFolder(settings, path));
  // A normal path keeps ".." only at its start, where it climbs above the folder it starts from.
  if (folder.View().starts_with("../")) return std::nullopt;
  // Continuing the example, the folder of "books/a.fb2" is put below the save folder, giving a
  // path under "/home/u/out/".
  return SaveFolderPrefix(settings) + folder;
}

FilePath SaveFolderPrefix(const SaveSettings& settings) {
  FilePath folder = settings.E_Dir_To_Save;
  if (!folder.Empty() && !folder.View().ends_with(kSeparator)) folder += "/";
  return folder;
}

bool EnsureFolder(const FilePath& folder) {
  std::error_code error;
  // The error code is ignored and the result is judged by IsFolder alone, so a folder that already
  // existed also counts as made.
  std::filesystem::create_directories(folder.Bytes(), error);
  return IsFolder(folder);
}

void ChooseSaveFolder(Workspace& workspace, SaveSettings& settings) {
  std::error_code error;
  const std::string start = std::filesystem::current_path(error).string();
  const std::optional<FilePath> chosen = workspace.Prompt().ChooseFolder(FilePath(start));
  if (!chosen || chosen->Empty()) return;
  settings.E_Dir_To_Save = *chosen;
  if (!settings.E_Dir_To_Save.View().ends_with(kSeparator)) settings.E_Dir_To_Save += "/";
}

FilePath MakeTargetPath(Workspace& workspace, SaveSettings& settings) {
  // The save folder is asked for before the mode is looked at, so ReplaceSource asks for it too.
  if (settings.E_Dir_To_Save.Empty()) {
    ChooseSaveFolder(workspace, settings);
    if (settings.E_Dir_To_Save.Empty()) {
      workspace.Prompt().ShowMessage("Empty path");
      return {};
    }
  }
  const FilePath& source = workspace.header.CurrentFileName;
  if (settings.mode == SaveMode::ReplaceSource) return source;
  const FilePath target = SaveFolderTarget(workspace, settings);
  if (target.Empty()) return {};
  // The check runs only once the full target is known, since template folders and mirroring change
  // where the file lands.
  const FilePath overwritten = SourceOverwrittenBy(workspace.header, settings, target);
  if (!overwritten.Empty()) {
    workspace.Prompt().ShowMessage("\"" + PathMessage(overwritten) +
                                   "\" is the source itself; \"Save to dir\" does not write over it");
    return {};
  }
  return target;
}

FilePath SourceOverwrittenBy(const HeaderRecord& header, const SaveSettings& settings,
                             const FilePath& target) {
  // With "From zip-filename" the archive written beside the target takes the source archive's name.
  const FilePath& sourceZip = header.CurrentZipName;
  // This is the archive path the zip save would write, the target's folder plus the source
  // archive's name, compared with the source archive.
  if (settings.ChBZip && settings.zipName == ZipNameFrom::ZipFileName && !sourceZip.Empty() &&
      IsSameFile(FolderPart(target) + FileNamePart(sourceZip), sourceZip)) {
    return sourceZip;
  }
  return IsSameFile(target, header.CurrentFileName) ? target : FilePath();
}

}  // namespace pellimore
