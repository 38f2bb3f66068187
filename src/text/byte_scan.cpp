#include "text/byte_scan.h"

#include <cstdint>
#include <cstring>

namespace pellimore {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

std::uint64_t Word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Not zero when some byte of the word is zero.
std::uint64_t HasZeroByte(std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; }

std::uint64_t HasByte(std::uint64_t word, unsigned char byte) { return HasZeroByte(word ^ (kOnes * byte)); }

bool IsBreakOrNul(char c) { return c == '\r' || c == '\n' || c == '\0'; }

}  // namespace

std::size_t FirstNonAscii(std::string_view text, std::size_t from) {
  const char* const data = text.data();
  std::size_t i = from;
  while (i + 8 <= text.size() && (Word(data + i) & kHighBits) == 0) i += 8;
  while (i < text.size() && static_cast<unsigned char>(data[i]) < 0x80) ++i;
  return i < text.size() ? i : text.size();
}

std::size_t FirstLineBreakOrNul(std::string_view text, std::size_t from) {
  const char* const data = text.data();
  std::size_t i = from;
  for (; i + 8 <= text.size(); i += 8) {
    const std::uint64_t word = Word(data + i);
    if (HasByte(word, '\r') | HasByte(word, '\n') | HasZeroByte(word)) break;
  }
  while (i < text.size() && !IsBreakOrNul(data[i])) ++i;
  return i < text.size() ? i : text.size();
}

}  // namespace pellimore
