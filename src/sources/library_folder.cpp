#include "sources/library_folder.h"

#include <filesystem>
#include <system_error>

#include "sources/library_walk.h"

namespace pellimore {

std::optional<std::string> SpeedButton4Click(UserPrompt& prompt, const std::string& startFolder) {
  const std::optional<std::string> chosen = prompt.ChooseFolder(startFolder);
  if (!chosen || chosen->empty()) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::is_directory(*chosen, error)) {
    if (!prompt.AskYesNo("The specified directory does not exist. Create it?")) return std::nullopt;
    std::filesystem::create_directories(*chosen, error);
    if (!std::filesystem::is_directory(*chosen, error)) {
      prompt.ShowMessage("Cannot create the folder \"" + *chosen + "\"" +
                         (error ? ": " + error.message() : std::string()));
      return std::nullopt;
    }
  }
  return WithTrailingBackslash(*chosen);
}

bool IsScannableFolder(const std::string& libraryFolder) {
  std::error_code error;
  return !libraryFolder.empty() && std::filesystem::is_directory(libraryFolder, error);
}

}  // namespace pellimore
