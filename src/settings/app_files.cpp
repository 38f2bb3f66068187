/*
 * Locates the program's folders and files: the executable's folder from /proc/self/exe, installed
 * data under share/pellimore beside its parent, and settings under the XDG config folder. Data
 * files and the settings file prefer the executable's folder when it looks like a build tree or
 * portable copy. ReadSettingsFile moves an unreadable settings file aside, so the next run starts
 * from the defaults.
 */
#include "settings/app_files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "text/file_system.h"

namespace pellimore {

namespace {

constexpr std::string_view kPortableMark = "FictionBookGenres.txt";

FilePath RunningExecutable() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  // On failure the path is empty, and the folders derived from it are empty too.
  return error ? FilePath() : FilePath(path.string());
}

// The folder holding path, without its final "/".
FilePath FolderHolding(const FilePath& path) {
  std::string folder = FolderPart(path).Bytes();
  // A lone "/" for the root folder is kept.
  if (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
  return FilePath(std::move(folder));
}

FilePath ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require.
  if (xdg != nullptr && xdg[0] == '/') return FilePath(xdg);
  const char* home = std::getenv("HOME");
  return FilePath(home != nullptr ? home : "") / ".config";
}

bool IsWritableFolder(const FilePath& folder) {
  // Creating a file in a folder needs both write and search permission on it.
  return !folder.Empty() && ::access(folder.CStr(), W_OK | X_OK) == 0;
}

}  // namespace

AppFolders DefaultAppFolders() {
  AppFolders folders;
  folders.executableFolder = FolderHolding(RunningExecutable());
  // For an executable in /usr/bin this gives /usr/share/pellimore.
  folders.dataFolder = FolderHolding(folders.executableFolder) / "share/pellimore";
  folders.configFolder = ConfigHome() / "Pellimore";
  return folders;
}

FilePath DataFilePath(const AppFolders& folders, std::string_view name) {
  const FilePath beside = folders.executableFolder / FilePath(name);
  // A file beside the executable wins; when neither exists, the beside path comes back, so a
  // message names a definite place.
  if (IsFile(beside) || folders.dataFolder.Empty()) return beside;
  const FilePath installed = folders.dataFolder / FilePath(name);
  return IsFile(installed) ? installed : beside;
}

FilePath SettingsFilePath(const AppFolders& folders) {
  const FilePath beside = folders.executableFolder / "Pellimore.ini";
  // A build tree or a portable copy holds the program's data beside it; an installed program
  // never writes into its bin folder, not even when run by root.
  const bool portable = IsFile(beside) || IsFile(folders.executableFolder / FilePath(kPortableMark));
  // A portable copy in a folder the user cannot write falls back to the config folder.
  if (portable && IsWritableFolder(folders.executableFolder)) return beside;
  return folders.configFolder / "Pellimore.ini";
}

SettingsFileRead ReadSettingsFile(const FilePath& path) {
  IniFileRead read = ReadIniFileReporting(path);
  // An empty problem means the file was read, or was absent without error.
  if (read.problem.Empty()) return {std::move(read.file), {}, true};
  const UserMessage unreadable =
      "The settings file \"" + PathMessage(path) + "\" could not be read (" + read.problem + ")";
  // Only a file is moved aside; a folder or FIFO standing there is no one's lost settings.
  if (!IsFile(path))
    return {IniFile(), unreadable + ": the defaults are used and it is left as it is", false};
  // Pellimore.ini becomes Pellimore.ini.bad; std::filesystem::rename replaces an existing file of
  // that name.
  const FilePath kept = path + ".bad";
  std::error_code error;
  std::filesystem::rename(path.Bytes(), kept.Bytes(), error);
  // When the rename fails, the unreadable file stays where it was.
  if (error) {
    return {IniFile(),
            unreadable + " nor be kept as \"" + PathMessage(kept) + "\" (" +
                UserMessage::FromUtf8(error.message()) +
                "): the defaults are used and the file is left as it is",
            false};
  }
  return {IniFile(), unreadable + ": it is kept as \"" + PathMessage(kept) + "\" and the defaults are used",
          true};
}

}  // namespace pellimore
