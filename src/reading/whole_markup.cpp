#include "reading/whole_markup.h"

#include "markup/html_search.h"

namespace pellimore {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The end tags of the header's sections, which the reader takes also where no description holds
// them.
constexpr std::string_view kSectionEnds[] = {"</title-info>",   "</src-title-info>", "</document-info>",
                                             "</publish-info>", "</custom-info>",    "</output>"};

std::optional<std::size_t> EndOf(std::string_view document, std::string_view tag) {
  const std::int32_t at = html::FindTextNoCase(document, tag, 0);
  if (at < 0) return std::nullopt;
  return static_cast<std::size_t>(at) + tag.size();
}

// The offset just past the part of a document that a save replaces with its new header: the end
// of its description, else of the last of its header sections standing without one, else of its
// root start tag, else its start.
std::size_t AfterHeader(std::string_view document) {
  if (const std::optional<std::size_t> end = EndOf(document, "</description>")) return *end;
  std::size_t last = 0;
  for (std::string_view section : kSectionEnds) {
    for (std::size_t from = last; from < document.size();) {
      const std::optional<std::size_t> end = EndOf(document.substr(from), section);
      if (!end) break;
      last = from + *end;
      from = last;
    }
  }
  if (last != 0) return last;
  if (const std::optional<std::size_t> root = EndOf(document, "<fictionbook")) {
    const std::size_t close = document.find('>', *root);
    if (close != std::string_view::npos) return close + 1;
  }
  return 0;
}

// A document type with its internal subset ("<!DOCTYPE … [<!ENTITY …>") and a CDATA section
// ("<![CDATA[ a < b ]]>") may hold "<"; any other markup that does swallowed what followed it.
bool MayHoldOpeningBrackets(std::string_view content) {
  return content.starts_with("![CDATA[") || html::FindTextNoCase(content.substr(0, 8), "!doctype", 0) == 0;
}

}  // namespace

std::size_t LineAt(std::string_view bytes, std::size_t offset) {
  std::size_t line = 1;
  const std::size_t end = offset < bytes.size() ? offset : bytes.size();
  for (std::size_t i = 0; i < end; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
  }
  return line;
}

std::optional<std::size_t> SwallowedMarkupAt(std::string_view buffer, const THTMLItem& item) {
  const auto offset = [&](std::size_t before) {
    return static_cast<std::size_t>(item.View.data() - buffer.data()) - before;
  };
  switch (item.Kind) {
    case HTMLItemKind::Tag:
      if (!MayHoldOpeningBrackets(item.View) && item.View.find('<') != std::string_view::npos)
        return offset(1);
      break;
    case HTMLItemKind::Comment:
      if (item.View.find("<!--") != std::string_view::npos) return offset(4);
      break;
    default:
      break;
  }
  return std::nullopt;
}

UserMessage NeverClosedReason(std::string_view bytes, std::size_t offset) {
  return "the markup opened at line " + NumberMessage(LineAt(bytes, offset)) + " is never closed";
}

std::optional<std::size_t> LostWithoutBodyAt(std::string_view document) {
  std::size_t at = AfterHeader(document);
  while (at < document.size()) {
    if (IsBlank(document[at])) {
      ++at;
      continue;
    }
    const std::string_view rest = document.substr(at);
    if (rest.starts_with("<!--")) {
      const std::size_t close = rest.find("-->", 2);
      if (close == std::string_view::npos) return at;
      at += close + 3;
    } else if (html::FindTextNoCase(rest.substr(0, 14), "</fictionbook>", 0) == 0) {
      at += 14;
    } else {
      return at;
    }
  }
  return std::nullopt;
}

UserMessage NoBodyReason(std::string_view document, std::size_t offset) {
  return "it has no body: what follows its description from line " + NumberMessage(LineAt(document, offset)) +
         " would be lost";
}

}  // namespace pellimore
