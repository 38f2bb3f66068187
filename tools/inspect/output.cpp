/*
 * Shared helpers of the inspect commands: they turn working-code-page bytes, messages and paths
 * into UTF-8 JSON strings, read a whole file or throw, and print a JSON document indented by two
 * spaces.
 */
#include <iostream>
#include <optional>
#include <stdexcept>

#include "commands.h"
#include "text/codepage.h"
#include "text/file_system.h"

namespace pellimore::inspect {

nlohmann::json Text(const CodePage& page, std::string_view bytes) { return WorkingToUtf8(page, bytes); }

namespace {

nlohmann::json Utf8OrWorking(const CodePage& page, const std::string& bytes) {
  // Bytes that already form well-formed UTF-8 are kept as they are; any other bytes are decoded
  // from the working code page.
  return IsWellFormedUtf8(bytes) ? bytes : WorkingToUtf8(page, bytes);
}

}  // namespace

nlohmann::json MessageText(const CodePage& page, const UserMessage& message) {
  return Utf8OrWorking(page, message.Utf8());
}

nlohmann::json PathText(const CodePage& page, const FilePath& path) {
  return Utf8OrWorking(page, path.Bytes());
}

std::string ReadFileNamed(const FilePath& path) {
  std::optional<std::string> bytes = ReadWholeFile(path);
  // The runtime_error names the path by its raw bytes; main prints it and exits with 1.
  if (!bytes) throw std::runtime_error("cannot read " + path.Bytes());
  return std::move(*bytes);
}

void Print(const nlohmann::json& document) { std::cout << document.dump(2) << '\n'; }

}  // namespace pellimore::inspect
