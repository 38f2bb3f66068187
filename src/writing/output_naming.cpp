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
constexpr std::size_t kMaxComparedComponents = 180;

bool FolderExists(const std::string& folder) {
  std::error_code error;
  return !folder.empty() && std::filesystem::is_directory(folder, error);
}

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

std::string WithoutControls(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c < 1 || c > 31) out += c;
  }
  return out;
}

std::string AuthorPiece(const CodePage& page, const SaveSettings& settings, const std::string& last,
                        const std::string& first, const std::string& middle) {
  if (settings.nameTemplate == NameTemplate::Cyrillic) {
    return AuthorWithInitials(page, TrimControls(last), TrimControls(first), TrimControls(middle));
  }
  return AuthorWithInitial(page, TrimControls(last), TrimControls(first));
}

std::string AuthorPart(const HeaderRecord& r, const SaveSettings& settings, const CodePage& page) {
  std::string part = AuthorPiece(page, settings, r.E_TI_ALName, r.E_TI_AFName, r.E_TI_AMName);
  const std::string* coAuthors[][3] = {{&r.E_TI_ALName2, &r.E_TI_AFName2, &r.E_TI_AMName2},
                                       {&r.E_TI_ALName3, &r.E_TI_AFName3, &r.E_TI_AMName3},
                                       {&r.E_TI_ALName4, &r.E_TI_AFName4, &r.E_TI_AMName4}};
  for (const auto& names : coAuthors) {
    const std::string piece = AuthorPiece(page, settings, *names[0], *names[1], *names[2]);
    if (!piece.empty()) part += " " + piece;
  }
  return part;
}

// The "Template:" name: its folders and name, the old file name where the name comes out empty.
std::string CustomName(const Workspace& workspace, const SaveSettings& settings,
                       const std::string& defaultName) {
  const CodePage& page = workspace.platform.codePage;
  const std::string built =
      TemplateTargetName(workspace.header, settings.nameTemplateText, settings.nameTemplateLatin, page);
  const std::string_view name = FileNamePart(built);
  const std::string folders = FileNameFromText(page, FolderPart(built));
  return name.empty() ? folders + defaultName : folders + FileNameFromText(page, name) + ".fb2";
}

// A target whose name brings folders of its own gets them; empty (after a message) when they
// cannot be made.
std::string WithNameFolders(Workspace& workspace, std::string target) {
  if (target.empty()) return target;
  const std::string folder(FolderPart(target));
  if (FolderExists(folder) || EnsureFolder(folder)) return target;
  workspace.Prompt().ShowMessage("Dir " + folder + " not found");
  return {};
}

// Mode "Save to dir:" with mirrored sub-folders.
std::string MirroredTarget(Workspace& workspace, const SaveSettings& settings) {
  const std::string& saveFolder = settings.E_Dir_To_Save;
  if (!FolderExists(saveFolder)) {
    workspace.Prompt().ShowMessage(saveFolder + " not found");
    return {};
  }
  const std::string& source = workspace.header.CurrentFileName;
  const std::optional<std::string> mirrored = MirroredFolder(settings, source);
  if (!mirrored) {
    workspace.Prompt().ShowMessage("\"" + source + "\" lies above the folders mirrored in " + saveFolder +
                                   "; it is not saved there");
    return {};
  }
  const std::string& folder = *mirrored;
  if (FolderExists(folder) || EnsureFolder(folder))
    return WithNameFolders(workspace, folder + MakeTargetName(workspace, settings));
  workspace.Prompt().ShowMessage("Dir " + folder + " not found");
  return {};
}

// Mode "Save to dir:". A missing save folder is never replaced by the source's own path.
std::string SaveFolderTarget(Workspace& workspace, const SaveSettings& settings) {
  if (settings.ChBSubfolders) return MirroredTarget(workspace, settings);
  if (!FolderExists(settings.E_Dir_To_Save)) {
    workspace.Prompt().ShowMessage(settings.E_Dir_To_Save + " not found");
    return {};
  }
  if (settings.nameTemplate == NameTemplate::NoRename) {
    return settings.E_Dir_To_Save + std::string(FileNamePart(workspace.header.CurrentFileName));
  }
  return WithNameFolders(workspace, settings.E_Dir_To_Save + MakeTargetName(workspace, settings));
}

// Whether the target path names the source: the same file on disk, or, when nothing is at the
// target, the same path written another way (a source that is gone is read no more anyway).
bool IsSameFile(const std::string& target, const std::string& source) {
  struct stat targetInfo {};
  if (::stat(target.c_str(), &targetInfo) != 0) {
    return std::filesystem::path(target).lexically_normal() ==
           std::filesystem::path(source).lexically_normal();
  }
  struct stat sourceInfo {};
  return ::stat(source.c_str(), &sourceInfo) == 0 && targetInfo.st_dev == sourceInfo.st_dev &&
         targetInfo.st_ino == sourceInfo.st_ino;
}

}  // namespace

std::string AuthorWithInitials(const CodePage& page, std::string_view last, std::string_view first,
                               std::string_view middle) {
  if (last.empty()) return {};
  std::string piece(last);
  if (!first.empty()) {
    piece.append(" ").append(first.substr(0, CharacterLength(page, first))).append(".");
    if (!middle.empty()) piece.append(middle.substr(0, CharacterLength(page, middle))).append(".");
  }
  return RemoveBadFileChars(piece);
}

std::string AuthorWithInitial(const CodePage& page, std::string_view last, std::string_view first) {
  return AuthorWithInitials(page, last, first, {});
}

std::string MakeTargetName(const Workspace& workspace, const SaveSettings& settings) {
  const HeaderRecord& r = workspace.header;
  const std::string defaultName(FileNamePart(r.CurrentFileName));
  if (settings.nameTemplate == NameTemplate::Custom) return CustomName(workspace, settings, defaultName);
  const std::string title = TrimControls(r.E_TI_BookTitle);
  if (settings.nameTemplate == NameTemplate::NoRename || title.empty()) return defaultName;

  const std::string author = AuthorPart(r, settings, workspace.platform.codePage);
  std::string name;
  if (!author.empty()) name = author + (author.back() == '.' ? " " : ". ");
  name += RemoveBadFileChars(title);
  if (settings.nameTemplate == NameTemplate::Transliterated) {
    name = CapitalizeWords(SpacesToUnderscores(Transliterate(workspace.platform.codePage, name)));
  }
  name = WithoutControls(name);
  return name.empty() ? defaultName : FileNameFromText(workspace.platform.codePage, name) + ".fb2";
}

std::string NormalPath(std::string_view path) {
  return std::filesystem::path(path).lexically_normal().string();
}

std::string CommonFolderPrefix(const SaveSettings& settings, std::string_view path) {
  if (path.empty()) return {};
  const std::string saveFolder = NormalPath(settings.E_Dir_To_Save);
  const std::string normalPath = NormalPath(path);
  const std::vector<std::string_view> folder = Components(saveFolder);
  const std::vector<std::string_view> target = Components(normalPath);
  std::string prefix;
  for (std::size_t i = 0; i < folder.size() && i < target.size() && i < kMaxComparedComponents; ++i) {
    if (folder[i] != target[i]) break;
    prefix.append(folder[i]).append(1, kSeparator);
  }
  return prefix;
}

std::string RelativeFolder(const SaveSettings& settings, std::string_view path) {
  if (path.empty()) return {};
  const std::string common = CommonFolderPrefix(settings, path);
  const std::string normalPath = NormalPath(path);
  std::string_view rest = normalPath;
  if (!common.empty())
    rest = common.size() <= rest.size() ? rest.substr(common.size() - 1) : std::string_view();
  if (!rest.empty() && rest.front() == kSeparator) rest.remove_prefix(1);
  return std::string(rest);
}

std::optional<std::string> MirroredFolder(const SaveSettings& settings, std::string_view path) {
  const std::string relative = RelativeFolder(settings, path);
  const std::string_view folder = FolderPart(relative);
  // A normal path keeps ".." only at its start, where it climbs above the folder it starts from.
  if (folder.starts_with("../")) return std::nullopt;
  return settings.E_Dir_To_Save + std::string(folder);
}

bool EnsureFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return FolderExists(folder);
}

void ChooseSaveFolder(Workspace& workspace, SaveSettings& settings) {
  std::error_code error;
  const std::string start = std::filesystem::current_path(error).string();
  const std::optional<std::string> chosen = workspace.Prompt().ChooseFolder(start);
  if (!chosen || chosen->empty()) return;
  settings.E_Dir_To_Save = *chosen;
  if (settings.E_Dir_To_Save.back() != kSeparator) settings.E_Dir_To_Save += kSeparator;
}

std::string MakeTargetPath(Workspace& workspace, SaveSettings& settings) {
  if (settings.E_Dir_To_Save.empty()) {
    ChooseSaveFolder(workspace, settings);
    if (settings.E_Dir_To_Save.empty()) {
      workspace.Prompt().ShowMessage("Empty path");
      return {};
    }
  }
  const std::string& source = workspace.header.CurrentFileName;
  if (settings.mode == SaveMode::ReplaceSource) return source;
  const std::string target = SaveFolderTarget(workspace, settings);
  if (target.empty()) return {};
  const std::string overwritten = SourceOverwrittenBy(workspace.header, settings, target);
  if (!overwritten.empty()) {
    workspace.Prompt().ShowMessage("\"" + overwritten +
                                   "\" is the source itself; \"Save to dir\" does not write over it");
    return {};
  }
  return target;
}

std::string SourceOverwrittenBy(const HeaderRecord& header, const SaveSettings& settings,
                                const std::string& target) {
  // With "From zip-filename" the archive written beside the target takes the source archive's name.
  const std::string& sourceZip = header.CurrentZipName;
  if (settings.ChBZip && settings.zipName == ZipNameFrom::ZipFileName && !sourceZip.empty() &&
      IsSameFile(std::string(FolderPart(target)) + std::string(FileNamePart(sourceZip)), sourceZip)) {
    return sourceZip;
  }
  return IsSameFile(target, header.CurrentFileName) ? target : std::string();
}

}  // namespace pellimore
