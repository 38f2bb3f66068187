#pragma once

#include <string>
#include <string_view>

#include "text/codepage.h"

namespace pellimore {

// File-name helpers on texts of the working code page. The transliteration table is defined on the
// byte values of Windows-1251 and on the same letters in Unicode. The helpers without a page touch
// ASCII only, so they work alike on every single-byte page and on UTF-8.

// Lower-cases with the working code page's rules, then maps each Russian letter to Latin. In the
// Unicode mode only Latin and Cyrillic letters are lower-cased, as in code page 1251; letters of
// other scripts stay as they are.
std::string Transliterate(const CodePage& workingPage, std::string_view text);
// Every blank (byte 32) becomes "_".
std::string SpacesToUnderscores(std::string_view text);
// The first character in upper case (ASCII a-z only), the rest unchanged.
std::string CapitalizeFirst(std::string_view text);
// CapitalizeFirst of every part between underscores (a trailing underscore is lost).
std::string CapitalizeWords(std::string_view text);
// Removes ? : < > " * \ / |
std::string RemoveBadFileChars(std::string_view text);
// Removes every ":".
std::string RemoveColons(std::string_view text);

}  // namespace pellimore
