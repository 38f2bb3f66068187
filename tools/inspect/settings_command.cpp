/*
 * Implements the "settings" command: loads a settings file into WindowSettings and prints every
 * control's value as JSON keyed by control name. With a state file it applies the state first,
 * writes the file back, and reports the controls again. ApplySettingsState handles the keys that
 * exist only in window settings itself and forwards the rest to ApplyState. For that it uses a
 * scratch Workspace whose header and code-page box are seeded from the settings and copied back
 * afterwards. The code page is passed by reference throughout, so a "ComboBox3" in the state
 * changes both how texts are converted and how the file is written.
 */
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "commands.h"
#include "settings/window_settings.h"
#include "state_json.h"
#include "text/codepage.h"

namespace pellimore::inspect {

namespace {

// Paired radio buttons are both derived from one field. For example, lang true gives
// "Act_SelLangEn": true and "Act_SelLangRu": false, and RBCode false gives "RadioButton1": false
// and "RadioButton2": true. "ComboBox3" reports the page passed in, not settings.CodePage.
nlohmann::json ControlsJson(const WindowSettings& s, const CodePage& page) {
  const SaveSettings& save = s.save;
  return {
      {"E_Path", PathText(page, s.LibPath)},
      {"PageControl2", s.tabIndex},
      {"E_DI_FName", Text(page, s.fname)},
      {"E_DI_LName", Text(page, s.lname)},
      {"E_DI_MName", Text(page, s.mname)},
      {"E_DI_NickName", Text(page, s.nick)},
      {"E_DI_EMail", Text(page, s.email)},
      {"E_DI_HomePage", Text(page, s.hpage)},
      {"Act_SelLangEn", s.lang},
      {"Act_SelLangRu", !s.lang},
      {"RadioButton3", save.mode == SaveMode::ReplaceSource},
      {"RadioButton4", save.mode == SaveMode::SaveToDir},
      {"E_Dir_To_Save", PathText(page, save.E_Dir_To_Save)},
      {"RadioButton5", save.nameTemplate == NameTemplate::Cyrillic},
      {"RadioButton6", save.nameTemplate == NameTemplate::Transliterated},
      {"RadioButton7", save.nameTemplate == NameTemplate::NoRename},
      {"RadioButtonTemplate", save.nameTemplate == NameTemplate::Custom},
      {"nameTemplateText", Text(page, save.nameTemplateText)},
      {"nameTemplateLatin", save.nameTemplateLatin},
      {"ChBSubfolders", save.ChBSubfolders},
      {"RadioButton1", s.RBCode},
      {"RadioButton2", !s.RBCode},
      {"ChBFix", s.FixCodePage},
      {"ChBZip", save.ChBZip},
      {"CHZip", s.CommZip},
      {"RadioButton8", save.zipName == ZipNameFrom::Fb2FileName},
      {"RadioButton9", save.zipName == ZipNameFrom::ZipFileName},
      {"ComboBox3", page.Number()},
      {"ComboBoxAnsiPage", s.AnsiSavePage},
      {"window",
       {{"geometry", s.placement.mainGeometry},
        {"maximised", s.placement.mainMaximised},
        {"panes", s.placement.paneWidths},
        {"batchRunSize", s.placement.batchRunSize},
        {"batchRunColumns", s.placement.batchRunColumns}}},
  };
}

// "window": the places of the windows as shut-down stores them; lists of numbers.
void ApplyPlacementState(const nlohmann::json& state, WindowPlacement& placement) {
  // Each list key replaces its whole list. Any key other than "maximised" and the four list keys
  // is rejected.
  if (!state.is_object()) throw std::runtime_error("window: expected an object");
  for (const auto& [key, value] : state.items()) {
    if (key == "maximised") {
      if (!value.is_boolean()) throw std::runtime_error("window/maximised: expected true or false");
      placement.mainMaximised = value.get<bool>();
      continue;
    }
    std::vector<int>* list = key == "geometry"          ? &placement.mainGeometry
                             : key == "panes"           ? &placement.paneWidths
                             : key == "batchRunSize"    ? &placement.batchRunSize
                             : key == "batchRunColumns" ? &placement.batchRunColumns
                                                        : nullptr;
    if (!list) throw std::runtime_error("window/" + key + ": not a window setting");
    if (!value.is_array()) throw std::runtime_error("window/" + key + ": expected a list of numbers");
    *list = value.get<std::vector<int>>();
  }
}

// The key goes into the message here because errors from this file are not prefixed the way
// ApplyState prefixes its own.
bool Flag(const std::string& key, const nlohmann::json& value) {
  if (!value.is_boolean()) throw std::runtime_error(key + ": expected true or false, got " + value.dump());
  return value.get<bool>();
}

// The controls of the settings that the header state does not know; the rest goes to ApplyState.
// A "ComboBox3" in the state changes page.
void ApplySettingsState(const nlohmann::json& state, WindowSettings& settings, CodePage& page) {
  // The workspace exists only to carry the header record and code-page box through ApplyState. It
  // never opens a book.
  if (!state.is_object()) throw std::runtime_error("the state is not a JSON object");
  Workspace workspace;
  HeaderRecord& header = workspace.header;
  // Seeds the header from the settings so that header-field keys in the state edit these values.
  // TakeNewAuthor below carries them back into the settings.
  PutNewAuthor(settings, header);
  workspace.codePage.output = settings.RBCode ? OutputEncoding::CodePage : OutputEncoding::Utf8;
  workspace.codePage.ChBFix = settings.FixCodePage;

  nlohmann::json rest = nlohmann::json::object();
  for (const auto& [key, value] : state.items()) {
    if (key == "E_Path") {
      if (!value.is_string()) throw std::runtime_error("E_Path: expected a string");
      settings.LibPath = FilePath(value.get<std::string>());
    } else if (key == "PageControl2") {
      // Only the three tab indices 0, 1 and 2 are accepted.
      if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 2)
        throw std::runtime_error("PageControl2: expected 0, 1 or 2");
      settings.tabIndex = value.get<int>();
    } else if (key == "Act_SelLangEn") {
      settings.lang = Flag(key, value);
    } else if (key == "Act_SelLangRu") {
      settings.lang = !Flag(key, value);
    } else if (key == "CHZip") {
      settings.CommZip = Flag(key, value);
    } else if (key == "window") {
      ApplyPlacementState(value, settings.placement);
    } else if (key == "ComboBoxAnsiPage") {
      // The && short-circuits, so get<int> runs only on an integer. For example, 1251 is checked
      // as "windows-1251" and must name an encoding CodePage knows.
      if (!value.is_number_integer() || !CodePage::OfEncoding("windows-" + std::to_string(value.get<int>())))
        throw std::runtime_error("ComboBoxAnsiPage: expected a Windows single-byte code page number");
      settings.AnsiSavePage = value.get<int>();
    } else if (key == "ComboBox3") {
      if (!value.is_number_integer()) throw std::runtime_error("ComboBox3: expected a code page number");
      // Keys left for ApplyState are only applied after this loop, so the new page converts all
      // their texts, wherever "ComboBox3" falls among the keys.
      page = CodePage(value.get<int>());
      settings.CodePage = page.Number();
    } else {
      rest[key] = value;
    }
  }
  // ApplyState converts texts with the workspace's platform code page, so it must hold the chosen
  // page before the call.
  workspace.platform.codePage = page;
  ApplyState(rest, workspace, settings.save);
  TakeNewAuthor(header, settings);
  settings.RBCode = !workspace.codePage.SavesAsUtf8();
  settings.FixCodePage = workspace.codePage.ChBFix;
}

}  // namespace

// settings FILE [STATE.json]: the controls after loading FILE; with a state, the controls after
// applying it, and FILE written as shut-down would write it.
int RunSettings(const std::vector<std::string>& args, const Platform& platform) {
  if (args.empty() || args.size() > 2) {
    std::cerr << "usage: pellimore-inspect settings FILE [STATE.json]\n";
    return 2;
  }
  const FilePath path(args[0]);
  const IniFileRead read = ReadIniFileReporting(path);
  CodePage page = platform.codePage;
  // A code page stored in the file replaces the platform's page before ReadSettings, so the file's
  // texts are decoded with it.
  if (const auto chosen = ReadCodePageSetting(read.file)) page = CodePage(*chosen);
  WindowSettings settings = ReadSettings(read.file, FilePath(std::filesystem::current_path().string()), page);
  if (args.size() == 1) {
    nlohmann::json report = ControlsJson(settings, page);
    // A problem reading the file is reported, but the command still exits 0 with the controls as
    // read.
    if (!read.problem.Empty()) report["unreadable"] = MessageText(page, read.problem);
    Print(report);
    return 0;
  }
  ApplySettingsState(ReadStateFile(args[1]), settings, page);
  // SaveSettingsFile returns an empty message when it has nothing to report. Otherwise the message
  // is added to the JSON.
  const UserMessage message = SaveSettingsFile(path, settings, page);
  nlohmann::json report = ControlsJson(settings, page);
  report["written"] = PathText(page, path);
  if (!message.Empty()) report["message"] = MessageText(page, message);
  Print(report);
  return 0;
}

}  // namespace pellimore::inspect
