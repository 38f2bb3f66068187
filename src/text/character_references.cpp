/*
 * Replaces numeric character references in UTF-8 text by walking it byte by byte. ReferenceAt
 * parses the reference that starts at a position, if there is one, and StandsForItsCharacter
 * decides whether its character may replace it. When either check fails, only the current byte is
 * copied and the scan goes on from the next byte.
 */
#include "text/character_references.h"

#include <optional>

#include "text/codepage.h"

namespace pellimore {

namespace {

int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Reference {
  char32_t codePoint;
  std::size_t length;
};

// The numeric character reference that begins at text[pos], if one does.
std::optional<Reference> ReferenceAt(std::string_view text, std::size_t pos) {
  if (!text.substr(pos).starts_with("&#")) return std::nullopt;
  std::size_t i = pos + 2;
  int base = 10;
  if (i < text.size() && text[i] == 'x') {  // XML knows no "&#X"
    base = 16;
    ++i;
  }
  const std::size_t digitsStart = i;
  char32_t value = 0;
  for (; i < text.size() && DigitValue(text[i], base) >= 0; ++i) {
    value = value * static_cast<char32_t>(base) + static_cast<char32_t>(DigitValue(text[i], base));
    // Checking after each digit stops a long run of digits before char32_t can overflow;
    // "&#x110000;" is not taken as a reference.
    if (value > 0x10FFFF) return std::nullopt;
  }
  // At least one digit and a closing ';' are required, so "&#;" and "&#65" stay as written.
  // "&#65;" gives 65 with length 5, counted from '&' through ';'.
  if (i == digitsStart || i >= text.size() || text[i] != ';') return std::nullopt;
  return Reference{value, i + 1 - pos};
}

bool StandsForItsCharacter(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != U'&' && c != U'<' && c != U'>' && c != U'"' && c != U'\'';
}

}  // namespace

std::string DecodeCharacterReferences(std::string_view utf8) {
  // Text without "&#" is returned as a copy without any scanning.
  if (utf8.find("&#") == std::string_view::npos) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<Reference> reference = ReferenceAt(utf8, i);
    if (reference && StandsForItsCharacter(reference->codePoint)) {
      AppendUtf8Character(out, reference->codePoint);
      i += reference->length;
    } else {
      out += utf8[i++];
    }
  }
  return out;
}

}  // namespace pellimore
