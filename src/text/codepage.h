#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pellimore {

class CodePageTables;

// The working code page, in which the core holds every header text: a single-byte Windows code
// page (874, 1250..1258 and the other single-byte pages iconv knows as "CPnnn"), or the Unicode
// working mode, 65001, in which texts are UTF-8. A small value: the tables of a page are built
// once and kept, so making one again is cheap.
class CodePage {
 public:
  static constexpr int kUtf8 = 65001;

  // Throws std::invalid_argument for a page that is unknown, or neither single-byte nor 65001.
  explicit CodePage(int number = 1252);
  // A single-byte encoding by the name a document declares ("koi8-r", "iso-8859-5"); nothing when
  // iconv does not know it as one. Its Number() is 0 unless the name is "CPnnn"-like.
  static std::optional<CodePage> OfEncoding(const std::string& encoding);

  int Number() const;
  // Whether this is the Unicode working mode: texts are UTF-8.
  bool IsUnicode() const { return m_tables == nullptr; }
  bool operator==(const CodePage& other) const { return m_tables == other.m_tables; }

  // The tables of a single-byte page; not for the Unicode mode.
  const CodePageTables& Tables() const { return *m_tables; }

 private:
  explicit CodePage(const CodePageTables* tables) : m_tables(tables) {}
  const CodePageTables* m_tables;  // none in the Unicode mode
};

// Bytes of the working code page to UTF-8. Bytes the page leaves undefined become U+FFFD; in the
// Unicode mode the text is already UTF-8 and stays as it is.
std::string WorkingToUtf8(const CodePage& page, std::string_view bytes);
// The same, appended to out.
void AppendWorkingAsUtf8(const CodePage& page, std::string& out, std::string_view bytes);
// UTF-8 to the working code page, character by character: each malformed sequence and each
// character the page lacks (every character beyond U+FFFF among them) becomes one "?"; the rest
// of the text stays. A malformed sequence is its longest valid beginning, or one byte. In the
// Unicode mode each malformed sequence becomes U+FFFD and every character stays.
std::string Utf8ToWorking(const CodePage& page, std::string_view utf8);

// Appends one character (its code point and its UTF-8 sequence) to text of a single-byte page as
// Utf8ToWorking writes it; false, with nothing appended, when the page lacks it.
bool AppendCharacterInPage(const CodePage& page, std::string& out, char32_t c, std::string_view utf8);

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

// Letter case in the working code page: each capital whose small letter the page holds becomes
// that letter (for 1251: А..Я, Ё, the other Cyrillic capitals and A..Z; in the Unicode mode every
// capital). The rules are Unicode's, the same on every machine whatever its locale.
std::string LowerCase(const CodePage& page, std::string_view text);
// The ways the Unicode mode lowers ASCII and the Russian letters a block at a time (the other
// characters go one by one): LowerCase takes the widest the processor runs; each can be asked for
// on its own, so that every way is checked where it runs.
enum class LowerCaseWay { OneByOne, Sse2, Avx2 };
bool ProcessorRuns(LowerCaseWay way);
// LowerCase of a UTF-8 text the given way, which the processor must run.
std::string Utf8LowerCase(std::string_view utf8, LowerCaseWay way);
// One byte of a single-byte page; in the Unicode mode ASCII letters only.
char LowerCaseByte(const CodePage& page, char c);
// The length of the character that starts at pos: one byte in a single-byte page, one UTF-8
// sequence (or one byte of a malformed one) in the Unicode mode.
std::size_t CharacterLength(const CodePage& page, std::string_view text, std::size_t pos = 0);

// A character of a UTF-8 text: its code point, or U+FFFD for a malformed sequence, and its length.
struct Utf8Character {
  char32_t codePoint;
  std::size_t length;
};
Utf8Character Utf8CharacterAt(std::string_view utf8, std::size_t pos);
void AppendUtf8Character(std::string& out, char32_t codePoint);
// The small letter of a character by Unicode's rules, or the character itself.
char32_t LowerCaseCharacter(char32_t c);
// ASCII-only lower case, as the markup rules compare names.
std::string AsciiLower(std::string_view text);

}  // namespace pellimore
