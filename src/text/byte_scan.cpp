#include "text/byte_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pellimore {

namespace {

bool IsBreakOrNul(char c) { return c == '\r' || c == '\n' || c == '\0'; }

bool IsLoneBreakOrNul(std::string_view text, std::size_t i) {
  switch (text[i]) {
    case '\0':
      return true;
    case '\r':
      return i + 1 == text.size() || text[i + 1] != '\n';
    case '\n':
      return i == 0 || text[i - 1] != '\r';
    default:
      return false;
  }
}

unsigned char Byte(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

bool IsTwoByteLead(unsigned char b) { return b >= 0xC2 && b <= 0xDF; }

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

#if defined(__SSE2__)

__m128i Load(std::string_view text, std::size_t i) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
}

unsigned Mask(__m128i bytes) { return static_cast<unsigned>(_mm_movemask_epi8(bytes)); }

// The bytes of text[i..i+64) equal to c, one bit each.
std::uint64_t Mask64(std::string_view text, std::size_t i, __m128i c) {
  std::uint64_t mask = 0;
  for (unsigned block = 0; block < 4; ++block) {
    mask |= std::uint64_t{Mask(_mm_cmpeq_epi8(Load(text, i + 16 * block), c))} << (16 * block);
  }
  return mask;
}

// Whether text[i..i+64) holds a CR, an LF or a NUL byte.
bool HasBreakOrNul64(std::string_view text, std::size_t i, __m128i cr, __m128i lf, __m128i nul) {
  __m128i found = _mm_setzero_si128();
  for (unsigned block = 0; block < 4; ++block) {
    const __m128i v = Load(text, i + 16 * block);
    found = _mm_or_si128(found, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                             _mm_cmpeq_epi8(v, nul)));
  }
  return Mask(found) != 0;
}

// Bytes compared as signed: 0x80..0xBF are -128..-65, 0xC2..0xDF are -62..-33.
unsigned ContinuationMask(__m128i v) { return Mask(_mm_cmplt_epi8(v, _mm_set1_epi8(-64))); }

unsigned TwoByteLeadMask(__m128i v) {
  return Mask(_mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-63)), _mm_cmplt_epi8(v, _mm_set1_epi8(-32))));
}

#else

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

std::uint64_t Word(std::string_view text, std::size_t i) {
  std::uint64_t word;
  std::memcpy(&word, text.data() + i, sizeof word);
  return word;
}

// Not zero when some byte of the word is zero.
std::uint64_t HasZeroByte(std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; }

std::uint64_t HasByte(std::uint64_t word, unsigned char byte) { return HasZeroByte(word ^ (kOnes * byte)); }

#endif

}  // namespace

std::size_t FirstByte(std::string_view text, char byte, std::size_t from) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i sought = _mm_set1_epi8(byte);
  for (; i + 16 <= text.size(); i += 16) {
    if (const unsigned mask = Mask(_mm_cmpeq_epi8(Load(text, i), sought)); mask != 0) {
      return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
  }
#else
  for (; i + 8 <= text.size() && !HasByte(Word(text, i), static_cast<unsigned char>(byte)); i += 8) {
  }
#endif
  while (i < text.size() && text[i] != byte) ++i;
  return std::min(i, text.size());
}

std::size_t FirstNonAscii(std::string_view text, std::size_t from) {
  std::size_t i = from;
#if defined(__SSE2__)
  for (; i + 16 <= text.size(); i += 16) {
    if (const unsigned mask = Mask(Load(text, i)); mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#else
  while (i + 8 <= text.size() && (Word(text, i) & kHighBits) == 0) i += 8;
#endif
  while (i < text.size() && Byte(text, i) < 0x80) ++i;
  return std::min(i, text.size());
}

std::size_t FirstLineBreakOrNul(std::string_view text, std::size_t from) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i nul = _mm_setzero_si128();
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i v = Load(text, i);
    const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, nul));
    if (const unsigned mask = Mask(found); mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#else
  for (; i + 8 <= text.size(); i += 8) {
    const std::uint64_t word = Word(text, i);
    if (HasByte(word, '\r') | HasByte(word, '\n') | HasZeroByte(word)) break;
  }
#endif
  while (i < text.size() && !IsBreakOrNul(text[i])) ++i;
  return std::min(i, text.size());
}

std::size_t FirstLoneLineBreakOrNul(std::string_view text, std::size_t from) {
  const std::size_t size = text.size();
  std::size_t i = from;
  while (i < size) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    // Sixty-four bytes at a time while the byte after them can be looked at, then sixteen.
    for (; i + 65 <= size; i += 64) {
      if (!HasBreakOrNul64(text, i, cr, lf, nul)) continue;
      const std::uint64_t crs = Mask64(text, i, cr);
      const std::uint64_t lfs = Mask64(text, i, lf);
      const std::uint64_t nuls = Mask64(text, i, nul);
      const std::uint64_t lfAfter = (lfs >> 1) | (text[i + 64] == '\n' ? std::uint64_t{1} << 63 : 0);
      const std::uint64_t crBefore = (crs << 1) | (i > 0 && text[i - 1] == '\r' ? 1U : 0U);
      const std::uint64_t lone = (crs & ~lfAfter) | (lfs & ~crBefore) | nuls;
      if (lone != 0) return i + static_cast<std::size_t>(__builtin_ctzll(lone));
    }
    for (; i + 17 <= size; i += 16) {
      const __m128i v = Load(text, i);
      const unsigned crs = Mask(_mm_cmpeq_epi8(v, cr));
      const unsigned lfs = Mask(_mm_cmpeq_epi8(v, lf));
      const unsigned nuls = Mask(_mm_cmpeq_epi8(v, nul));
      if ((crs | lfs | nuls) == 0) continue;
      const unsigned lfAfter = (lfs >> 1) | (text[i + 16] == '\n' ? 0x8000U : 0U);
      const unsigned crBefore = ((crs << 1) & 0xFFFFU) | (i > 0 && text[i - 1] == '\r' ? 1U : 0U);
      const unsigned lone = (crs & ~lfAfter) | (lfs & ~crBefore) | nuls;
      if (lone != 0) return i + static_cast<std::size_t>(__builtin_ctz(lone));
    }
#else
    while (i + 8 <= size) {
      const std::uint64_t word = Word(text, i);
      if (HasByte(word, '\r') | HasByte(word, '\n') | HasZeroByte(word)) break;
      i += 8;
    }
#endif
    // The tail, or one byte of a word that holds a break.
    const std::size_t stop = std::min(size, i + 16);
    for (; i < stop; ++i) {
      if (IsLoneBreakOrNul(text, i)) return i;
    }
  }
  return size;
}

std::size_t SkipAsciiAndTwoByteUtf8(std::string_view text, std::size_t from) {
  const std::size_t size = text.size();
  std::size_t i = from;
  while (i < size) {
#if defined(__SSE2__)
    // A block starting at a sequence boundary is plain when each continuation byte follows a
    // two-byte lead and each lead but the last byte's is followed by one; a lead in the last byte
    // starts the next block.
    while (i + 16 <= size) {
      const __m128i v = Load(text, i);
      const unsigned high = Mask(v);
      if (high == 0) {
        i += 16;
        continue;
      }
      const unsigned continuations = ContinuationMask(v);
      const unsigned leads = TwoByteLeadMask(v);
      const unsigned innerLeads = leads & 0x7FFF;
      if ((continuations | leads) != high || ((innerLeads << 1) & 0xFFFF) != continuations) break;
      i += leads & 0x8000 ? 15 : 16;
    }
#endif
    // One block byte by byte, up to what needs the full decoder.
    const std::size_t stop = std::min(size, i + 16);
    while (i < stop) {
      const unsigned char b = Byte(text, i);
      if (b < 0x80) {
        ++i;
      } else if (IsTwoByteLead(b) && i + 1 < size && IsContinuation(Byte(text, i + 1))) {
        i += 2;
      } else {
        return i;
      }
    }
  }
  return std::min(i, size);
}

}  // namespace pellimore
