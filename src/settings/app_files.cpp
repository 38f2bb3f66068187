#include "settings/app_files.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "text/file_system.h"

namespace pellimore {

namespace {

constexpr std::string_view kPortableMark = "FictionBookGenres.txt";

std::filesystem::path RunningExecutable() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

std::filesystem::path ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : "") / ".config";
}

bool IsWritableFolder(const std::filesystem::path& folder) {
  return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

AppFolders DefaultAppFolders() {
  AppFolders folders;
  folders.executableFolder = RunningExecutable().parent_path();
  folders.dataFolder = folders.executableFolder.parent_path() / "share" / "pellimore";
  folders.configFolder = ConfigHome() / "Pellimore";
  return folders;
}

std::filesystem::path DataFilePath(const AppFolders& folders, std::string_view name) {
  const std::filesystem::path beside = folders.executableFolder / name;
  if (IsFile(FilePath(beside.string())) || folders.dataFolder.empty()) return beside;
  const std::filesystem::path installed = folders.dataFolder / name;
  return IsFile(FilePath(installed.string())) ? installed : beside;
}

std::filesystem::path SettingsFilePath(const AppFolders& folders) {
  const std::filesystem::path beside = folders.executableFolder / "Pellimore.ini";
  // A build tree or a portable copy holds the program's data beside it; an installed program
  // never writes into its bin folder, not even when run by root.
  const bool portable = IsFile(FilePath(beside.string())) ||
                        IsFile(FilePath((folders.executableFolder / kPortableMark).string()));
  if (portable && IsWritableFolder(folders.executableFolder)) return beside;
  return folders.configFolder / "Pellimore.ini";
}

SettingsFileRead ReadSettingsFile(const std::filesystem::path& path) {
  IniFileRead read = ReadIniFileReporting(path.string());
  if (read.problem.empty()) return {std::move(read.file), "", true};
  const std::string unreadable =
      "The settings file \"" + path.string() + "\" could not be read (" + read.problem + ")";
  // Only a file is moved aside; a folder or FIFO standing there is no one's lost settings.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return {IniFile(), unreadable + ": the defaults are used and it is left as it is", false};
  }
  std::filesystem::path kept = path;
  kept += ".bad";
  std::filesystem::rename(path, kept, error);
  if (error) {
    return {IniFile(),
            unreadable + " nor be kept as \"" + kept.string() + "\" (" + error.message() +
                "): the defaults are used and the file is left as it is",
            false};
  }
  return {IniFile(), unreadable + ": it is kept as \"" + kept.string() + "\" and the defaults are used",
          true};
}

}  // namespace pellimore
