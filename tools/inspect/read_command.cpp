/*
 * Reads a book's description and prints the resulting state as one JSON document. GetDescription
 * fills a workspace whose prompt is a ReportCollector, so tokenizer reports are gathered instead
 * of shown; with --count-body the body's lost characters are counted afterwards, and with --body
 * the body text is added. The document covers header fields, parsed series, encoding flags, the
 * code-page controls, status panels, source details, the open failure, the log and the reports.
 * Bad arguments give exit code 2, and otherwise the result is 0.
 */
#include <exception>
#include <iostream>
#include <string>

#include "commands.h"
#include "reading/body.h"
#include "reading/book_loading.h"
#include "reading/description_reader.h"
#include "reading/encoding.h"
#include "reading/series.h"
#include "reading/workspace.h"
#include "text/user_prompt.h"

namespace pellimore::inspect {
namespace {

// Collects the tokenizer's reports instead of showing them.
class ReportCollector : public SilentPrompt {
 public:
  explicit ReportCollector(const CodePage& codePage) : page(codePage) {}
  // Each report is stored as a message/text pair, converted to UTF-8, in the order the tokenizer
  // raised them.
  void ReportParserProblem(std::string_view message, std::string_view text) override {
    reports.push_back(
        {{"message", Text(page, std::string(message))}, {"text", Text(page, std::string(text))}});
  }
  // A const value member, so the collector converts with its own copy of the code page.
  const CodePage page;
  nlohmann::json reports = nlohmann::json::array();
};

const char* DocAuthorName(DocAuthorChoice choice) {
  switch (choice) {
    case DocAuthorChoice::Add:
      return "Add";
    case DocAuthorChoice::Replace:
      return "Replace";
    case DocAuthorChoice::Ignore:
      return "Ignore";
  }
  // Reached only for a value outside the three named choices; it is then printed as an empty
  // string.
  return "";
}

nlohmann::json HeaderJson(const CodePage& page, const HeaderRecord& header) {
  nlohmann::json fields = nlohmann::json::object();
  // HeaderTextFields pairs each JSON name with a pointer to a member, and header.*field reads that
  // member's text.
  for (const auto& [name, field] : HeaderTextFields()) fields[name] = Text(page, header.*field);
  fields["CurrentFileName"] = PathText(page, header.CurrentFileName);
  fields["CurrentZipName"] = PathText(page, header.CurrentZipName);
  fields["DocAuthor"] = DocAuthorName(header.DocAuthor);
  return fields;
}

nlohmann::json SeriesJson(const CodePage& page, std::string_view markup) {
  nlohmann::json series = nlohmann::json::array();
  for (const SeriesEntry& entry : ParseSeries(markup)) {
    series.push_back({{"name", Text(page, entry.name)},
                      {"number", Text(page, entry.number)},
                      {"level", entry.level},
                      {"otherAttributes", Text(page, entry.otherAttributes)}});
  }
  return series;
}

nlohmann::json EncodingJson(const HeaderRecord& header) {
  return {{"SourceIsUtf8", header.SourceIsUtf8},
          {"SaveAsUtf8", header.SaveAsUtf8},
          {"SourceCharset", header.SourceCharset},
          {"SaveCharset", header.SaveCharset}};
}

nlohmann::json CodePageJson(const CodePageBox& box) {
  const auto& entries = CharsetEntries();
  // An index below zero or past the end of the charset list gives an empty "ComboBox2Text" rather
  // than an out-of-range read.
  const bool inList =
      box.ComboBox2Index >= 0 && static_cast<std::size_t>(box.ComboBox2Index) < entries.size();
  const bool utf8 = box.SavesAsUtf8();
  // Exactly one of the two radio buttons is on, and a tab stop goes only to the one that is on,
  // and only when output tab stops are enabled.
  return {{"RadioButton1", !utf8},
          {"RadioButton2", utf8},
          {"ComboBox2Index", box.ComboBox2Index},
          {"ComboBox2Text", inList ? entries[static_cast<std::size_t>(box.ComboBox2Index)] : ""},
          {"ChBFix", box.ChBFix},
          {"RadioButton1TabStop", box.outputTabStop && !utf8},
          {"RadioButton2TabStop", box.outputTabStop && utf8},
          {"RadioButton1Enabled", box.outputEnabled},
          {"RadioButton2Enabled", box.outputEnabled},
          {"ComboBox2Enabled", box.ComboBox2Enabled},
          {"CharsetApplying", box.CharsetApplying},
          {"FieldsCharset", box.FieldsCharset}};
}

}  // namespace

int RunRead(const std::vector<std::string>& args, const Platform& platform) {
  bool withBody = false;
  bool countBody = false;
  // args[0] is always taken as PATH and flags are read only after it; no arguments at all, or any
  // unknown word after PATH, gives usage.
  bool usage = args.empty();
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--body") {
      withBody = true;
    } else if (args[i] == "--count-body") {
      countBody = true;
    } else {
      usage = true;
    }
  }
  if (usage) {
    std::cerr << "usage: pellimore-inspect read PATH [--body] [--count-body]\n";
    return 2;
  }
  const CodePage& page = platform.codePage;
  ReportCollector prompt(page);
  Workspace workspace;
  workspace.platform = platform;
  workspace.prompt = &prompt;
  GetDescription(workspace, FilePath(args[0]));
  // Opening leaves the body's lost characters uncounted (null) unless asked for here.
  if (countBody && !workspace.source.lostInBody && !workspace.header.CurrentFileName.Empty()) {
    // A failure while counting is logged under "GetBody : " instead of ending the command, so the
    // rest of the report is still printed.
    try {
      CountLostCharactersInBody(workspace, ReloadCurrentBookBytes(workspace.header));
    } catch (const std::exception& error) {
      workspace.AddToLog("GetBody : " + MessageOf(error));
    }
  }
  // Stays null when the body was not counted, which keeps "not counted" apart from a count of
  // zero.
  nlohmann::json lostInBody = nullptr;
  if (workspace.source.lostInBody) lostInBody = *workspace.source.lostInBody;

  nlohmann::json document = {
      {"header", HeaderJson(page, workspace.header)},
      {"series", SeriesJson(page, workspace.header.TI_SequenceRaw)},
      {"encoding", EncodingJson(workspace.header)},
      {"codePage", CodePageJson(workspace.codePage)},
      {"statusPanels",
       {MessageText(page, workspace.statusPanels[0]), MessageText(page, workspace.statusPanels[1]),
        MessageText(page, workspace.statusPanels[2])}},
      {"source",
       {{"notReadWhole", MessageText(page, workspace.source.notReadWhole)},
        {"convertedFrom", workspace.header.SourceConvertedFrom},
        {"lostInHeader", workspace.source.lostInHeader},
        {"lostInBody", lostInBody},
        {"lostExample", workspace.source.lostExample},
        {"readWhole", workspace.source.readWhole},
        {"bytesRead", workspace.source.bytesRead}}},
      {"meDateColour", workspace.meDateColour == DateColour::FromFile ? "$C0DCC0" : "window"},
      {"openFailure",
       workspace.openFailure ? nlohmann::json(LoadFailureText(*workspace.openFailure)) : nullptr},
  };
  // GetBody runs before the log and reports are copied, so any messages it adds appear in the
  // printed document.
  if (withBody) document["body"] = Text(page, GetBody(workspace));
  nlohmann::json log = nlohmann::json::array();
  for (const UserMessage& line : workspace.LogList) log.push_back(MessageText(page, line));
  document["log"] = log;
  document["reports"] = prompt.reports;
  Print(document);
  return 0;
}

}  // namespace pellimore::inspect
