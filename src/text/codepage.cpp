#include "text/codepage.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "text/byte_scan.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace pellimore {

namespace {

constexpr char32_t kUndefined = 0xFFFFFFFF;
constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char kMissingCharacter = '?';

// An iconv descriptor that closes itself.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from) : m_cd(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (IsOpen()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  // Converts a whole input; false when iconv rejects it. errorCode receives errno on failure.
  bool Convert(std::string_view input, std::string& output, int& errorCode) {
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    output.assign(input.size() * 8 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    bool ok = iconv(m_cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) &&
              iconv(m_cd, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
    errorCode = ok ? 0 : errno;
    output.resize(output.size() - outLeft);
    return ok;
  }

 private:
  iconv_t m_cd;
};

char32_t LowerCaseCodePoint(char32_t c) {
  // A fixed locale keeps the letter-case rules independent of the machine's locale.
  static const locale_t utf8Locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return l != static_cast<locale_t>(nullptr)
               ? l
               : newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
  }();
  if (utf8Locale != static_cast<locale_t>(nullptr)) {
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8Locale));
  }
  // Without the C.UTF-8 locale: Latin, Latin-1, Greek and Cyrillic capitals.
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  if ((c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

// Writes the UTF-8 of a code point at out (up to four bytes); returns how many it wrote.
std::size_t EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

void AppendUtf8(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, EncodeUtf8(c, bytes));
}

// One decoded UTF-8 sequence: its code point, or kUndefined for a malformed sequence, and
// the number of bytes it takes. A malformed sequence takes its longest valid beginning (at least
// one byte), so the byte that broke it starts the next sequence.
struct Utf8Sequence {
  char32_t codePoint;
  std::size_t length;
};

Utf8Sequence DecodeUtf8(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1};

  std::size_t length = 0;
  char32_t codePoint = 0;
  unsigned char secondMin = 0x80;
  unsigned char secondMax = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    if (lead == 0xE0) secondMin = 0xA0;  // no overlong forms
    if (lead == 0xED) secondMax = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    if (lead == 0xF0) secondMin = 0x90;
    if (lead == 0xF4) secondMax = 0x8F;  // nothing above U+10FFFF
  } else {
    return {kUndefined, 1};
  }

  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char min = i == 1 ? secondMin : 0x80;
    const unsigned char max = i == 1 ? secondMax : 0xBF;
    if (pos + i >= text.size() || byte(pos + i) < min || byte(pos + i) > max) return {kUndefined, i};
    codePoint = (codePoint << 6) | (byte(pos + i) & 0x3F);
  }
  return {codePoint, length};
}

}  // namespace

// Everything known about one single-byte code page, built once.
class CodePageTables {
 public:
  explicit CodePageTables(int codePage) : CodePageTables("CP" + std::to_string(codePage), codePage) {}

  // A single-byte encoding by its iconv name; codePage is 0 when it has no number.
  CodePageTables(const std::string& name, int codePage) : m_codePage(codePage) {
    Converter toUtf32("UTF-32LE", name);
    if (!toUtf32.IsOpen()) throw std::invalid_argument("Unknown code page " + name);
    m_fromUtf8 = std::make_unique<Converter>(name, "UTF-8");
    m_fromBmp.assign(0x10000, -1);
    for (int b = 0; b < 256; ++b) ReadByte(toUtf32, static_cast<unsigned char>(b));
    for (int b = 0; b < 256; ++b) BuildLowerCase(static_cast<unsigned char>(b));
  }

  int CodePage() const { return m_codePage; }

  // The UTF-8 form of a byte: up to three bytes (U+FFFD for an undefined byte).
  std::string_view Utf8Of(unsigned char b) const { return m_utf8[b]; }

  char LowerCase(char c) const { return static_cast<char>(m_lower[static_cast<unsigned char>(c)]); }

  // The byte of a character the page holds, or -1.
  int ByteOf(char32_t c) const { return c < 0x10000 ? m_fromBmp[c] : -1; }

  // A character without a byte of its own, as iconv writes it in the page (pages such as 1258
  // write some letters as a base letter and a combining mark), or "?" when the page lacks it.
  std::string Composed(char32_t c, std::string_view utf8) const {
    if (c >= 0x10000) return std::string(1, kMissingCharacter);
    std::lock_guard<std::mutex> lock(m_composedMutex);
    auto found = m_composed.find(c);
    if (found != m_composed.end()) return found->second;
    std::string bytes;
    int errorCode = 0;
    if (!m_fromUtf8->IsOpen() || !m_fromUtf8->Convert(utf8, bytes, errorCode) || bytes.empty()) {
      bytes = std::string(1, kMissingCharacter);
    }
    m_composed.emplace(c, bytes);
    return bytes;
  }

 private:
  void ReadByte(Converter& toUtf32, unsigned char b) {
    std::string utf32;
    int errorCode = 0;
    const char input = static_cast<char>(b);
    char32_t codePoint = kUndefined;
    if (toUtf32.Convert(std::string_view(&input, 1), utf32, errorCode)) {
      if (utf32.size() >= 4) {
        codePoint = 0;
        for (int i = 3; i >= 0; --i) codePoint = (codePoint << 8) | static_cast<unsigned char>(utf32[i]);
      }
    } else if (errorCode == EINVAL) {
      throw std::invalid_argument("Code page " + std::to_string(m_codePage) +
                                  " is not a single-byte code page");
    }
    m_toUnicode[b] = codePoint;
    AppendUtf8(m_utf8[b], codePoint == kUndefined ? kReplacementCharacter : codePoint);
    if (codePoint < 0x10000 && m_fromBmp[codePoint] < 0) m_fromBmp[codePoint] = b;
  }

  void BuildLowerCase(unsigned char b) {
    m_lower[b] = b;
    const char32_t codePoint = m_toUnicode[b];
    if (codePoint == kUndefined) return;
    const char32_t lower = LowerCaseCodePoint(codePoint);
    if (lower != codePoint && lower < 0x10000 && m_fromBmp[lower] >= 0) {
      m_lower[b] = static_cast<unsigned char>(m_fromBmp[lower]);
    }
  }

  int m_codePage;
  std::array<char32_t, 256> m_toUnicode{};
  std::array<std::string, 256> m_utf8;
  std::array<unsigned char, 256> m_lower{};
  std::vector<std::int16_t> m_fromBmp;  // byte of each BMP character, -1 for none
  std::unique_ptr<Converter> m_fromUtf8;
  mutable std::mutex m_composedMutex;
  mutable std::unordered_map<char32_t, std::string> m_composed;
};

namespace {

const CodePageTables& TablesFor(int codePage) {
  static std::mutex mutex;
  static std::map<int, std::unique_ptr<CodePageTables>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto& tables = cache[codePage];
  if (!tables) {
    try {
      tables = std::make_unique<CodePageTables>(codePage);
    } catch (...) {
      cache.erase(codePage);
      throw;
    }
  }
  return *tables;
}

// The tables of a single-byte encoding named as a document declares it; nothing for a name that
// iconv does not know as a single-byte encoding.
const CodePageTables* TablesForEncoding(const std::string& encoding) {
  if (encoding.empty()) return nullptr;  // iconv would take the locale's own
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<CodePageTables>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto found = cache.find(encoding);
  if (found == cache.end()) {
    std::unique_ptr<CodePageTables> tables;
    try {
      tables = std::make_unique<CodePageTables>(encoding, 0);
    } catch (const std::invalid_argument&) {
    }
    found = cache.emplace(encoding, std::move(tables)).first;
  }
  return found->second.get();
}

std::string CodePointName(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

const CodePageTables* CheckedTablesFor(int codePage) {
  if (codePage == CodePage::kUtf8) return nullptr;
  if (codePage <= 0) throw std::invalid_argument("Unknown code page " + std::to_string(codePage));
  return &TablesFor(codePage);
}

// Small letters of the characters below U+0800 (one and two bytes of UTF-8), built once.
const std::array<char16_t, 0x800>& LowerCaseOfShortCharacters() {
  static const std::array<char16_t, 0x800> table = [] {
    std::array<char16_t, 0x800> lower{};
    for (char32_t c = 0; c < 0x800; ++c) {
      const char32_t small = LowerCaseCodePoint(c);
      lower[c] = static_cast<char16_t>(small < 0x800 ? small : c);
    }
    return lower;
  }();
  return table;
}

#if defined(__x86_64__) && defined(__GNUC__)

// Lower-cases the sixteen bytes of UTF-8 at in and stores them at out, right for every character
// that is ASCII, U+0080..U+00BF or a Cyrillic letter of U+0400..U+045F (the Russian ones among
// them): there each capital lies a fixed distance from its small letter in as many bytes, so that
// a few vector operations lower them all. Returns where other characters start (a bit for each
// byte; a lead in the last byte is one, as its continuation lies beyond), 0 when there are none;
// from the first of them on, what was stored is to be written over.
unsigned LowerCaseRussianBlock16(const char* in, char* out) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i next = _mm_srli_si128(v, 1);  // the byte after each, 0 after the last
  const __m128i isD0 = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xD0)));
  const __m128i isD1 = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xD1)));
  const __m128i isC2 = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xC2)));
  // Bytes compare as signed: the continuation bytes 0x80..0xBF are the lowest, below -64.
  const auto below = [&](int bound) { return _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(bound))); };
  const auto bits = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); };
  const unsigned continuations = bits(below(0xC0));
  const unsigned leads = bits(_mm_or_si128(isC2, _mm_or_si128(isD0, isD1)));
  // After D1 only U+0440..U+045F, small letters all: from U+0460 on the pairs lie side by side.
  const unsigned beyondD1 =
      bits(_mm_and_si128(isD1, _mm_cmpgt_epi8(next, _mm_set1_epi8(static_cast<char>(0x9F)))));
  const unsigned stops = (bits(v) & ~(leads | continuations)) | (leads & ~(continuations >> 1)) |
                         (continuations & ~(leads << 1)) | beyondD1;

  // After D0: 80..8F (Ѐ..Џ) become D1 90..9F, 90..9F (А..П) become D0 B0..BF and A0..AF (Р..Я)
  // become D1 80..8F; B0..BF are small letters already. The steps of the continuation byte, 0x10,
  // 0x20 and -0x20, are sums of three: -0x10 below 0x90, 0x40 below 0xA0 and -0x20 below 0xB0.
  const auto step = [](__m128i where, int by) {
    return _mm_and_si128(where, _mm_set1_epi8(static_cast<char>(by)));
  };
  const __m128i trailStep =
      _mm_add_epi8(_mm_add_epi8(step(below(0x90), -0x10), step(below(0xA0), 0x40)), step(below(0xB0), -0x20));
  // The lead moves to D1 where the 0x10 bit of its continuation is clear: 80..8F and A0..AF.
  const __m128i leadToD1 = _mm_and_si128(isD0, _mm_cmpeq_epi8(step(next, 0x10), _mm_setzero_si128()));
  const __m128i asciiCapital = _mm_andnot_si128(below('A'), below('Z' + 1));
  __m128i change = step(asciiCapital, 0x20);
  change = _mm_or_si128(change, _mm_and_si128(_mm_slli_si128(isD0, 1), trailStep));
  change = _mm_or_si128(change, step(leadToD1, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(v, change));
  return stops;
}

// Pieces of the AVX2 block: functions, as lambdas would not take the registers' target.
__attribute__((target("avx2"))) inline __m256i Below(__m256i v, int bound) {
  return _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(bound)), v);
}

__attribute__((target("avx2"))) inline __m256i Step(__m256i where, int by) {
  return _mm256_and_si256(where, _mm256_set1_epi8(static_cast<char>(by)));
}

__attribute__((target("avx2"))) inline unsigned Bits(__m256i m) {
  return static_cast<unsigned>(_mm256_movemask_epi8(m));
}

// The same over thirty-two bytes, with the AVX2 registers.
__attribute__((target("avx2"))) inline unsigned LowerCaseRussianBlock32(const char* in, char* out) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
  // The byte after each (0 after the last), and whether the byte before each is D0 (not the first).
  const __m256i next = _mm256_alignr_epi8(_mm256_permute2x128_si256(v, v, 0x81), v, 1);
  const __m256i isD0 = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(0xD0)));
  const __m256i afterD0 = _mm256_alignr_epi8(isD0, _mm256_permute2x128_si256(isD0, isD0, 0x08), 15);
  const __m256i isD1 = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(0xD1)));
  const __m256i isC2 = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(0xC2)));
  const unsigned continuations = Bits(Below(v, 0xC0));
  const unsigned leads = Bits(_mm256_or_si256(isC2, _mm256_or_si256(isD0, isD1)));
  const unsigned beyondD1 =
      Bits(_mm256_and_si256(isD1, _mm256_cmpgt_epi8(next, _mm256_set1_epi8(static_cast<char>(0x9F)))));
  const unsigned stops = (Bits(v) & ~(leads | continuations)) | (leads & ~(continuations >> 1)) |
                         (continuations & ~(leads << 1)) | beyondD1;

  // The step of a continuation byte after D0 by its high half: 0x10 for 8, 0x20 for 9, -0x20 for A.
  const __m256i steps = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x20, -0x20, 0, 0, 0, 0, 0,  //
                                         0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x20, -0x20, 0, 0, 0, 0, 0);
  const __m256i trailStep = _mm256_shuffle_epi8(steps, Step(_mm256_srli_epi16(v, 4), 0x0F));
  const __m256i leadToD1 =
      _mm256_and_si256(isD0, _mm256_cmpeq_epi8(Step(next, 0x10), _mm256_setzero_si256()));
  const __m256i asciiCapital = _mm256_andnot_si256(Below(v, 'A'), Below(v, 'Z' + 1));
  __m256i change = Step(asciiCapital, 0x20);
  change = _mm256_or_si256(change, _mm256_and_si256(afterD0, trailStep));
  change = _mm256_or_si256(change, Step(leadToD1, 1));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_add_epi8(v, change));
  return stops;
}

// Where a run of blocks stops: at the first other character in a block, or before the lead of a
// two-byte character that ends it (the next block takes that). The step past a whole block is
// taken from its last byte alone, rather than from the whole block, so that the next block need
// not wait for this one.
struct BlockEnd {
  bool stopped;
  std::size_t step;
};
bool IsTwoByteLead(char c) {
  return static_cast<unsigned char>(c) >= 0xC2 && static_cast<unsigned char>(c) <= 0xDF;
}

template <std::size_t Width>
BlockEnd EndOfBlock(const char* block, unsigned stops) {
  const bool leadLast = IsTwoByteLead(block[Width - 1]);
  if (stops != (leadLast ? 1u << (Width - 1) : 0u)) {
    return {true, static_cast<std::size_t>(std::countr_zero(stops))};
  }
  return {false, Width - std::size_t{leadLast}};
}

// Lowers blocks from in to out while they hold only characters the blocks lower; returns how many
// bytes it lowered, up to the first other character or the last bytes that fill no block.
std::size_t LowerCaseRussianRun16(const char* in, std::size_t size, char* out) {
  std::size_t done = 0;
  while (size - done >= 16) {
    const BlockEnd end = EndOfBlock<16>(in + done, LowerCaseRussianBlock16(in + done, out + done));
    done += end.step;
    if (end.stopped) break;
  }
  return done;
}

__attribute__((target("avx2"))) std::size_t LowerCaseRussianRun32(const char* in, std::size_t size,
                                                                  char* out) {
  std::size_t done = 0;
  while (size - done >= 32) {
    const BlockEnd end = EndOfBlock<32>(in + done, LowerCaseRussianBlock32(in + done, out + done));
    done += end.step;
    if (end.stopped) break;
  }
  return done;
}

#endif

// Lowers nothing: every character goes the one-by-one way.
std::size_t NoRussianRun(const char*, std::size_t, char*) { return 0; }

using RussianRun = std::size_t (*)(const char* in, std::size_t size, char* out);

RussianRun RussianRunFor(LowerCaseWay way) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (way == LowerCaseWay::Avx2) return LowerCaseRussianRun32;
  if (way == LowerCaseWay::Sse2) return LowerCaseRussianRun16;
#endif
  if (way != LowerCaseWay::OneByOne) throw std::invalid_argument("The processor does not run this way");
  return NoRussianRun;
}

LowerCaseWay WidestLowerCaseWay() {
  static const LowerCaseWay widest = ProcessorRuns(LowerCaseWay::Avx2)   ? LowerCaseWay::Avx2
                                     : ProcessorRuns(LowerCaseWay::Sse2) ? LowerCaseWay::Sse2
                                                                         : LowerCaseWay::OneByOne;
  return widest;
}

std::string LowerCaseUtf8(std::string_view text, RussianRun lowerRun) {
  // A small letter takes no more bytes than its capital (those below U+0800 whose small letter
  // lies beyond stay as they are), but out grows if one should: it keeps room for the rest of the
  // text and thirty-two bytes more, for a block stored past the last character.
  std::string out(text.size() + 32, '\0');
  // Plain locals, which the stores into out cannot change as far as the compiler knows.
  const char* const in = text.data();
  const std::size_t size = text.size();
  char* outData = out.data();
  std::size_t read = 0;
  std::size_t write = 0;
  const auto lowerOneCharacter = [&] {
    const Utf8Sequence sequence = DecodeUtf8(text, read);
    char small[4];
    std::size_t length = sequence.length;
    if (sequence.codePoint == kUndefined) {
      std::memcpy(small, in + read, length);
    } else {
      length = EncodeUtf8(LowerCaseCharacter(sequence.codePoint), small);
    }
    if (length > sequence.length) {
      out.resize(out.size() + length - sequence.length);
      outData = out.data();
    }
    std::memcpy(outData + write, small, length);
    read += sequence.length;
    write += length;
  };
  while (read < size) {
    const std::size_t lowered = lowerRun(in + read, size - read, outData + write);
    read += lowered;
    write += lowered;
    if (read < size) lowerOneCharacter();
  }
  out.resize(write);
  return out;
}

// UTF-8 as it stands, each malformed sequence replaced by U+FFFD.
std::string WellFormedUtf8(std::string_view utf8) {
  if (IsWellFormedUtf8(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8Sequence sequence = DecodeUtf8(utf8, pos);
    if (sequence.codePoint == kUndefined) {
      AppendUtf8(out, kReplacementCharacter);
    } else {
      out.append(utf8.substr(pos, sequence.length));
    }
    pos += sequence.length;
  }
  return out;
}

}  // namespace

CodePage::CodePage(int number) : m_tables(CheckedTablesFor(number)) {}

std::optional<CodePage> CodePage::OfEncoding(const std::string& encoding) {
  const CodePageTables* tables = TablesForEncoding(encoding);
  if (tables == nullptr) return std::nullopt;
  return CodePage(tables);
}

int CodePage::Number() const { return IsUnicode() ? kUtf8 : m_tables->CodePage(); }

Utf8Character Utf8CharacterAt(std::string_view utf8, std::size_t pos) {
  const Utf8Sequence sequence = DecodeUtf8(utf8, pos);
  return {sequence.codePoint == kUndefined ? kReplacementCharacter : sequence.codePoint, sequence.length};
}

void AppendUtf8Character(std::string& out, char32_t codePoint) { AppendUtf8(out, codePoint); }

char32_t LowerCaseCharacter(char32_t c) {
  return c < 0x800 ? LowerCaseOfShortCharacters()[c] : LowerCaseCodePoint(c);
}

std::size_t CharacterLength(const CodePage& page, std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  return page.IsUnicode() ? DecodeUtf8(text, pos).length : 1;
}

std::string WorkingToUtf8(const CodePage& page, std::string_view bytes) {
  std::string out;
  AppendWorkingAsUtf8(page, out, bytes);
  return out;
}

void AppendWorkingAsUtf8(const CodePage& page, std::string& out, std::string_view bytes) {
  if (page.IsUnicode()) {
    out.append(bytes);
    return;
  }
  const CodePageTables& tables = page.Tables();
  const std::size_t start = out.size();
  out.resize(start + bytes.size() * 3);  // no byte takes more than three
  char* write = out.data() + start;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t ascii = FirstNonAscii(bytes, pos);
    std::memcpy(write, bytes.data() + pos, ascii - pos);
    write += ascii - pos;
    for (pos = ascii; pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) >= 0x80; ++pos) {
      const std::string_view utf8 = tables.Utf8Of(static_cast<unsigned char>(bytes[pos]));
      std::memcpy(write, utf8.data(), utf8.size());
      write += utf8.size();
    }
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
}

std::string Utf8ToWorking(const CodePage& page, std::string_view utf8) {
  if (page.IsUnicode()) return WellFormedUtf8(utf8);
  const CodePageTables& tables = page.Tables();
  // Every sequence gives one byte, except the rare composed letters, which may give more.
  std::string out(utf8.size(), '\0');
  std::size_t written = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const Utf8Sequence sequence = DecodeUtf8(utf8, pos);
    const int byte = sequence.codePoint == kUndefined ? kMissingCharacter : tables.ByteOf(sequence.codePoint);
    if (byte >= 0) {
      out[written++] = static_cast<char>(byte);
    } else {
      const std::string composed = tables.Composed(sequence.codePoint, utf8.substr(pos, sequence.length));
      if (written + composed.size() > out.size()) out.resize(written + composed.size() + utf8.size() - pos);
      out.replace(written, composed.size(), composed);
      written += composed.size();
    }
    pos += sequence.length;
  }
  out.resize(written);
  return out;
}

bool AppendCharacterInPage(const CodePage& page, std::string& out, char32_t c, std::string_view utf8) {
  const CodePageTables& tables = page.Tables();
  if (const int byte = tables.ByteOf(c); byte >= 0) {
    out += static_cast<char>(byte);
    return true;
  }
  const std::string composed = tables.Composed(c, utf8);
  if (composed == std::string(1, kMissingCharacter)) return false;
  out += composed;
  return true;
}

MissingCharacters FindMissingCharacters(const CodePage& page, std::string_view utf8) {
  MissingCharacters missing;
  if (page.IsUnicode()) {
    for (std::size_t pos = SkipAsciiAndTwoByteUtf8(utf8); pos < utf8.size();
         pos = SkipAsciiAndTwoByteUtf8(utf8, pos)) {
      const Utf8Sequence sequence = DecodeUtf8(utf8, pos);
      if (sequence.codePoint == kUndefined && missing.count++ == 0) missing.first = "a malformed sequence";
      pos += sequence.length;
    }
    return missing;
  }
  const CodePageTables& tables = page.Tables();
  const auto note = [&](char32_t c, std::size_t pos, std::size_t length) {
    const bool lost =
        c == kUndefined || (tables.ByteOf(c) < 0 && tables.Composed(c, utf8.substr(pos, length)) == "?");
    if (lost && missing.count++ == 0)
      missing.first = c == kUndefined ? "a malformed sequence" : CodePointName(c);
  };
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  for (std::size_t pos = 0; pos < utf8.size();) {
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
      // ASCII is in every page; a single blank between words is stepped over here, runs in blocks.
      ++pos;
      if (pos < utf8.size() && byte(pos) < 0x80) pos = FirstNonAscii(utf8, pos);
    } else if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < utf8.size() && (byte(pos + 1) & 0xC0) == 0x80) {
      const char32_t c = (static_cast<char32_t>(lead & 0x1F) << 6) | (byte(pos + 1) & 0x3F);
      if (tables.ByteOf(c) < 0) note(c, pos, 2);
      pos += 2;
    } else {
      const Utf8Sequence sequence = DecodeUtf8(utf8, pos);
      note(sequence.codePoint, pos, sequence.length);
      pos += sequence.length;
    }
  }
  return missing;
}

std::optional<std::string> UnicodeToUtf8(const std::string& encoding, std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", encoding.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Two bytes of UTF-16 give at most three of UTF-8, four of UTF-32 at most four.
  std::string out(bytes.size() * 3 / 2 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* write = out.data();
  std::size_t outLeft = out.size();
  const bool ok = iconv(cd, &in, &inLeft, &write, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

bool IsSingleByteEncoding(const std::string& encoding) { return TablesForEncoding(encoding) != nullptr; }

std::string SingleByteToUtf8(const std::string& encoding, std::string_view bytes) {
  const CodePageTables* tables = TablesForEncoding(encoding);
  if (tables == nullptr) throw std::invalid_argument("Unknown single-byte encoding " + encoding);
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) out += tables->Utf8Of(static_cast<unsigned char>(c));
  return out;
}

bool IsWellFormedUtf8(std::string_view text) {
  for (std::size_t pos = SkipAsciiAndTwoByteUtf8(text); pos < text.size();
       pos = SkipAsciiAndTwoByteUtf8(text, pos)) {
    const Utf8Sequence sequence = DecodeUtf8(text, pos);
    if (sequence.codePoint == kUndefined) return false;
    pos += sequence.length;
  }
  return true;
}

char LowerCaseByte(const CodePage& page, char c) {
  if (page.IsUnicode()) return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return page.Tables().LowerCase(c);
}

std::string LowerCase(const CodePage& page, std::string_view text) {
  if (page.IsUnicode()) return LowerCaseUtf8(text, RussianRunFor(WidestLowerCaseWay()));
  const CodePageTables& tables = page.Tables();
  std::string out(text);
  for (char& c : out) c = tables.LowerCase(c);
  return out;
}

bool ProcessorRuns(LowerCaseWay way) {
  switch (way) {
    case LowerCaseWay::OneByOne:
      return true;
#if defined(__x86_64__) && defined(__GNUC__)
    case LowerCaseWay::Sse2:
      return true;
    case LowerCaseWay::Avx2:
      return __builtin_cpu_supports("avx2");
#endif
    default:
      return false;
  }
}

std::string Utf8LowerCase(std::string_view utf8, LowerCaseWay way) {
  return LowerCaseUtf8(utf8, RussianRunFor(way));
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace pellimore
