#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "text/platform.h"
#include "text/text_kinds.h"

namespace pellimore::inspect {

// Each command takes its own arguments (after the command word) and returns the exit code.
int RunTokenize(const std::vector<std::string>& args, const Platform& platform);
int RunRead(const std::vector<std::string>& args, const Platform& platform);
int RunHeader(const std::vector<std::string>& args, const Platform& platform);
int RunSave(const std::vector<std::string>& args, const Platform& platform);
int RunSettings(const std::vector<std::string>& args, const Platform& platform);
int RunFields(const std::vector<std::string>& args, const Platform& platform);
int RunScan(const std::vector<std::string>& args, const Platform& platform);
int RunBatch(const std::vector<std::string>& args, const Platform& platform);
int RunCover(const std::vector<std::string>& args, const Platform& platform);
int RunValidate(const std::vector<std::string>& args, const Platform& platform);

// Working-code-page bytes as a JSON string (converted to UTF-8).
nlohmann::json Text(const CodePage& page, std::string_view bytes);
// A message as its UTF-8; a path in it whose bytes are no UTF-8 is read as the working code page,
// as JSON holds only UTF-8.
nlohmann::json MessageText(const CodePage& page, const UserMessage& message);
// A path, the same way.
nlohmann::json PathText(const CodePage& page, const FilePath& path);
// Reads a whole file; throws std::runtime_error naming the path.
std::string ReadFileNamed(const FilePath& path);
// Prints the JSON document to standard output.
void Print(const nlohmann::json& document);

}  // namespace pellimore::inspect
