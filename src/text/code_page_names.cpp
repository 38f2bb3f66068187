/*
 * Lists the Windows single-byte code pages that can serve as the working code page, and maps an
 * encoding name onto one of them. SingleBytePageOfEncoding lower-cases the name, drops one known
 * prefix, parses the rest as a number and searches the list for it.
 */
#include "text/code_page_names.h"

#include <charconv>

#include "text/codepage.h"

namespace pellimore {

const std::vector<CodePageName>& WindowsSingleBytePages() {
  static const std::vector<CodePageName> pages = {
      {874, "Thai"},    {1250, "Central European"}, {1251, "Cyrillic"}, {1252, "Western European"},
      {1253, "Greek"},  {1254, "Turkish"},          {1255, "Hebrew"},   {1256, "Arabic"},
      {1257, "Baltic"}, {1258, "Vietnamese"},
  };
  return pages;
}

std::optional<int> SingleBytePageOfEncoding(std::string_view encoding) {
  const std::string name = AsciiLower(encoding);
  std::string_view digits = name;
  // At most one prefix is removed, so "cp1253", "windows-1253" and a bare "1253" all leave "1253".
  for (std::string_view prefix : {"windows-", "cp"}) {
    if (digits.substr(0, prefix.size()) == prefix) {
      digits.remove_prefix(prefix.size());
      break;
    }
  }
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // An empty rest, an overflowing number or trailing text (for example the "x" in "cp1252x") gives
  // none.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  for (const CodePageName& page : WindowsSingleBytePages()) {
    if (page.number == number) return number;
  }
  return std::nullopt;
}

}  // namespace pellimore
