#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "markup/html_search.h"

namespace pellimore {

// A lenient HTML-style tokenizer: turns a whole document into a flat list of tags, text runs,
// comments and server-script blocks. It builds no tree, checks no nesting and decodes nothing.
// Items are views into the parser's buffer, valid while the parser lives and its buffer is
// unchanged; reading an item's Text() makes a copy.

enum class HTMLItemKind : std::uint8_t { Tag, Text, Comment, ServerScript };

struct THTMLParam {
  std::string_view Name;
  std::optional<std::string_view> Value;  // nothing when the attribute was written without "="
};

struct THTMLItem {
  HTMLItemKind Kind = HTMLItemKind::Text;
  // Text: the run's bytes. Comment: the bytes between "<!--" and "-->". Server script: the bytes
  // between "<%" and "%>". Tag: the raw content, every byte between "<" and ">".
  std::string_view View;
  std::string_view Name;               // tags only, as written: "p", "/p", "?xml", "empty-line/"
  std::span<const THTMLParam> Params;  // tags only, in the order written; held by the parser

  bool IsTag() const { return Kind == HTMLItemKind::Tag; }
  std::string Text() const { return std::string(View); }
};

// message, text
using HTMLErrorCallback = std::function<void(std::string_view, std::string_view)>;
// Receives one item, valid during the call only; false stops tokenizing after it.
using HTMLItemVisitor = std::function<bool(const THTMLItem&)>;
// Receives a stretch of the buffer, valid during the call only.
using HTMLStretchVisitor = std::function<void(std::string_view)>;

// The items Parse keeps, held compactly and handed out as THTMLItem values.
class THTMLItemList {
 public:
  class Iterator {
   public:
    using value_type = THTMLItem;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    Iterator(const THTMLItemList* list, std::size_t index) : m_list(list), m_index(index) {}
    THTMLItem operator*() const { return (*m_list)[m_index]; }
    Iterator& operator++() {
      ++m_index;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++m_index;
      return before;
    }
    bool operator==(const Iterator& other) const { return m_index == other.m_index; }

   private:
    const THTMLItemList* m_list = nullptr;
    std::size_t m_index = 0;
  };

  std::size_t size() const { return m_items.size(); }
  bool empty() const { return m_items.empty(); }
  THTMLItem operator[](std::size_t index) const;
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, m_items.size()}; }

 private:
  friend class THTMLParser;
  // Positions in the buffer, which the tokenizer keeps below 2^31 when it makes more than one item.
  struct Stored {
    std::uint32_t viewStart;
    std::uint32_t viewSize;
    std::uint32_t nameSize;
    std::uint32_t firstParam;
    std::uint32_t paramCount;
    HTMLItemKind kind;
    bool wholeBuffer;  // the one text item of a buffer too long for positions
  };

  void Clear(std::string_view buffer, std::size_t expectedItems);
  void Add(const THTMLItem& item);

  std::string_view m_buffer;
  std::vector<Stored> m_items;
  std::vector<THTMLParam> m_params;  // the attributes of every item, in order
};

class THTMLParser {
 public:
  // The document bytes; load them before Parse and leave them unchanged while reading items.
  std::string& Content() { return m_content; }
  const std::string& Content() const { return m_content; }

  // Receives "> not found", "</script> not match", "</style> not match" and
  // "key not defined in tag" with the text concerned (a view, valid during the call).
  void SetOnError(HTMLErrorCallback callback) { m_onError = std::move(callback); }

  // Drops earlier items and tokenizes the whole buffer. No input makes it fail: unclosed markup
  // ends tokenizing with a report, and an item that cannot be built is dropped. A buffer of 2 GiB
  // or more is beyond the tokenizer's positions and becomes one text item.
  void Parse();
  // Tokenizes as Parse does, handing each item to visit instead of keeping it. Tokenizing ends
  // where visit says so: the rest of the buffer is not looked at and gives no reports. Errors
  // thrown by visit reach the caller.
  void Walk(const HTMLItemVisitor& visit);
  // As Walk(visit), except that each stretch made only of text runs and bare tags goes to stretch
  // as one view instead of item by item. A bare tag is "<", a name and ">": no blank, quote or "<"
  // in the name, and no comment, server script, script or style tag. Stretches are as long as the
  // markup around them allows and never empty; tokenizing cannot stop inside one.
  void Walk(const HTMLItemVisitor& visit, const HTMLStretchVisitor& stretch);

  // Where the last Parse or Walk stopped at markup that never closes: the offset of its "<" (for
  // a script or style element without its end tag, of the byte after its start tag). Nothing
  // when tokenizing reached the end of the buffer or was stopped by its visitor.
  std::optional<std::size_t> UnclosedAt() const { return m_unclosedAt; }

  std::size_t Count() const { return m_items.size(); }
  // The items of the last Parse, as values whose views point into the buffer and the parser.
  THTMLItem Item(std::size_t index) const { return m_items[index]; }
  const THTMLItemList& Items() const { return m_items; }

  THTMLParser() = default;
  // The items' attributes point into the parser's own list: a copy would point into this one's.
  THTMLParser(const THTMLParser&) = delete;
  THTMLParser& operator=(const THTMLParser&) = delete;
  THTMLParser(THTMLParser&&) = default;
  THTMLParser& operator=(THTMLParser&&) = default;

 private:
  std::string m_content;
  HTMLErrorCallback m_onError;
  THTMLItemList m_items;
  std::optional<std::size_t> m_unclosedAt;
};

}  // namespace pellimore
