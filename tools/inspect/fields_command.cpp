/*
 * Parses typed header fields from a FIELDS.json and prints them as JSON using the platform's
 * decimal mark and date separator. Each key present in the input is converted from UTF-8 to
 * working-code-page bytes, parsed by its field type, and written back in its canonical or display
 * form; a key that is absent is left out of the output, and a value that does not parse becomes
 * null. The genre field is split into entries and joined again, so its round trip can be compared.
 * The exit code is 0 whenever the file was read.
 */
#include <iostream>

#include "commands.h"
#include "state_json.h"
#include "text/codepage.h"
#include "text/document_version.h"
#include "text/genre_field.h"
#include "text/masked_date.h"
#include "text/platform.h"

namespace pellimore::inspect {

namespace {

// The parsers take working-code-page bytes while JSON holds UTF-8; a value that is not a JSON
// string makes get throw, which main reports with exit code 1.
std::string Working(const CodePage& page, const nlohmann::json& value) {
  return Utf8ToWorking(page, value.get<std::string>());
}

}  // namespace

// fields FIELDS.json: the typed header values as the reader, the writer and the window see them.
// FIELDS holds any of "version", "maskedDate", "dateValue" and "genre" (UTF-8 texts).
int RunFields(const std::vector<std::string>& args, const Platform& platform) {
  const CodePage& page = platform.codePage;
  if (args.size() != 1) {
    std::cerr << "usage: pellimore-inspect fields FIELDS.json\n";
    return 2;
  }
  const nlohmann::json fields = ReadStateFile(args[0]);
  nlohmann::json out = nlohmann::json::object();
  if (fields.contains("version")) {
    const auto version = DocumentVersion::Parse(Working(page, fields["version"]), platform.decimalMark);
    // The grouping separator is chosen against the decimal mark: with ',' as the mark, Display
    // gets (',', ' '); with '.', it gets ('.', ',').
    out["version"] =
        version ? nlohmann::json{{"canonical", version->Canonical()},
                                 {"display", version->Display(platform.decimalMark,
                                                              platform.decimalMark == ',' ? ' ' : ',')}}
                : nlohmann::json(nullptr);
  }
  if (fields.contains("maskedDate")) {
    const auto date = MaskedDate::Parse(Working(page, fields["maskedDate"]), platform.DateSeparator());
    out["maskedDate"] = date ? nlohmann::json{{"iso", date->Iso()}} : nlohmann::json(nullptr);
  }
  if (fields.contains("dateValue")) {
    const auto date = MaskedDate::FromIso(Working(page, fields["dateValue"]));
    out["dateValue"] =
        date ? nlohmann::json{{"display", date->Display(platform.DateSeparator())}} : nlohmann::json(nullptr);
  }
  if (fields.contains("genre")) {
    // Split then joined again, so "rebuilt" shows whether the field survives the round trip
    // unchanged.
    const std::vector<std::string> entries = SplitGenreField(Working(page, fields["genre"]));
    nlohmann::json chosen = nlohmann::json::array();
    for (const std::string& entry : entries) chosen.push_back(Text(page, entry));
    out["genre"] = {{"entries", chosen}, {"rebuilt", Text(page, JoinGenreField(entries))}};
  }
  Print(out);
  return 0;
}

}  // namespace pellimore::inspect
