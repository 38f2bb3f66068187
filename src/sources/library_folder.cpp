/*
 * Asks through the prompt for a library folder, offers to create one that does not exist, reports
 * that through outcome and a message, and returns the folder with a trailing "/".
 */
#include "sources/library_folder.h"

#include <filesystem>
#include <system_error>

#include "sources/library_walk.h"
#include "text/file_system.h"

namespace pellimore {

std::optional<FilePath> ChooseLibraryFolder(UserPrompt& prompt, const FilePath& startFolder,
                                            UserMessage* outcome) {
  const std::optional<FilePath> chosen = prompt.ChooseFolder(startFolder);
  // A cancelled or empty choice returns nothing and leaves outcome untouched.
  if (!chosen || chosen->Empty()) return std::nullopt;
  UserMessage ignored;
  // Without an outcome, lines are written to a local that is dropped.
  UserMessage& told = outcome ? *outcome : ignored;
  std::error_code error;
  if (!IsFolder(*chosen)) {
    const UserMessage notCreated = "Folder \"" + PathMessage(*chosen) + "\" not created: ";
    if (!prompt.AskYesNo("The specified directory does not exist. Create it?")) {
      told = notCreated + "cancelled";
      return std::nullopt;
    }
    // Errors come back in error instead of being thrown; IsFolder then decides, so a path that
    // exists as a file gives "it is not a folder".
    std::filesystem::create_directories(chosen->Bytes(), error);
    if (!IsFolder(*chosen)) {
      const UserMessage why = error ? UserMessage::FromUtf8(error.message()) : "it is not a folder";
      told = notCreated + why;
      prompt.ShowMessage("Cannot create the folder \"" + PathMessage(*chosen) + "\": " + why);
      return std::nullopt;
    }
    told = "Folder \"" + PathMessage(*chosen) + "\" created";
  }
  return WithTrailingBackslash(*chosen);
}

bool IsScannableFolder(const FilePath& libraryFolder) { return IsFolder(libraryFolder); }

}  // namespace pellimore
