#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "markup/html_parser.h"
#include "text/text_kinds.h"

namespace pellimore {

// Markup left open makes the lenient tokenizer take what follows it for part of it: a quote never
// closed runs a tag on to some later quote, a comment never closed runs on to a later "-->", and
// markup that never closes at all ends the walk. Such a book cannot be written back whole.

// Thrown when what a walk hands on would not stand for the whole of the book; what() says why in
// words for the user ("the markup opened at line 57 is never closed").
class MarkupNotWhole : public std::exception {
 public:
  explicit MarkupNotWhole(UserMessage reason) : m_reason(std::move(reason)) {}
  const char* what() const noexcept override { return m_reason.Utf8().c_str(); }
  const UserMessage& Reason() const { return m_reason; }

 private:
  UserMessage m_reason;
};

// The line, counted from 1, on which the byte at offset stands; a line ends at LF, CR LF or a
// lone CR.
std::size_t LineAt(std::string_view bytes, std::size_t offset);

// Where in buffer an item that swallowed the markup after it begins: a tag holding "<" (a quote
// left open), other than a document type or CDATA section, or a comment holding "<!--" (a
// comment left open).
// Nothing for a sound item.
std::optional<std::size_t> SwallowedMarkupAt(std::string_view buffer, const THTMLItem& item);

// "the markup opened at line N is never closed", for the markup starting at offset of bytes.
UserMessage NeverClosedReason(std::string_view bytes, std::size_t offset);

// For a document without a body tag: where the part after its header begins when that part holds
// anything a save would lose, that is more than blanks, comments and the root's end tag. The
// header ends with the description, or without one with the last header section (title-info,
// document-info, …), or else with the root start tag.
std::optional<std::size_t> LostWithoutBodyAt(std::string_view document);
// "it has no body: what follows its description from line N would be lost".
UserMessage NoBodyReason(std::string_view document, std::size_t offset);

}  // namespace pellimore
