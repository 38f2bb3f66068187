#include "text/translit.h"

#include <array>

#include "text/codepage.h"

namespace pellimore {

namespace {

constexpr std::string_view kBadFileChars = "?:<>\"*\\/|";

// Latin replacements of the small Cyrillic letters of Windows-1251, bytes 224..255.
constexpr std::array<std::string_view, 32> kSmallLetters = {
    "a", "b", "v", "g", "d", "e", "zh", "z",  "i",  "j",  "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "h", "c",  "ch", "sh", "sh", "",  "y", "",  "e", "ju", "ja",
};
constexpr unsigned char kFirstSmallLetter = 224;
constexpr unsigned char kSmallYo = 184;
// The same letters in Unicode: а..я and ё.
constexpr char32_t kFirstSmallLetterCode = 0x430;
constexpr char32_t kLastSmallLetterCode = 0x44F;
constexpr char32_t kSmallYoCode = 0x451;
constexpr char32_t kFirstCyrillic = 0x400;
constexpr char32_t kLastCyrillic = 0x4FF;

std::string RemoveChars(std::string_view text, std::string_view removed) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (removed.find(c) == std::string_view::npos) out += c;
  }
  return out;
}

// The small letter of a Cyrillic letter; А..Я and Ѐ..Џ without a call.
char32_t CyrillicLowerCase(char32_t c) {
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c < 0x410) return c + 0x50;
  return LowerCaseCharacter(c);
}

// Transliteration of UTF-8 text. Latin and Cyrillic letters are lower-cased first, as code page
// 1251 does; letters of other scripts stay as they are, in their own case.
std::string TransliterateUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
      out += lead >= 'A' && lead <= 'Z' ? static_cast<char>(lead - 'A' + 'a') : static_cast<char>(lead);
      ++pos;
      continue;
    }
    const Utf8Character c = Utf8CharacterAt(text, pos);
    const char32_t small = c.codePoint >= kFirstCyrillic && c.codePoint <= kLastCyrillic
                               ? CyrillicLowerCase(c.codePoint)
                               : c.codePoint;
    if (small >= kFirstSmallLetterCode && small <= kLastSmallLetterCode) {
      out += kSmallLetters[small - kFirstSmallLetterCode];
    } else if (small == kSmallYoCode) {
      out += 'e';
    } else if (small != c.codePoint) {
      AppendUtf8Character(out, small);
    } else {
      out.append(text.substr(pos, c.length));
    }
    pos += c.length;
  }
  return out;
}

}  // namespace

std::string Transliterate(const CodePage& workingPage, std::string_view text) {
  if (workingPage.IsUnicode()) return TransliterateUtf8(text);
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : LowerCase(workingPage, text)) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= kFirstSmallLetter) {
      out += kSmallLetters[b - kFirstSmallLetter];
    } else if (b == kSmallYo) {
      out += 'e';
    } else {
      out += c;
    }
  }
  return out;
}

std::string SpacesToUnderscores(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == ' ') c = '_';
  }
  return out;
}

std::string CapitalizeFirst(std::string_view text) {
  std::string out(text);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

std::string CapitalizeWords(std::string_view text) {
  if (text.find('_') == std::string_view::npos) return CapitalizeFirst(text);
  std::string result;
  std::string_view rest = text;
  for (std::size_t underscore = rest.find('_'); underscore != std::string_view::npos;
       underscore = rest.find('_')) {
    const std::string_view part = rest.substr(0, underscore);
    rest.remove_prefix(underscore + 1);
    if (!result.empty()) result += '_';
    result += CapitalizeFirst(part);
  }
  if (!rest.empty()) result += '_' + CapitalizeFirst(rest);
  return result;
}

std::string RemoveBadFileChars(std::string_view text) { return RemoveChars(text, kBadFileChars); }

std::string RemoveColons(std::string_view text) { return RemoveChars(text, ":"); }

}  // namespace pellimore
