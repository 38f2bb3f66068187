#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pellimore {

class CodePageTables;

// A single-byte Windows code page (874, 1250..1258 and the other single-byte pages iconv knows as
// "CPnnn"): the working code page, in which the core holds every text, is one of these. A small
// value: the tables of a page are built once and kept, so making one again is cheap.
class CodePage {
 public:
  // Throws std::invalid_argument for a page that is unknown or not single-byte.
  explicit CodePage(int number = 1252);
  int Number() const;
  bool operator==(const CodePage& other) const { return m_tables == other.m_tables; }

  const CodePageTables& Tables() const { return *m_tables; }

 private:
  const CodePageTables* m_tables;
};

// Bytes of the working code page to UTF-8. Bytes the page leaves undefined become U+FFFD.
std::string WorkingToUtf8(const CodePage& page, std::string_view bytes);
// The same, appended to out.
void AppendWorkingAsUtf8(const CodePage& page, std::string& out, std::string_view bytes);
// UTF-8 to the working code page, character by character: each malformed sequence and each
// character the page lacks (every character beyond U+FFFF among them) becomes one "?"; the rest
// of the text stays. A malformed sequence is its longest valid beginning, or one byte.
std::string Utf8ToWorking(const CodePage& page, std::string_view utf8);

// Characters that Utf8ToWorking would write as "?": malformed sequences and characters the
// working code page lacks. first is the first of them as "U+XXXX" (or "a malformed sequence").
struct MissingCharacters {
  std::size_t count = 0;
  std::string first;
};
MissingCharacters FindMissingCharacters(const CodePage& page, std::string_view utf8);

// Whether iconv knows a single-byte encoding of this name ("koi8-r", "iso-8859-5", "cp866").
bool IsSingleByteEncoding(const std::string& encoding);
// Bytes of such an encoding to UTF-8 (undefined bytes become U+FFFD). Throws
// std::invalid_argument for an encoding that is unknown or not single-byte.
std::string SingleByteToUtf8(const std::string& encoding, std::string_view bytes);

// Text of a multi-byte Unicode encoding iconv knows ("UTF-16LE", "UTF-32BE") as UTF-8; nothing
// when it is not well formed in that encoding.
std::optional<std::string> UnicodeToUtf8(const std::string& encoding, std::string_view bytes);

// Whether a text is well-formed UTF-8 (no overlong forms, surrogates or values beyond U+10FFFF).
bool IsWellFormedUtf8(std::string_view text);

// Paths are held as the file system's own bytes (UTF-8 on Linux), not in the working code page.
// A file name built from header texts crosses over here.
inline std::string FileNameFromText(const CodePage& page, std::string_view text) {
  return WorkingToUtf8(page, text);
}

// Letter case in the working code page: each capital whose small letter the page holds becomes
// that letter (for 1251: А..Я, Ё, the other Cyrillic capitals and A..Z). The rules are Unicode's,
// the same on every machine whatever its locale.
char LowerCaseByte(const CodePage& page, char c);
std::string LowerCase(const CodePage& page, std::string_view text);
// ASCII-only lower case, as the markup rules compare names.
std::string AsciiLower(std::string_view text);

}  // namespace pellimore
