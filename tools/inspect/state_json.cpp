/*
 * Maps each STATE.json key to a Setter closure that writes into the workspace's header record, its
 * code-page box, or the SaveSettings. ApplyState looks each key up in a table built once and runs
 * its setter, prefixing any runtime error with the key. Text values arrive in UTF-8 and are
 * converted to the working code page of workspace.platform.codePage, so callers set that page
 * before applying. Radio-button keys only act on true. ReadStateFile reads and parses a file,
 * reporting a parse error with the path.
 */
#include "state_json.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "commands.h"
#include "reading/header_record.h"
#include "reading/series.h"
#include "text/codepage.h"
#include "writing/name_template.h"

namespace pellimore::inspect {

namespace {

using Setter = std::function<void(const nlohmann::json&, Workspace&, SaveSettings&)>;

// Booleans must be real JSON booleans. For example, 1 or "true" throws "expected true or false,
// got 1".
bool Flag(const nlohmann::json& value) {
  if (!value.is_boolean()) throw std::runtime_error("expected true or false, got " + value.dump());
  return value.get<bool>();
}

// Rejects non-strings, then converts the UTF-8 text into the given code page.
std::string Working(const CodePage& page, const nlohmann::json& value) {
  if (!value.is_string()) throw std::runtime_error("expected a string, got " + value.dump());
  return Utf8ToWorking(page, value.get<std::string>());
}

FilePath PathValue(const nlohmann::json& value) {
  if (!value.is_string()) throw std::runtime_error("expected a string, got " + value.dump());
  return FilePath(value.get<std::string>());
}

// A radio button of a group: true selects it; false is accepted only where it changes nothing.
template <typename T>
Setter Radio(T SaveSettings::*member, T selected) {
  // False leaves the member as it is. nlohmann::json keeps object keys sorted, so if both
  // "RadioButton3" and "RadioButton4" are true, "RadioButton4" runs last and mode ends as
  // SaveToDir.
  return [member, selected](const nlohmann::json& v, Workspace&, SaveSettings& s) {
    if (Flag(v)) s.*member = selected;
  };
}

Setter DocAuthorRadio(DocAuthorChoice choice) {
  return [choice](const nlohmann::json& v, Workspace& w, SaveSettings&) {
    // Works like Radio, but writes the header's DocAuthor choice.
    if (Flag(v)) w.header.DocAuthor = choice;
  };
}

// [{"name": "...", "number": "...", "level": 0, "otherAttributes": "..."}, ...] as sequence markup;
// only "name" is required.
HeaderText SeriesValue(const CodePage& page, const nlohmann::json& value) {
  // Every field except "level" must be a string. "level" must be an integer. An unknown key, or
  // "level" of another type, falls to the final branch and throws.
  if (!value.is_array()) throw std::runtime_error("expected an array of series, got " + value.dump());
  std::vector<SeriesEntry> series;
  for (const nlohmann::json& item : value) {
    if (!item.is_object() || !item.contains("name")) throw std::runtime_error("a series needs a \"name\"");
    SeriesEntry entry;
    for (const auto& [key, field] : item.items()) {
      if (key == "name") {
        entry.name = HeaderText(Working(page, field));
      } else if (key == "number") {
        entry.number = HeaderText(Working(page, field));
      } else if (key == "otherAttributes") {
        entry.otherAttributes = HeaderText(Working(page, field));
      } else if (key == "level" && field.is_number_integer()) {
        entry.level = field.get<int>();
      } else {
        throw std::runtime_error("a series has no \"" + key + "\" of that type");
      }
    }
    series.push_back(std::move(entry));
  }
  // The entries are turned into one header text holding their sequence markup. An empty array
  // gives the markup of no series.
  return SeriesMarkup(series);
}

void SelectCodeBox(CodePageBox& box, bool utf8) {
  box.output = utf8 ? OutputEncoding::Utf8 : OutputEncoding::CodePage;
}

std::map<std::string, Setter> ControlSetters() {
  std::map<std::string, Setter> setters = {
      {"DocAuthor",
       [](const nlohmann::json& v, Workspace& w, SaveSettings&) {
         // The choice is compared after conversion to the working page. The three accepted words
         // are plain ASCII.
         const std::string choice = Working(w.platform.codePage, v);
         if (choice == "Add") {
           w.header.DocAuthor = DocAuthorChoice::Add;
         } else if (choice == "Replace") {
           w.header.DocAuthor = DocAuthorChoice::Replace;
         } else if (choice == "Ignore") {
           w.header.DocAuthor = DocAuthorChoice::Ignore;
         } else {
           throw std::runtime_error("DocAuthor is \"Add\", \"Replace\" or \"Ignore\"");
         }
       }},
      {"RB3", DocAuthorRadio(DocAuthorChoice::Add)},
      {"RB4", DocAuthorRadio(DocAuthorChoice::Replace)},
      {"RB5", DocAuthorRadio(DocAuthorChoice::Ignore)},
      {"series", [](const nlohmann::json& v, Workspace& w,
                    SaveSettings&) { w.header.TI_SequenceRaw = SeriesValue(w.platform.codePage, v); }},
      {"SeriesForEveryBook",
       [](const nlohmann::json& v, Workspace& w, SaveSettings&) {
         // Clears the value first, so null leaves no series for every book, and an array replaces
         // any earlier one.
         w.header.SeriesForEveryBook.reset();
         if (!v.is_null()) w.header.SeriesForEveryBook = SeriesValue(w.platform.codePage, v);
       }},
      {"RadioButton1",
       [](const nlohmann::json& v, Workspace& w, SaveSettings&) { SelectCodeBox(w.codePage, !Flag(v)); }},
      {"RadioButton2",
       [](const nlohmann::json& v, Workspace& w, SaveSettings&) { SelectCodeBox(w.codePage, Flag(v)); }},
      {"ComboBox2",
       [](const nlohmann::json& v, Workspace& w, SaveSettings&) {
         // The box is set by entry name and stores its index. For example, the third entry of
         // CharsetEntries gives ComboBox2Index 2. A name that is not found throws.
         const std::string entry = Working(w.platform.codePage, v);
         const auto& entries = CharsetEntries();
         const auto found = std::find(entries.begin(), entries.end(), entry);
         if (found == entries.end()) throw std::runtime_error("ComboBox2 has no entry " + entry);
         w.codePage.ComboBox2Index = static_cast<int>(found - entries.begin());
       }},
      {"ChBFix", [](const nlohmann::json& v, Workspace& w, SaveSettings&) { w.codePage.ChBFix = Flag(v); }},
      {"SourceIsUtf8",
       [](const nlohmann::json& v, Workspace& w, SaveSettings&) { w.header.SourceIsUtf8 = Flag(v); }},
      {"RadioButton3", Radio(&SaveSettings::mode, SaveMode::ReplaceSource)},
      {"RadioButton4", Radio(&SaveSettings::mode, SaveMode::SaveToDir)},
      {"E_Dir_To_Save",
       [](const nlohmann::json& v, Workspace&, SaveSettings& s) { s.E_Dir_To_Save = PathValue(v); }},
      {"ChBSubfolders",
       [](const nlohmann::json& v, Workspace&, SaveSettings& s) { s.ChBSubfolders = Flag(v); }},
      {"RadioButton5", Radio(&SaveSettings::nameTemplate, NameTemplate::Cyrillic)},
      {"RadioButton6", Radio(&SaveSettings::nameTemplate, NameTemplate::Transliterated)},
      {"RadioButton7", Radio(&SaveSettings::nameTemplate, NameTemplate::NoRename)},
      {"RadioButtonTemplate", Radio(&SaveSettings::nameTemplate, NameTemplate::Custom)},
      {"nameTemplateText",
       [](const nlohmann::json& v, Workspace& w, SaveSettings& s) {
         const std::string text = Working(w.platform.codePage, v);
         // A template that NameTemplateProblem objects to is rejected with that problem as the
         // message, and the stored text is left unchanged.
         if (const std::optional<std::string> problem = NameTemplateProblem(text))
           throw std::runtime_error(*problem);
         s.nameTemplateText = HeaderText(text);
       }},
      {"nameTemplateLatin",
       [](const nlohmann::json& v, Workspace&, SaveSettings& s) { s.nameTemplateLatin = Flag(v); }},
      {"ChBZip", [](const nlohmann::json& v, Workspace&, SaveSettings& s) { s.ChBZip = Flag(v); }},
      {"RadioButton8", Radio(&SaveSettings::zipName, ZipNameFrom::Fb2FileName)},
      {"RadioButton9", Radio(&SaveSettings::zipName, ZipNameFrom::ZipFileName)},
  };
  // These are added after the fixed table, so a header field whose name matches an earlier key
  // replaces that key's setter.
  for (const auto& [name, field] : HeaderTextFields()) {
    setters[name] = [field](const nlohmann::json& v, Workspace& w, SaveSettings&) {
      w.header.*field = HeaderText(Working(w.platform.codePage, v));
    };
  }
  // Set after the header text fields, so these two keys take paths, not converted header texts,
  // even if HeaderTextFields also lists them.
  setters["CurrentFileName"] = [](const nlohmann::json& v, Workspace& w, SaveSettings&) {
    w.header.CurrentFileName = PathValue(v);
  };
  setters["CurrentZipName"] = [](const nlohmann::json& v, Workspace& w, SaveSettings&) {
    w.header.CurrentZipName = PathValue(v);
  };
  return setters;
}

}  // namespace

void ApplyState(const nlohmann::json& state, Workspace& workspace, SaveSettings& settings) {
  if (!state.is_object()) throw std::runtime_error("the state is not a JSON object");
  // Built on the first call and reused for every later call.
  static const std::map<std::string, Setter> setters = ControlSetters();
  for (const auto& [key, value] : state.items()) {
    // The answers belong to the prompt and are read by the save command, not here.
    if (key == "answers") continue;
    const auto setter = setters.find(key);
    if (setter == setters.end()) throw std::runtime_error("unknown state key \"" + key + "\"");
    try {
      setter->second(value, workspace, settings);
    } catch (const std::runtime_error& e) {
      // For example, {"ChBZip": 1} ends as "ChBZip: expected true or false, got 1".
      throw std::runtime_error(key + ": " + e.what());
    }
  }
}

nlohmann::json ReadStateFile(const std::string& path) {
  try {
    // Only JSON parse errors are rewrapped with the path. Errors from reading the file pass
    // through as thrown.
    return nlohmann::json::parse(ReadFileNamed(FilePath(path)));
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace pellimore::inspect
