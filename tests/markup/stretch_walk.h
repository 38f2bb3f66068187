#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "markup/html_parser.h"
#include "markup/token_listing.h"

namespace pellimore::markup_testing {

// One thing a walk handed on: an item, or (stretch set) a stretch of the buffer.
struct WalkEvent {
  bool stretch = false;
  HTMLItemKind kind = HTMLItemKind::Text;
  std::string_view bytes;  // the stretch, or the item's view
  std::string description;
  bool bare = false;  // a text run, or a tag whose name is all of it
};

struct WalkRecord {
  std::vector<WalkEvent> events;
  std::vector<std::string> reports;
};

// Walks the parser's buffer item by item, or with stretches when withStretches is set.
inline WalkRecord RecordWalk(THTMLParser& parser, bool withStretches) {
  WalkRecord record;
  parser.SetOnError([&record](std::string_view message, std::string_view text) {
    record.reports.push_back(std::string(message) + ": " + std::string(text));
  });
  const HTMLItemVisitor visit = [&record](const THTMLItem& item) {
    const bool bare = !item.IsTag() ? item.Kind == HTMLItemKind::Text
                                    : item.Params.empty() && item.Name.size() == item.View.size();
    record.events.push_back({false, item.Kind, item.View, DescribeItem(item), bare});
    return true;
  };
  if (withStretches) {
    parser.Walk(visit, [&record](std::string_view stretch) {
      record.events.push_back({true, {}, stretch, {}, false});
    });
  } else {
    parser.Walk(visit);
  }
  return record;
}

// The bytes an item stands on in the buffer, its delimiters included.
inline std::string_view WrittenBytes(const WalkEvent& item) {
  switch (item.kind) {
    case HTMLItemKind::Tag:
      return {item.bytes.data() - 1, item.bytes.size() + 2};
    case HTMLItemKind::Text:
      return item.bytes;
    default:
      return {};
  }
}

// Where the items Parse keeps or a walk with stretches depart from the walk item by item over the
// same document, or an empty text when they do not. Parse must keep the same items with the same
// views. In the walk with stretches each stretch must stand exactly where a run of text runs and
// bare tags of the item walk stands; every other item and every report must be the same.
inline std::string WalkMismatch(std::string_view document) {
  THTMLParser parser;
  parser.Content() = std::string(document);
  const WalkRecord items = RecordWalk(parser, false);
  const WalkRecord coarse = RecordWalk(parser, true);
  std::vector<std::string> parseReports;
  parser.SetOnError([&parseReports](std::string_view message, std::string_view text) {
    parseReports.push_back(std::string(message) + ": " + std::string(text));
  });
  parser.Parse();
  if (parseReports != items.reports) return "the reports of Parse differ";
  if (parser.Count() != items.events.size()) return "Parse keeps another number of items";
  for (std::size_t i = 0; i < parser.Count(); ++i) {
    const THTMLItem kept = parser.Item(i);
    const WalkEvent& item = items.events[i];
    if (DescribeItem(kept) != item.description || kept.View.data() != item.bytes.data() ||
        kept.View.size() != item.bytes.size()) {
      return "Parse keeps " + DescribeItem(kept) + " in place of " + item.description;
    }
  }

  if (coarse.reports != items.reports) return "the reports differ";
  const auto offset = [&parser](const char* at) { return std::to_string(at - parser.Content().data()); };
  std::size_t next = 0;
  for (const WalkEvent& event : coarse.events) {
    if (!event.stretch) {
      if (next == items.events.size()) return "an item after the last one: " + event.description;
      const WalkEvent& item = items.events[next++];
      if (item.description != event.description || item.bytes.data() != event.bytes.data() ||
          item.bytes.size() != event.bytes.size()) {
        return "item " + event.description + " in place of " + item.description;
      }
      continue;
    }
    if (event.bytes.empty()) return "an empty stretch at " + offset(event.bytes.data());
    const char* cursor = event.bytes.data();
    const char* const end = cursor + event.bytes.size();
    while (cursor < end) {
      if (next == items.events.size()) return "a stretch beyond the items at " + offset(cursor);
      const WalkEvent& item = items.events[next++];
      if (!item.bare) return "a stretch over " + item.description;
      const std::string_view written = WrittenBytes(item);
      if (written.data() != cursor || written.size() > static_cast<std::size_t>(end - cursor)) {
        return "a stretch that does not match " + item.description + " at " + offset(cursor);
      }
      cursor += written.size();
    }
  }
  if (next != items.events.size()) return "items left over from " + items.events[next].description;
  return {};
}

}  // namespace pellimore::markup_testing
