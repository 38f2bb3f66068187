#include "text/byte_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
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
  // The next sixty-four bytes with a few block compares; beyond them memchr, which is quicker over
  // a long way.
  const __m128i sought = _mm_set1_epi8(byte);
  for (const std::size_t near = std::min(text.size(), from + 64); i + 16 <= near; i += 16) {
    if (const unsigned mask = Mask(_mm_cmpeq_epi8(Load(text, i), sought)); mask != 0) {
      return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
  }
#endif
  if (i >= text.size()) return text.size();
  const void* found = std::memchr(text.data() + i, byte, text.size() - i);
  return found == nullptr ? text.size()
                          : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

std::size_t FirstNonAscii(std::string_view text, std::size_t from) {
  std::size_t i = from;
#if defined(__SSE2__)
  for (; i + 16 <= text.size(); i += 16) {
    if (const unsigned mask = Mask(Load(text, i)); mask != 0)
      return i + static_cast<std::size_t>(__builtin_ctz(mask));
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
    const __m128i found =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, nul));
    if (const unsigned mask = Mask(found); mask != 0)
      return i + static_cast<std::size_t>(__builtin_ctz(mask));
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

namespace {

// Plain blocks skipped with wider registers: returns the start of the first block of sixty-four
// bytes that may hold a lone break or a NUL byte, or a place less than sixty-five bytes before the
// text's end. What it leaves is looked at sixteen bytes at a time.
using SkipPlainBlocks = std::size_t (*)(std::string_view text, std::size_t from);

std::size_t SkipNothing(std::string_view, std::size_t from) { return from; }

#if defined(__x86_64__) && defined(__GNUC__)
#define PELLIMORE_WIDE_SCANS 1

// A CR at j whose next byte is no LF, and an LF at j + 1 whose byte before is no CR, both show as
// "CR at j" differing from "LF at j + 1"; NUL bytes are looked for on their own.
__attribute__((target("avx2"))) inline __m256i SuspectsAvx2(const char* at) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
  const __m256i unpaired = _mm256_xor_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r')),
                                            _mm256_cmpeq_epi8(next, _mm256_set1_epi8('\n')));
  return _mm256_or_si256(unpaired, _mm256_cmpeq_epi8(v, _mm256_setzero_si256()));
}

__attribute__((target("avx2"))) std::size_t SkipPlainBlocksAvx2(std::string_view text, std::size_t from) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t i = from;
  for (; i + 129 <= size; i += 128) {
    const __m256i found =
        _mm256_or_si256(_mm256_or_si256(SuspectsAvx2(data + i), SuspectsAvx2(data + i + 32)),
                        _mm256_or_si256(SuspectsAvx2(data + i + 64), SuspectsAvx2(data + i + 96)));
    if (!_mm256_testz_si256(found, found)) break;
  }
  if (i + 65 <= size) {
    const __m256i found = _mm256_or_si256(SuspectsAvx2(data + i), SuspectsAvx2(data + i + 32));
    if (_mm256_testz_si256(found, found)) i += 64;
  }
  return i;
}

__attribute__((target("avx512bw"))) inline __mmask64 SuspectsAvx512(const char* at) {
  const __m512i v = _mm512_loadu_si512(at);
  const __m512i next = _mm512_loadu_si512(at + 1);
  return (_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r')) ^
          _mm512_cmpeq_epi8_mask(next, _mm512_set1_epi8('\n'))) |
         _mm512_testn_epi8_mask(v, v);
}

__attribute__((target("avx512bw"))) std::size_t SkipPlainBlocksAvx512(std::string_view text,
                                                                      std::size_t from) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t i = from;
  for (; i + 129 <= size; i += 128) {
    if ((SuspectsAvx512(data + i) | SuspectsAvx512(data + i + 64)) != 0) break;
  }
  if (i + 65 <= size && SuspectsAvx512(data + i) == 0) i += 64;
  return i;
}

#endif

SkipPlainBlocks SkipPlainBlocksFor(LineBreakScan way) {
  switch (way) {
#if defined(PELLIMORE_WIDE_SCANS)
    case LineBreakScan::Avx2:
      return SkipPlainBlocksAvx2;
    case LineBreakScan::Avx512:
      return SkipPlainBlocksAvx512;
#endif
    default:
      return SkipNothing;
  }
}

LineBreakScan WidestLineBreakScan() {
  for (const LineBreakScan way : {LineBreakScan::Avx512, LineBreakScan::Avx2}) {
    if (ProcessorRuns(way)) return way;
  }
  return LineBreakScan::Narrow;
}

std::size_t FindLoneLineBreakOrNul(std::string_view text, std::size_t from, SkipPlainBlocks skipPlainBlocks) {
  const std::size_t size = text.size();
  std::size_t i = from;
  if (i < size && IsLoneBreakOrNul(text, i)) return i;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i nul = _mm_setzero_si128();
  const auto suspects = [&](std::size_t at) {
    const __m128i v = Load(text, at);
    const __m128i unpaired = _mm_xor_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(Load(text, at + 1), lf));
    return _mm_or_si128(unpaired, _mm_cmpeq_epi8(v, nul));
  };
  for (;;) {
    i = skipPlainBlocks(text, i);
    // Sixty-four bytes at a time while the byte after them can be looked at, then sixteen.
    for (; i + 65 <= size; i += 64) {
      const __m128i found = _mm_or_si128(_mm_or_si128(suspects(i), suspects(i + 16)),
                                         _mm_or_si128(suspects(i + 32), suspects(i + 48)));
      if (Mask(found) != 0) break;
    }
    while (i + 17 <= size && Mask(suspects(i)) == 0) i += 16;
    if (i + 17 > size) break;
    // The block and the byte after it hold a lone break or a NUL byte.
    for (const std::size_t stop = i + 17; i < stop; ++i) {
      if (IsLoneBreakOrNul(text, i)) return i;
    }
  }
#else
  (void)skipPlainBlocks;
  while (i + 8 <= size) {
    const std::uint64_t word = Word(text, i);
    if (HasByte(word, '\r') | HasByte(word, '\n') | HasZeroByte(word)) break;
    i += 8;
  }
#endif
  for (; i < size; ++i) {
    if (IsLoneBreakOrNul(text, i)) return i;
  }
  return size;
}

}  // namespace

bool ProcessorRuns(LineBreakScan way) {
  switch (way) {
    case LineBreakScan::Narrow:
      return true;
#if defined(PELLIMORE_WIDE_SCANS)
    case LineBreakScan::Avx2:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2");
    case LineBreakScan::Avx512:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx512bw");
#endif
    default:
      return false;
  }
}

std::size_t FirstLoneLineBreakOrNul(std::string_view text, std::size_t from) {
  static const SkipPlainBlocks skipPlainBlocks = SkipPlainBlocksFor(WidestLineBreakScan());
  return FindLoneLineBreakOrNul(text, from, skipPlainBlocks);
}

std::size_t FirstLoneLineBreakOrNul(std::string_view text, std::size_t from, LineBreakScan way) {
  return FindLoneLineBreakOrNul(text, from, SkipPlainBlocksFor(way));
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
