#include "sources/library_folder.h"

#include <filesystem>
#include <system_error>

#include "sources/library_walk.h"

namespace pellimore {

std::optional<std::string> ChooseLibraryFolder(UserPrompt& prompt, const std::string& startFolder,
                                               std::string* outcome) {
  const std::optional<std::string> chosen = prompt.ChooseFolder(startFolder);
  if (!chosen || chosen->empty()) return std::nullopt;
  std::string ignored;
  std::string& told = outcome ? *outcome : ignored;
  std::error_code error;
  if (!std::filesystem::is_directory(*chosen, error)) {
    const std::string notCreated = "Folder \"" + *chosen + "\" not created: ";
    if (!prompt.AskYesNo("The specified directory does not exist. Create it?")) {
      told = notCreated + "cancelled";
      return std::nullopt;
    }
    std::filesystem::create_directories(*chosen, error);
    if (!std::filesystem::is_directory(*chosen, error)) {
      const std::string why = error ? error.message() : "it is not a folder";
      told = notCreated + why;
      prompt.ShowMessage("Cannot create the folder \"" + *chosen + "\": " + why);
      return std::nullopt;
    }
    told = "Folder \"" + *chosen + "\" created";
  }
  return WithTrailingBackslash(*chosen);
}

bool IsScannableFolder(const std::string& libraryFolder) {
  std::error_code error;
  return !libraryFolder.empty() && std::filesystem::is_directory(libraryFolder, error);
}

}  // namespace pellimore
