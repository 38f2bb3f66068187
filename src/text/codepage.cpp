#include "text/codepage.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>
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

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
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

std::string Utf8LowerCase(std::string_view text) {
  const std::array<char16_t, 0x800>& shortLower = LowerCaseOfShortCharacters();
  // A small letter takes at most half as many bytes again as its capital (two bytes to three).
  std::string out(text.size() + text.size() / 2 + 4, '\0');
  char* write = out.data();
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
      *write++ = static_cast<char>(shortLower[lead]);
      ++pos;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < text.size() && (byte(pos + 1) & 0xC0) == 0x80) {
      const char16_t small = shortLower[((lead & 0x1F) << 6) | (byte(pos + 1) & 0x3F)];
      if (small >= 0x80) {
        *write++ = static_cast<char>(0xC0 | (small >> 6));
        *write++ = static_cast<char>(0x80 | (small & 0x3F));
        pos += 2;
        continue;
      }
    }
    const Utf8Sequence sequence = DecodeUtf8(text, pos);
    std::string piece;
    if (sequence.codePoint == kUndefined) {
      piece = text.substr(pos, sequence.length);
    } else {
      const char32_t c = sequence.codePoint;
      AppendUtf8(piece, c < 0x800 ? shortLower[c] : LowerCaseCodePoint(c));
    }
    write = std::copy(piece.begin(), piece.end(), write);
    pos += sequence.length;
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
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
  if (page.IsUnicode()) return Utf8LowerCase(text);
  const CodePageTables& tables = page.Tables();
  std::string out(text);
  for (char& c : out) c = tables.LowerCase(c);
  return out;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace pellimore
