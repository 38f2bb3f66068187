#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellimore {

// The Windows single-byte code pages that can be the working code page, by number and name.
struct CodePageName {
  int number;
  const char* name;  // "Cyrillic", "Western European" ...
};
const std::vector<CodePageName>& WindowsSingleBytePages();

// The page of an encoding name ("windows-1253", "cp1253"; compared in lower case) when it is
// one of those pages; none for every other name.
std::optional<int> SingleBytePageOfEncoding(std::string_view encoding);

}  // namespace pellimore
