#include "markup/html_parser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <limits>

#include "markup/html_search.h"
#include "text/byte_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pellimore {
namespace {

using html::FindBlankOutsideQuotes;
using html::FindByte;
using html::FindOutsideQuotes;
using html::FindTextNoCase;
using html::SkipBlanks;
using html::SkipBlanksBack;

constexpr std::int32_t kNotFound = -1;
constexpr std::size_t kMaxDocumentSize = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kMaxReservedItems = std::size_t{1} << 22;

bool IsQuote(char c) { return c == '"' || c == '\''; }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view lowerCase) {
  if (text.size() < lowerCase.size()) return false;
  for (std::size_t i = 0; i < lowerCase.size(); ++i) {
    if (AsciiLower(text[i]) != lowerCase[i]) return false;
  }
  return true;
}

bool EqualsNoCase(std::string_view text, std::string_view lowerCase) {
  return text.size() == lowerCase.size() && StartsWithNoCase(text, lowerCase);
}

// Whether the document holds "<html", "<body" or "<script" in any case, the markers that make it
// worth tokenizing. One scan from "<" to "<" looks for all three at once.
bool HasMarkupMarker(std::string_view buffer) {
  for (std::int32_t at = FindByte(buffer, '<', 0); at != kNotFound; at = FindByte(buffer, '<', at + 1)) {
    const std::string_view rest = buffer.substr(static_cast<std::size_t>(at));
    if (StartsWithNoCase(rest, "<html") || StartsWithNoCase(rest, "<body") ||
        StartsWithNoCase(rest, "<script")) {
      return true;
    }
  }
  return false;
}

inline std::string_view Bytes(std::string_view buffer, std::int32_t first, std::int32_t last) {
  if (last < first) return buffer.substr(static_cast<std::size_t>(first), 0);
  return buffer.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
}

// The value of an attribute whose "=" stands at eq; sets valueEnd to the blank (or the content's
// length) where the value run ends. A quote is taken off each end on its own, so a run ending in
// a quote and a slash keeps both.
std::string_view AttributeValue(std::string_view content, std::int32_t eq, std::int32_t& valueEnd) {
  const std::int32_t length = static_cast<std::int32_t>(content.size());
  std::int32_t vs = SkipBlanks(content, eq + 1);
  if (vs == kNotFound) vs = length;
  std::int32_t ve = FindBlankOutsideQuotes(content, vs);
  if (ve == kNotFound) ve = length;
  valueEnd = ve;
  const std::int32_t first = vs < length && IsQuote(content[static_cast<std::size_t>(vs)]) ? vs + 1 : vs;
  const std::int32_t last = IsQuote(content[static_cast<std::size_t>(ve - 1)]) ? ve - 2 : ve - 1;
  if (last < first) return content.substr(static_cast<std::size_t>(vs < length ? vs : length), 0);
  return Bytes(content, first, last);
}

enum class ByteClass : std::uint8_t { Plain, TagEnd, Quote, Blank };

constexpr std::array<ByteClass, 256> kByteClasses = [] {
  std::array<ByteClass, 256> classes{};
  classes['>'] = ByteClass::TagEnd;
  classes['"'] = ByteClass::Quote;
  classes['\''] = ByteClass::Quote;
  for (unsigned char blank : {' ', '\t', '\r', '\n'}) classes[blank] = ByteClass::Blank;
  return classes;
}();

// Bytes that cannot stand in the name of a bare tag: "<name>" with nothing else in it.
constexpr std::array<bool, 256> kEndsBareName = [] {
  std::array<bool, 256> ends{};
  for (unsigned char c : {'>', '<', '"', '\'', ' ', '\t', '\r', '\n'}) ends[c] = true;
  return ends;
}();

// Whether "<" content ">" is a bare tag: an item of its own whose rebuilt form is the same bytes,
// and after which text is tokenized as usual (no comment, server script, script or style tag).
bool IsBareTagContent(std::string_view content) {
  if (content.empty()) return false;
  switch (content[0]) {
    case '%':
      return false;
    case '!':
      return !content.starts_with("!--");
    case 's':
    case 'S':
      return !EqualsNoCase(content, "script") && !EqualsNoCase(content, "style");
    default:
      return true;
  }
}

// From the byte after a "<": where the name of a bare tag would end.
std::size_t BareNameEnd(std::string_view buffer, std::size_t from) {
  std::size_t end = from;
  while (end < buffer.size() && !kEndsBareName[static_cast<unsigned char>(buffer[end])]) ++end;
  return end;
}

// Whether the tag whose "<" stands at tag and whose name ends at end is a bare tag.
bool IsBareTag(std::string_view buffer, std::size_t tag, std::size_t end) {
  return end < buffer.size() && buffer[end] == '>' && IsBareTagContent(buffer.substr(tag + 1, end - tag - 1));
}

#if defined(__SSE2__)

constexpr std::size_t kBlock = 64;

std::uint64_t BitsOf(__m128i found, std::size_t part) {
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(found))) << part;
}

// Of the sixty-four bytes at at, bit k for the byte k places on: the "<" bytes.
std::uint64_t OpensOfBlock(const char* at) {
  std::uint64_t opens = 0;
  for (std::size_t part = 0; part < kBlock; part += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + part));
    opens |= BitsOf(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')), part);
  }
  return opens;
}

// As OpensOfBlock, the bytes that may end a bare tag's name: all bytes up to the space (so also
// control bytes that do not end it), quotes and angle brackets.
std::uint64_t NameEndsOfBlock(const char* at) {
  std::uint64_t ends = 0;
  for (std::size_t part = 0; part < kBlock; part += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + part));
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(' ')), v);
    const __m128i angle =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')), _mm_cmpeq_epi8(v, _mm_set1_epi8('>')));
    const __m128i quote =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\'')));
    ends |= BitsOf(_mm_or_si128(low, _mm_or_si128(angle, quote)), part);
  }
  return ends;
}

#endif

// From a place where text may start: the end of the stretch made only of text runs and bare tags,
// that is the "<" of the first other markup, or the buffer's end.
std::size_t BareStretchEnd(std::string_view buffer, std::size_t from) {
  const std::size_t size = buffer.size();
  std::size_t at = from;
#if defined(__SSE2__)
  // Block by block, each name's end found from the block's bits.
  while (at + kBlock <= size) {
    const std::size_t block = at;
    std::uint64_t opens = OpensOfBlock(buffer.data() + block);
    at += kBlock;
    // Past a block without a "<", the rest of a text run is searched with memchr, quicker over a
    // long way.
    if (opens == 0) {
      at = FirstByte(buffer, '<', at);
      continue;
    }
    const std::uint64_t nameEnds = NameEndsOfBlock(buffer.data() + block);
    while (opens != 0) {
      const std::size_t open = static_cast<std::size_t>(__builtin_ctzll(opens));
      const std::uint64_t endsAfter = open == kBlock - 1 ? 0 : nameEnds >> (open + 1);
      std::size_t end =
          block + open + 1 +
          (endsAfter == 0 ? kBlock - 1 - open : static_cast<std::size_t>(__builtin_ctzll(endsAfter)));
      // Beyond the block, or a control byte that is part of the name.
      if (end >= size || !kEndsBareName[static_cast<unsigned char>(buffer[end])])
        end = BareNameEnd(buffer, end);
      if (!IsBareTag(buffer, block + open, end)) return block + open;
      if (end + 1 >= block + kBlock) {
        at = end + 1;
        break;
      }
      opens &= ~std::uint64_t{0} << (end + 1 - block);
    }
  }
#endif
  for (;;) {
    const std::size_t tag = FirstByte(buffer, '<', at);
    if (tag == size) return size;
    const std::size_t end = BareNameEnd(buffer, tag + 1);
    if (!IsBareTag(buffer, tag, end)) return tag;
    at = end + 1;
  }
}

struct TagEnd {
  std::int32_t end = kNotFound;         // the ">" outside quoted sections
  std::int32_t firstBlank = kNotFound;  // the first blank outside quoted sections before it
};

// One pass over a tag from the byte after its "<": where it ends and where its name ends.
TagEnd FindTagEnd(std::string_view buffer, std::int32_t from) {
  const char* const data = buffer.data();
  const std::int32_t length = static_cast<std::int32_t>(buffer.size());
  TagEnd found;
  for (std::int32_t i = from; i < length; ++i) {
    switch (kByteClasses[static_cast<unsigned char>(data[i])]) {
      case ByteClass::Plain:
        break;
      case ByteClass::TagEnd:
        found.end = i;
        return found;
      case ByteClass::Quote: {
        const void* close = std::memchr(data + i + 1, data[i], static_cast<std::size_t>(length - i - 1));
        if (close == nullptr) return {};
        i = static_cast<std::int32_t>(static_cast<const char*>(close) - data);
        break;
      }
      case ByteClass::Blank:
        if (found.firstBlank == kNotFound) found.firstBlank = i;
        break;
    }
  }
  return {};
}

// "<", the content and ">".
std::string Markup(std::string_view content) {
  std::string text;
  text.reserve(content.size() + 2);
  text.push_back('<');
  text.append(content);
  text.push_back('>');
  return text;
}

// Visit: bool(const THTMLItem&), false stops tokenizing. Stretch: nothing, or void(std::string_view)
// taking the stretches of text runs and bare tags in place of their items.
template <typename Visit, typename Stretch>
class Tokenizer {
 public:
  Tokenizer(std::string_view buffer, const HTMLErrorCallback& onError, Visit& visit, Stretch* stretch,
            std::optional<std::size_t>& unclosedAt)
      : m_buffer(buffer),
        m_length(static_cast<std::int32_t>(buffer.size())),
        m_onError(onError),
        m_visit(visit),
        m_stretch(stretch),
        m_unclosedAt(unclosedAt) {}

  void Run() {
    for (;;) {
      if (m_stretch != nullptr && AtTextStart() && !InRawText()) TakeStretch();
      if (m_stopped || !(m_buffer[At(m_start)] == '<' ? TakeMarkup() : TakeText())) return;
    }
  }

 private:
  // Right after markup, or at the start: what follows is text up to the next markup.
  bool AtTextStart() const { return m_start == m_end; }
  bool InRawText() const {
    return EqualsNoCase(m_lastTagName, "script") || EqualsNoCase(m_lastTagName, "style");
  }

  // Hands on the stretch of text runs and bare tags from here as one view, and goes on from the
  // markup that ends it as if it had handed on its items.
  void TakeStretch() {
    const std::size_t from = At(m_lastEnd + 1);
    const std::size_t end = BareStretchEnd(m_buffer, from);
    if (end == from) return;
    (*m_stretch)(m_buffer.substr(from, end - from));
    if (end == m_buffer.size()) {
      m_stopped = true;
      return;
    }
    m_start = static_cast<std::int32_t>(end);
    m_end = m_lastEnd = m_start - 1;
    m_lastTagName = {};  // a bare tag is never script or style
  }

  std::size_t At(std::int32_t position) const { return static_cast<std::size_t>(position); }
  // The byte that many places after m_start, or NUL beyond the buffer.
  char ByteAfterStart(std::int64_t offset) const {
    const std::int64_t position = m_start + offset;
    return position < m_length ? m_buffer[static_cast<std::size_t>(position)] : '\0';
  }

  void Report(std::string_view message, std::string_view text) const {
    if (m_onError) m_onError(message, text);
  }

  // The markup starting with the "<" at m_start; false when tokenizing stops.
  bool TakeMarkup() {
    m_nameEnd = kNameEndUnknown;
    if (ByteAfterStart(1) == '%') {
      m_end = FindTextNoCase(m_buffer, "%>", m_start + 2);
      if (m_end != kNotFound) m_end += 1;
    } else if (ByteAfterStart(1) == '!' && ByteAfterStart(2) == '-' && ByteAfterStart(3) == '-') {
      // Searching from the first hyphen makes "<!-->" a complete, empty comment.
      m_end = FindTextNoCase(m_buffer, "-->", m_start + 2);
      if (m_end != kNotFound) m_end += 2;
    } else {
      const TagEnd tagEnd = FindTagEnd(m_buffer, m_start + 1);
      m_end = tagEnd.end;
      m_nameEnd = tagEnd.firstBlank == kNotFound ? kNotFound : tagEnd.firstBlank - (m_start + 1);
    }
    if (m_end == kNotFound) {
      m_unclosedAt = At(m_start);
      Report("> not found", m_buffer.substr(At(m_start)));
      return false;
    }
    AddMarkup(Bytes(m_buffer, m_start + 1, m_end - 1));
    m_start = m_end;
    m_lastEnd = m_end;
    return true;
  }

  // The text after the markup that ended at m_end; false when tokenizing stops.
  bool TakeText() {
    if (EqualsNoCase(m_lastTagName, "script")) return TakeRawText("</script", "</script> not match");
    if (EqualsNoCase(m_lastTagName, "style")) return TakeRawText("</style", "</style> not match");
    const std::size_t next = FirstByte(m_buffer, '<', At(m_end + 1));
    m_start = next < m_buffer.size() ? static_cast<std::int32_t>(next) : kNotFound;
    if (m_start == kNotFound) {
      m_start = m_length;
      AddTextRun();
      return false;
    }
    AddTextRun();
    return true;
  }

  // Everything up to the closing tag is one text run, whatever it holds.
  bool TakeRawText(std::string_view closingTag, std::string_view message) {
    m_start = FindTextNoCase(m_buffer, closingTag, m_end + 1);
    if (m_start == kNotFound) {
      m_unclosedAt = At(m_end + 1);
      Report(message, m_buffer.substr(At(m_end + 1)));
      return false;
    }
    AddTextRun();
    return true;
  }

  void AddTextRun() {
    const std::int32_t length = m_start - m_lastEnd - 1;
    if (length <= 0) return;
    AddItem([&] { SetItem(HTMLItemKind::Text, Bytes(m_buffer, m_lastEnd + 1, m_start - 1)); });
  }

  void AddMarkup(std::string_view content) {
    if (content.empty()) return;
    const std::int32_t length = static_cast<std::int32_t>(content.size());
    if (content[0] == '%') {
      AddItem([&] { SetItem(HTMLItemKind::ServerScript, Bytes(content, 1, length - 2)); });
    } else if (content.size() >= 3 && content.substr(0, 3) == "!--") {
      // Between "<!--" and "-->"; "<!-->" and "<!--->" are empty comments.
      const std::int32_t commentLength = length - 5;
      AddItem([&] {
        SetItem(HTMLItemKind::Comment, content.substr(3, commentLength > 0 ? At(commentLength) : 0));
      });
    } else {
      AddItem([&] { ParseTag(content, m_nameEnd); });
    }
  }

  void SetItem(HTMLItemKind kind, std::string_view view) {
    m_item.Kind = kind;
    m_item.View = view;
    m_item.Name = {};
    m_item.Params = {};
    m_params.clear();
  }

  // Builds one item in m_item and hands it on; an item that cannot be built is dropped and
  // tokenizing goes on.
  template <typename Build>
  void AddItem(Build build) {
    try {
      build();
    } catch (const std::exception&) {
      return;
    }
    if (m_item.IsTag()) m_lastTagName = m_item.Name;
    m_item.Params = m_params;
    if (!m_visit(m_item)) m_stopped = true;
  }

  // nameEnd: the first blank outside quotes in content, found with the tag's end.
  void ParseTag(std::string_view content, std::int32_t nameEnd) {
    SetItem(HTMLItemKind::Tag, content);
    THTMLItem& tag = m_item;
    tag.Name = content;
    const std::int32_t length = static_cast<std::int32_t>(content.size());
    std::int32_t cursor = nameEnd == kNameEndUnknown ? FindBlankOutsideQuotes(content, 0) : nameEnd;
    if (cursor == kNotFound) return;
    tag.Name = content.substr(0, At(cursor));
    for (;;) {
      const std::int32_t pos = SkipBlanks(content, cursor + 1);
      if (pos == kNotFound) break;
      const std::int32_t eq = FindOutsideQuotes(content, '=', pos);
      if (eq == kNotFound) {
        // No "=" left: the rest, without trailing blanks, is one attribute without value.
        const std::int32_t last = SkipBlanksBack(content, length - 1);
        if (last != kNotFound && pos <= last) m_params.push_back({Bytes(content, pos, last), std::nullopt});
        break;
      }
      std::int32_t valueEnd = length;
      const std::string_view value = AttributeValue(content, eq, valueEnd);
      const std::int32_t keyEnd = SkipBlanksBack(content, eq - 1);
      if (keyEnd != kNotFound && pos <= keyEnd) {
        m_params.push_back({Bytes(content, pos, keyEnd), value});
      } else {
        Report("key not defined in tag", Markup(content));
      }
      cursor = valueEnd;
    }
  }

  std::string_view m_buffer;
  std::int32_t m_length;
  const HTMLErrorCallback& m_onError;
  Visit& m_visit;
  Stretch* m_stretch;
  std::optional<std::size_t>& m_unclosedAt;
  THTMLItem m_item;
  std::vector<THTMLParam> m_params;  // of m_item
  bool m_stopped = false;
  static constexpr std::int32_t kNameEndUnknown = -2;
  std::int32_t m_nameEnd = kNameEndUnknown;  // of the tag being added, when its end was found with it
  std::string_view m_lastTagName;
  std::int32_t m_start = 0;
  std::int32_t m_end = 0;
  std::int32_t m_lastEnd = -1;
};

// Tokenizes buffer for visit, or hands it on as one text item when it holds no markup or is too
// long for the tokenizer's positions.
template <typename Visit, typename Stretch>
void TokenizeBuffer(std::string_view buffer, const HTMLErrorCallback& onError, Visit& visit, Stretch* stretch,
                    std::optional<std::size_t>& unclosedAt) {
  unclosedAt.reset();
  if (buffer.empty()) return;
  if (buffer.size() > kMaxDocumentSize || !HasMarkupMarker(buffer)) {
    visit(THTMLItem{HTMLItemKind::Text, buffer, {}, {}});
    return;
  }
  Tokenizer<Visit, Stretch>(buffer, onError, visit, stretch, unclosedAt).Run();
}

}  // namespace

THTMLItem THTMLItemList::operator[](std::size_t index) const {
  const Stored& stored = m_items[index];
  THTMLItem item;
  item.Kind = stored.kind;
  item.View = stored.wholeBuffer ? m_buffer : m_buffer.substr(stored.viewStart, stored.viewSize);
  if (stored.kind == HTMLItemKind::Tag) item.Name = item.View.substr(0, stored.nameSize);
  item.Params = std::span<const THTMLParam>(m_params).subspan(stored.firstParam, stored.paramCount);
  return item;
}

void THTMLItemList::Clear(std::string_view buffer, std::size_t expectedItems) {
  m_buffer = buffer;
  m_items.clear();
  m_items.reserve(expectedItems);
  m_params.clear();
}

inline void THTMLItemList::Add(const THTMLItem& item) {
  const std::size_t firstParam = m_params.size();
  if (!item.Params.empty()) m_params.insert(m_params.end(), item.Params.begin(), item.Params.end());
  const bool wholeBuffer = item.View.data() == m_buffer.data() && item.View.size() == m_buffer.size();
  try {
    m_items.push_back({static_cast<std::uint32_t>(item.View.data() - m_buffer.data()),
                       static_cast<std::uint32_t>(item.View.size()),
                       static_cast<std::uint32_t>(item.Name.size()), static_cast<std::uint32_t>(firstParam),
                       static_cast<std::uint32_t>(item.Params.size()), item.Kind, wholeBuffer});
  } catch (...) {
    m_params.resize(firstParam);
    throw;
  }
}

void THTMLParser::Parse() {
  // Books hold about one item per fifty bytes; the guess is generous so that the list rarely
  // grows, and the pages it leaves unused are never touched.
  m_items.Clear(m_content, std::min<std::size_t>(m_content.size() / 32, kMaxReservedItems) + 16);
  auto keep = [this](const THTMLItem& item) {
    try {
      m_items.Add(item);
    } catch (const std::exception&) {
      // Dropped like an item that cannot be built.
    }
    return true;
  };
  TokenizeBuffer(m_content, m_onError, keep, static_cast<const HTMLStretchVisitor*>(nullptr), m_unclosedAt);
}

void THTMLParser::Walk(const HTMLItemVisitor& visit) {
  TokenizeBuffer(m_content, m_onError, visit, static_cast<const HTMLStretchVisitor*>(nullptr), m_unclosedAt);
}

void THTMLParser::Walk(const HTMLItemVisitor& visit, const HTMLStretchVisitor& stretch) {
  TokenizeBuffer(m_content, m_onError, visit, &stretch, m_unclosedAt);
}

}  // namespace pellimore
