#include "settings/window_settings.h"

#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "settings/app_files.h"
#include "text/code_page_names.h"
#include "text/codepage.h"

namespace pellimore {

namespace {

constexpr const char* kMain = "main";
constexpr const char* kDocAuth = "docAuth";

// A field of WindowSettings, or of its save settings.
template <class T>
struct Field {
  T WindowSettings::*own = nullptr;
  T SaveSettings::*save = nullptr;

  T& In(WindowSettings& settings) const { return own ? settings.*own : settings.save.*save; }
  const T& In(const WindowSettings& settings) const { return own ? settings.*own : settings.save.*save; }
};

template <class T>
Field<T> Own(T WindowSettings::*member) {
  return {member, nullptr};
}
template <class T>
Field<T> Save(T SaveSettings::*member) {
  return {nullptr, member};
}

using AnyField =
    std::variant<Field<HeaderText>, Field<FilePath>, Field<int>, Field<bool>, Field<std::optional<int>>,
                 Field<SaveMode>, Field<NameTemplate>, Field<ZipNameFrom>>;

// How an entry is stored in the file.
enum class Stored {
  Path,        // the file system's bytes as they are
  Text,        // working code-page text, stored in UTF-8 so the file reads the same under any page
  Flag,        // 0 or 1; any other number reads as 1
  Number,      // 0 to the entry's highest value; any other value keeps the default
  PageNumber,  // a number above 0, or no entry at all for none
  SinglePage,  // a Windows single-byte code page; any other number keeps the default
};

// One entry of the settings file. A field's default is the value WindowSettings starts with (the
// save folder's: the working folder).
struct SettingsKey {
  const char* section;
  const char* name;
  Stored stored;
  AnyField field;
  int highest = 0;                  // Number: the highest value read
  bool writtenOnceChanged = false;  // written only once the file has it or it differs from the default
};

// Every entry, in the order shut-down writes them: a file written from nothing holds "main"
// first, then "docAuth".
const SettingsKey kSettingsKeys[] = {
    {kMain, "LibPath", Stored::Path, Own(&WindowSettings::LibPath)},
    {kMain, "tabIndex", Stored::Number, Own(&WindowSettings::tabIndex), 2},
    {kDocAuth, "fname", Stored::Text, Own(&WindowSettings::fname)},
    {kDocAuth, "lname", Stored::Text, Own(&WindowSettings::lname)},
    {kDocAuth, "mname", Stored::Text, Own(&WindowSettings::mname)},
    {kDocAuth, "nick", Stored::Text, Own(&WindowSettings::nick)},
    {kDocAuth, "email", Stored::Text, Own(&WindowSettings::email)},
    {kDocAuth, "hpage", Stored::Text, Own(&WindowSettings::hpage)},
    {kMain, "lang", Stored::Flag, Own(&WindowSettings::lang)},
    {kMain, "fileAct", Stored::Flag, Save(&SaveSettings::mode)},
    {kMain, "SavePath", Stored::Path, Save(&SaveSettings::E_Dir_To_Save)},
    {kMain, "fileName", Stored::Number, Save(&SaveSettings::nameTemplate), 3},
    {kMain, "nameTemplateText", Stored::Text, Save(&SaveSettings::nameTemplateText), 0, true},
    {kMain, "nameTemplateLatin", Stored::Flag, Save(&SaveSettings::nameTemplateLatin), 0, true},
    {kMain, "DoSubfolders", Stored::Flag, Save(&SaveSettings::ChBSubfolders)},
    {kMain, "FixCodePage", Stored::Flag, Own(&WindowSettings::FixCodePage)},
    {kMain, "RBCode", Stored::Flag, Own(&WindowSettings::RBCode)},
    {kMain, "Zip", Stored::Flag, Save(&SaveSettings::ChBZip)},
    {kMain, "CommZip", Stored::Flag, Own(&WindowSettings::CommZip)},
    {kMain, "ZipName", Stored::Number, Save(&SaveSettings::zipName), 1},
    {kMain, "CodePage", Stored::PageNumber, Own(&WindowSettings::CodePage)},
    {kMain, "AnsiSavePage", Stored::SinglePage, Own(&WindowSettings::AnsiSavePage), 0, true},
};

// The numbers the file holds for the fields that are not texts. "fileAct" says whether "Replace
// source" is chosen; the choices are stored as their place in the window's group.
int ToNumber(bool value) { return value ? 1 : 0; }
int ToNumber(int value) { return value; }
int ToNumber(const std::optional<int>& value) { return value.value_or(0); }
int ToNumber(SaveMode value) { return value == SaveMode::ReplaceSource ? 1 : 0; }
int ToNumber(NameTemplate value) { return static_cast<int>(value); }
int ToNumber(ZipNameFrom value) { return static_cast<int>(value); }

void FromNumber(int number, bool& value) { value = number != 0; }
void FromNumber(int number, int& value) { value = number; }
void FromNumber(int number, std::optional<int>& value) {
  value = number > 0 ? std::optional(number) : std::nullopt;
}
void FromNumber(int number, SaveMode& value) {
  value = number != 0 ? SaveMode::ReplaceSource : SaveMode::SaveToDir;
}
void FromNumber(int number, NameTemplate& value) { value = static_cast<NameTemplate>(number); }
void FromNumber(int number, ZipNameFrom& value) { value = static_cast<ZipNameFrom>(number); }

bool IsWindowsSingleBytePage(int number) {
  for (const CodePageName& page : WindowsSingleBytePages()) {
    if (page.number == number) return true;
  }
  return false;
}

void ReadText(const IniFile& file, const SettingsKey& key, const CodePage& workingPage, HeaderText& value) {
  if (!file.HasEntry(key.section, key.name)) return;
  const std::string stored = file.ReadString(key.section, key.name, "");
  value = HeaderText(Utf8ToWorking(workingPage, stored));
}

void ReadPath(const IniFile& file, const SettingsKey& key, FilePath& value) {
  if (file.HasEntry(key.section, key.name)) value = FilePath(file.ReadString(key.section, key.name, ""));
}

template <class T>
void ReadNumber(const IniFile& file, const SettingsKey& key, T& value) {
  int number = 0;
  switch (key.stored) {
    case Stored::Flag:
      number = ToNumber(file.ReadBool(key.section, key.name, ToNumber(value) != 0));
      break;
    case Stored::Number:
      number = file.ReadInteger(key.section, key.name, ToNumber(value));
      if (number < 0 || number > key.highest) return;
      break;
    case Stored::SinglePage:
      number = file.ReadInteger(key.section, key.name, ToNumber(value));
      if (!IsWindowsSingleBytePage(number)) return;
      break;
    default:
      number = file.ReadInteger(key.section, key.name, 0);
      break;
  }
  FromNumber(number, value);
}

void ReadKey(const IniFile& file, const SettingsKey& key, const CodePage& workingPage,
             WindowSettings& settings) {
  std::visit(
      [&](const auto& field) {
        auto& value = field.In(settings);
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, HeaderText>) {
          ReadText(file, key, workingPage, value);
        } else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, FilePath>) {
          ReadPath(file, key, value);
        } else {
          ReadNumber(file, key, value);
        }
      },
      key.field);
}

// A text the working code page cannot hold whole (Cyrillic names under a Greek page) reads as
// "?"s; when it is still what was read, the file keeps the characters it had.
void WriteText(IniFile& file, const SettingsKey& key, const HeaderText& text, const CodePage& workingPage) {
  std::string utf8 = WorkingToUtf8(workingPage, text);
  if (file.HasEntry(key.section, key.name)) {
    std::string stored = file.ReadString(key.section, key.name, "");
    if (stored != utf8 && Utf8ToWorking(workingPage, stored) == text.Bytes()) utf8 = std::move(stored);
  }
  file.WriteString(key.section, key.name, utf8);
}

void WriteNumber(IniFile& file, const SettingsKey& key, int number) {
  if (key.stored == Stored::Flag) {
    file.WriteBool(key.section, key.name, number != 0);
  } else if (key.stored == Stored::PageNumber && number <= 0) {
    file.DeleteEntry(key.section, key.name);
  } else {
    file.WriteInteger(key.section, key.name, number);
  }
}

void WriteKey(IniFile& file, const SettingsKey& key, const WindowSettings& settings,
              const CodePage& workingPage) {
  static const WindowSettings kDefaults;
  std::visit(
      [&](const auto& field) {
        const auto& value = field.In(settings);
        if (key.writtenOnceChanged && !file.HasEntry(key.section, key.name) && value == field.In(kDefaults)) {
          return;
        }
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, HeaderText>) {
          WriteText(file, key, value, workingPage);
        } else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, FilePath>) {
          file.WriteString(key.section, key.name, value.Bytes());
        } else {
          WriteNumber(file, key, ToNumber(value));
        }
      },
      key.field);
}

// The "New author" fields of the settings, each with the record's field it fills.
const std::pair<HeaderText WindowSettings::*, HeaderText HeaderRecord::*> kNewAuthorFields[] = {
    {&WindowSettings::fname, &HeaderRecord::E_DI_FName},
    {&WindowSettings::lname, &HeaderRecord::E_DI_LName},
    {&WindowSettings::mname, &HeaderRecord::E_DI_MName},
    {&WindowSettings::nick, &HeaderRecord::E_DI_NickName},
    {&WindowSettings::email, &HeaderRecord::E_DI_EMail},
    {&WindowSettings::hpage, &HeaderRecord::E_DI_HomePage},
};

const SettingsKey& KeyNamed(std::string_view name) {
  for (const SettingsKey& key : kSettingsKeys) {
    if (key.name == name) return key;
  }
  throw std::logic_error("no settings key " + std::string(name));
}

}  // namespace

void PutNewAuthor(const WindowSettings& settings, HeaderRecord& header) {
  for (const auto& [own, field] : kNewAuthorFields) header.*field = settings.*own;
}

void TakeNewAuthor(const HeaderRecord& header, WindowSettings& settings) {
  for (const auto& [own, field] : kNewAuthorFields) settings.*own = header.*field;
}

WindowSettings ReadSettings(const IniFile& file, const FilePath& workingFolder, const CodePage& workingPage) {
  WindowSettings settings;
  settings.save.E_Dir_To_Save = workingFolder + "/";
  for (const SettingsKey& key : kSettingsKeys) ReadKey(file, key, workingPage, settings);
  settings.placement = ReadWindowPlacement(file);
  return settings;
}

std::optional<int> ReadCodePageSetting(const IniFile& file) {
  WindowSettings settings;
  ReadKey(file, KeyNamed("CodePage"), CodePage(), settings);
  return settings.CodePage;
}

void WriteSettings(IniFile& file, const WindowSettings& settings, const CodePage& workingPage) {
  for (const SettingsKey& key : kSettingsKeys) WriteKey(file, key, settings, workingPage);
  WriteWindowPlacement(file, settings.placement);
}

WindowSettings LoadSettingsFile(const FilePath& path, const FilePath& workingFolder,
                                const CodePage& workingPage) {
  return ReadSettings(ReadIniFile(path), workingFolder, workingPage);
}

UserMessage SaveSettingsFile(const FilePath& path, const WindowSettings& settings,
                             const CodePage& workingPage) {
  SettingsFileRead read = ReadSettingsFile(path);
  if (!read.mayWrite) throw MessageError("Unable to write to " + PathMessage(path));
  WriteSettings(read.file, settings, workingPage);
  WriteIniFile(path, read.file);
  return read.message;
}

}  // namespace pellimore
