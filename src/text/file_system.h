#pragma once

#include <optional>
#include <string>

#include "text/text_kinds.h"

namespace pellimore {

// The few questions the core asks of the file system.

// The part after the last "/" (the whole path without one).
FilePath FileNamePart(const FilePath& path);
// The part up to and including the last "/" (empty without one).
FilePath FolderPart(const FilePath& path);

// Whether path names a regular file, or a folder (links followed); false for an empty path.
bool IsFile(const FilePath& path);
bool IsFolder(const FilePath& path);

// The whole content of a file; nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const FilePath& path);

}  // namespace pellimore
