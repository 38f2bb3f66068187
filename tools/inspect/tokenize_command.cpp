/*
 * Runs the HTML tokenizer over one file and prints the items it produced, plus every problem it
 * reported while parsing, as one JSON object. The error callback is installed before Parse and
 * collects reports during it. The items are read from the parser afterwards and turned into JSON
 * by kind, with all bytes passed through the platform code page.
 */
#include <iostream>
#include <string>

#include "commands.h"
#include "markup/html_parser.h"

namespace pellimore::inspect {
namespace {

// Copies the view into a string because Text takes a std::string.
nlohmann::json TextOf(const CodePage& page, std::string_view bytes) { return Text(page, std::string(bytes)); }

nlohmann::json TagJson(const CodePage& page, const THTMLItem& tag) {
  nlohmann::json attributes = nlohmann::json::array();
  for (const THTMLParam& param : tag.Params) {
    // An attribute written without a value prints "value": null, which keeps it apart from one
    // with an empty value.
    attributes.push_back({{"name", TextOf(page, param.Name)},
                          {"value", param.Value ? TextOf(page, *param.Value) : nlohmann::json(nullptr)}});
  }
  return {{"kind", "tag"}, {"name", TextOf(page, tag.Name)}, {"attributes", attributes}};
}

nlohmann::json ItemJson(const CodePage& page, const THTMLItem& item) {
  switch (item.Kind) {
    case HTMLItemKind::Tag:
      return TagJson(page, item);
    case HTMLItemKind::Text:
      return {{"kind", "text"}, {"text", TextOf(page, item.View)}};
    case HTMLItemKind::Comment:
      return {{"kind", "comment"}, {"text", TextOf(page, item.View)}};
    case HTMLItemKind::ServerScript:
      return {{"kind", "server-script"}, {"text", TextOf(page, item.View)}};
  }
  // Reached only for a Kind outside the four cases, which prints as null.
  return nullptr;
}

}  // namespace

int RunTokenize(const std::vector<std::string>& args, const Platform& platform) {
  const CodePage& page = platform.codePage;
  if (args.size() != 1) {
    std::cerr << "usage: pellimore-inspect tokenize FILE\n";
    return 2;
  }
  THTMLParser parser;
  parser.Content() = ReadFileNamed(FilePath(args[0]));
  nlohmann::json reports = nlohmann::json::array();
  // Must be set before Parse. The message is stored as is, while the offending text is converted
  // with the page.
  parser.SetOnError([&reports, &page](std::string_view message, std::string_view text) {
    reports.push_back({{"message", std::string(message)}, {"text", TextOf(page, text)}});
  });
  parser.Parse();

  nlohmann::json items = nlohmann::json::array();
  for (const THTMLItem& item : parser.Items()) items.push_back(ItemJson(page, item));
  Print({{"items", items}, {"reports", reports}});
  return 0;
}

}  // namespace pellimore::inspect
