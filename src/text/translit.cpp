#include "text/translit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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
  std::array<bool, 256> isRemoved{};
  for (char c : removed) isRemoved[static_cast<unsigned char>(c)] = true;
  std::string out;
  out.reserve(text.size());
  // The stretches between removed characters, each appended whole.
  std::size_t kept = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (isRemoved[static_cast<unsigned char>(text[pos])]) {
      out.append(text.substr(kept, pos - kept));
      kept = pos + 1;
    }
  }
  out.append(text.substr(kept));
  return out;
}

// Appends text with its first character in upper case (ASCII a-z only), as CapitalizeFirst has it.
void AppendCapitalized(std::string& out, std::string_view text) {
  const std::size_t first = out.size();
  out += text;
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') out[first] = static_cast<char>(text[0] - 'a' + 'A');
}

// The small letter of a Cyrillic letter; А..Я and Ѐ..Џ without a call.
char32_t CyrillicLowerCase(char32_t c) {
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c < 0x410) return c + 0x50;
  return LowerCaseCharacter(c);
}

// Eight bytes from in, their ASCII capitals A..Z made small, stored at out (eight bytes). Returns
// how many of them, from the first, are ASCII (below 0x80): those are the text's own; the bytes
// stored from the first non-ASCII one on are not and are to be written over.
std::size_t LowerCaseAsciiOfEight(const char* in, char* out) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = kOnes * 0x80;
  std::uint64_t word;
  std::memcpy(&word, in, sizeof word);
  // Each byte with its top bit cleared, so that the sums below carry into no other byte: the top
  // bit of a sum says whether the byte is at least 'A', and whether it is beyond 'Z'.
  const std::uint64_t low = word & ~kHighBits;
  const std::uint64_t atLeastA = low + kOnes * (0x80 - 'A');
  const std::uint64_t beyondZ = low + kOnes * (0x80 - 'Z' - 1);
  const std::uint64_t capitals = atLeastA & ~beyondZ & kHighBits;
  const std::uint64_t lowered = low | (capitals >> 2);  // 0x80 >> 2 is the 0x20 between the cases
  std::memcpy(out, &lowered, sizeof lowered);
  const std::uint64_t high = word & kHighBits;
  if (high == 0) return 8;
  return static_cast<std::size_t>(std::endian::native == std::endian::little ? std::countr_zero(high)
                                                                             : std::countl_zero(high)) /
         8;
}

// What a character of a UTF-8 text becomes: Latin and Cyrillic letters are lower-cased first, as
// code page 1251 does; letters of other scripts stay as they are, in their own case.
void AppendTransliterated(std::string& out, char32_t c, std::string_view utf8) {
  const char32_t small = c >= kFirstCyrillic && c <= kLastCyrillic ? CyrillicLowerCase(c) : c;
  if (small >= kFirstSmallLetterCode && small <= kLastSmallLetterCode) {
    out += kSmallLetters[small - kFirstSmallLetterCode];
  } else if (small == kSmallYoCode) {
    out += 'e';
  } else if (small != c) {
    AppendUtf8Character(out, small);
  } else {
    out += utf8;
  }
}

// What a two-byte character becomes: two bytes at most (a Russian letter gives at most two Latin
// ones, and the small letter of another Cyrillic letter is a two-byte one too) and their count.
struct TwoByteResult {
  char bytes[2];
  unsigned char length;
};

// The result of every two-byte character, by its code point, built once.
const std::array<TwoByteResult, 0x800>& TwoByteResults() {
  static const std::array<TwoByteResult, 0x800> table = [] {
    std::array<TwoByteResult, 0x800> results{};
    for (char32_t c = 0x80; c < 0x800; ++c) {
      std::string utf8;
      AppendUtf8Character(utf8, c);
      std::string result;
      AppendTransliterated(result, c, utf8);
      results[c].length = static_cast<unsigned char>(result.size());
      std::copy(result.begin(), result.end(), results[c].bytes);
    }
    return results;
  }();
  return table;
}

// Transliteration of UTF-8 text, each character as AppendTransliterated has it: ASCII lower-cased
// eight bytes at a time, two-byte characters by one look-up.
std::string TransliterateUtf8(std::string_view text) {
  const std::array<TwoByteResult, 0x800>& twoByteResults = TwoByteResults();
  // No character gives more bytes than it takes; the eight bytes more take the widest store past
  // the last byte.
  std::string out(text.size() + 8, '\0');
  char* write = out.data();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
      if (text.size() - pos >= 8) {
        const std::size_t ascii = LowerCaseAsciiOfEight(text.data() + pos, write);
        pos += ascii;
        write += ascii;
      } else {
        *write++ = static_cast<char>(lead >= 'A' && lead <= 'Z' ? lead - 'A' + 'a' : lead);
        ++pos;
      }
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < text.size() &&
        (static_cast<unsigned char>(text[pos + 1]) & 0xC0) == 0x80) {
      const TwoByteResult& result = twoByteResults[((lead & 0x1F) << 6) | (text[pos + 1] & 0x3F)];
      std::memcpy(write, result.bytes, 2);
      write += result.length;
      pos += 2;
      continue;
    }
    // Longer sequences hold no Latin or Cyrillic letter, and malformed ones none at all: they stay.
    const std::size_t length = Utf8CharacterAt(text, pos).length;
    write = std::copy_n(text.data() + pos, length, write);
    pos += length;
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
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
  result.reserve(text.size());
  std::string_view rest = text;
  for (std::size_t underscore = rest.find('_'); underscore != std::string_view::npos;
       underscore = rest.find('_')) {
    const std::string_view part = rest.substr(0, underscore);
    rest.remove_prefix(underscore + 1);
    if (!result.empty()) result += '_';
    AppendCapitalized(result, part);
  }
  if (!rest.empty()) {
    result += '_';
    AppendCapitalized(result, rest);
  }
  return result;
}

std::string RemoveBadFileChars(std::string_view text) { return RemoveChars(text, kBadFileChars); }

std::string RemoveColons(std::string_view text) { return RemoveChars(text, ":"); }

}  // namespace pellimore
