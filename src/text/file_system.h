#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellimore {

// The few questions the core asks of the file system, on paths in the file system's own bytes.

// The part after the last "/" (the whole path without one).
std::string_view FileNamePart(std::string_view path);
// The part up to and including the last "/" (empty without one).
std::string_view FolderPart(std::string_view path);

// Whether path names a regular file, or a folder (links followed); false for an empty path.
bool IsFile(const std::string& path);
bool IsFolder(const std::string& path);

// The whole content of a file; nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace pellimore
