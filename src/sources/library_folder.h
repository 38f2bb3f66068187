#pragma once

#include <optional>
#include <string>

#include "text/user_prompt.h"

namespace pellimore {

// "Select Dir": the folder dialog at startFolder. A typed folder that does not exist is created
// (with its parents) once the user agrees. Returns the new library folder followed by "/", or
// nothing when cancelled, declined or not creatable (the last with a message). When a folder had
// to be created, outcome (if given) receives one line on whether it was and why not.
std::optional<FilePath> ChooseLibraryFolder(UserPrompt& prompt, const FilePath& startFolder,
                                            UserMessage* outcome = nullptr);

// "Refresh": whether the library folder names an existing folder, so that a scan can start;
// otherwise "Select Dir" runs instead.
bool IsScannableFolder(const FilePath& libraryFolder);

}  // namespace pellimore
