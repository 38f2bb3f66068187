/*
 * Splits "/"-separated paths into folder and name and asks the file system about a single path,
 * using the path's bytes as they are.
 */
#include "text/file_system.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace pellimore {

namespace {

constexpr char kSeparator = '/';

}  // namespace

FilePath FileNamePart(const FilePath& path) {
  const std::size_t slash = path.View().rfind(kSeparator);
  return slash == std::string::npos ? path : FilePath(path.View().substr(slash + 1));
}

FilePath FolderPart(const FilePath& path) {
  const std::size_t slash = path.View().rfind(kSeparator);
  // "a/b/c.txt" gives "a/b/" here and "c.txt" from FileNamePart, so the two joined with + rebuild
  // the path.
  return slash == std::string::npos ? FilePath() : FilePath(path.View().substr(0, slash + 1));
}

bool IsFile(const FilePath& path) {
  std::error_code error;
  // The error_code overload does not throw; a path that cannot be examined reads as false.
  return !path.Empty() && std::filesystem::is_regular_file(path.Bytes(), error);
}

bool IsFolder(const FilePath& path) {
  std::error_code error;
  return !path.Empty() && std::filesystem::is_directory(path.Bytes(), error);
}

std::optional<std::string> ReadWholeFile(const FilePath& path) {
  std::ifstream in(path.Bytes(), std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace pellimore
