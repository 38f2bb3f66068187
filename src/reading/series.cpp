/*
 * Parses title-info sequence markup into a flat list of series with nesting levels, and writes
 * such a list back as indented markup. ParseSeries runs the lenient tokenizer over the markup and
 * tracks depth from start and end tags. SeriesMarkup rebuilds the nesting from the levels with a
 * stack of elements still open. SeriesFromText turns one command-line argument into a single
 * entry.
 */
#include "reading/series.h"

#include <algorithm>

#include "markup/html_parser.h"
#include "reading/description_reader.h"
#include "text/codepage.h"

namespace pellimore {

namespace {

constexpr std::string_view kIndent = "   ";

// The tokenizer keeps the closing quote and slash of a self-closing tag with its last value.
std::string_view WithoutClosingTail(std::string_view value) {
  // Only a quote followed by a slash is removed; a value that merely ends in "/" is kept.
  if (value.ends_with("\"/") || value.ends_with("'/")) value.remove_suffix(2);
  return value;
}

bool IsSequenceTag(const THTMLItem& item, std::string_view name) {
  if (!item.IsTag()) return false;
  std::string_view tagName = item.Name;
  // A name written with a trailing slash still matches, and the comparison ignores case.
  if (tagName.ends_with('/')) tagName.remove_suffix(1);
  return AsciiLower(tagName) == name;
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += '=';
  // Double quotes are used unless the value holds one, then apostrophes; a value holding both
  // keeps double quotes and writes each inner one as &quot;. For example, He said "hi" becomes 'He
  // said "hi"'.
  if (value.find('"') == std::string_view::npos) {
    out.append("\"").append(value).append("\"");
  } else if (value.find('\'') == std::string_view::npos) {
    out.append("'").append(value).append("'");
  } else {
    out += '"';
    for (char c : value) out += c == '"' ? std::string("&quot;") : std::string(1, c);
    out += '"';
  }
}

SeriesEntry EntryOf(const THTMLItem& tag, int level) {
  SeriesEntry entry;
  entry.level = level;
  std::string otherAttributes;
  for (const THTMLParam& param : tag.Params) {
    // The lone "/" of a self-closing tag is no attribute.
    if (!param.Value && param.Name == "/") continue;
    const std::string name = AsciiLower(param.Name);
    const std::string_view value = param.Value ? WithoutClosingTail(*param.Value) : std::string_view();
    if (name == "name") {
      entry.name = HeaderText(value);
    } else if (name == "number") {
      entry.number = HeaderText(value);
    } else if (param.Value) {
      AppendAttribute(otherAttributes, param.Name, value);
    } else {
      // An attribute without a value is kept bare, as it was written.
      otherAttributes.append(" ").append(param.Name);
    }
  }
  entry.otherAttributes = HeaderText(std::move(otherAttributes));
  return entry;
}

std::string Indent(int level) {
  // Level 0 gives the three-space base indent; level 2 adds four more, seven in all.
  return std::string(kIndent) + std::string(2 * static_cast<std::size_t>(level), ' ');
}

bool IsNumberText(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-';
  });
}

}  // namespace

std::vector<SeriesEntry> ParseSeries(std::string_view markup) {
  std::vector<SeriesEntry> series;
  // Markup without any "<" holds no tag, so the tokenizer is not run.
  if (markup.find('<') == std::string_view::npos) return series;
  THTMLParser parser;
  // The tokenizer reads a buffer without a body, html or script tag as plain text.
  parser.Content().assign(markup).append("<body>");
  parser.Parse();
  int depth = 0;
  for (const THTMLItem& item : parser.Items()) {
    if (IsSequenceTag(item, "sequence")) {
      series.push_back(EntryOf(item, depth));
      // A self-closing sequence holds nothing, so what follows it stays at the same depth.
      if (!IsSelfClosingTag(item)) ++depth;
    } else if (IsSequenceTag(item, "/sequence") && depth > 0) {
      --depth;
    }
  }
  return series;
}

HeaderText SeriesMarkup(const std::vector<SeriesEntry>& series) {
  std::string out;
  std::vector<int> open;  // levels of the series whose end tags are still to come
  int previous = -1;
  for (std::size_t i = 0; i < series.size(); ++i) {
    // Clamping to one below the previous level keeps nesting reachable: levels 0 then 3 are
    // written as 0 then 1, and a negative level becomes 0.
    const int level = std::clamp(series[i].level, 0, previous + 1);
    // Closes every element at this level or deeper before a sibling or an outer series starts.
    while (!open.empty() && open.back() >= level) {
      out += Indent(open.back()) + "</sequence>\r\n";
      open.pop_back();
    }
    out += Indent(level) + "<sequence";
    AppendAttribute(out, "name", series[i].name);
    if (!series[i].number.Empty()) AppendAttribute(out, "number", series[i].number);
    out += series[i].otherAttributes.Bytes();
    // An element is left open only when the next entry is deeper; otherwise it closes itself.
    const bool holdsNext = i + 1 < series.size() && series[i + 1].level > level;
    if (holdsNext) {
      out += ">\r\n";
      open.push_back(level);
    } else {
      out += "/>\r\n";
    }
    previous = level;
  }
  while (!open.empty()) {
    out += Indent(open.back()) + "</sequence>\r\n";
    open.pop_back();
  }
  return HeaderText(std::move(out));
}

SeriesEntry SeriesFromText(std::string_view text) {
  SeriesEntry entry;
  // The last colon counts, so "A:B:2" gives name "A:B" and number "2", while "Dune:" has an empty
  // number and is all name.
  const std::size_t colon = text.rfind(':');
  if (colon != std::string_view::npos && IsNumberText(text.substr(colon + 1))) {
    entry.name = HeaderText(text.substr(0, colon));
    entry.number = HeaderText(text.substr(colon + 1));
  } else {
    entry.name = HeaderText(text);
  }
  return entry;
}

}  // namespace pellimore
