#include "settings/window_settings.h"

#include <stdexcept>

#include "settings/app_files.h"
#include "text/code_page_names.h"
#include "text/codepage.h"

namespace pellimore {

namespace {

constexpr const char* kMain = "main";
constexpr const char* kDocAuth = "docAuth";

// Texts are stored in UTF-8, so the file reads the same whatever the working code page.
std::string ReadText(const IniFile& file, const char* section, const char* name,
                     const CodePage& workingPage) {
  return Utf8ToWorking(workingPage, file.ReadString(section, name, ""));
}

// A text the working code page cannot hold whole (Cyrillic names under a Greek page) reads as
// "?"s; when it is still what was read, the file keeps the characters it had.
void WriteText(IniFile& file, const char* section, const char* name, const std::string& text,
               const CodePage& workingPage) {
  std::string utf8 = WorkingToUtf8(workingPage, text);
  if (file.HasEntry(section, name)) {
    std::string stored = file.ReadString(section, name, "");
    if (stored != utf8 && Utf8ToWorking(workingPage, stored) == text) utf8 = std::move(stored);
  }
  file.WriteString(section, name, utf8);
}

bool IsWindowsSingleBytePage(int number) {
  for (const CodePageName& page : WindowsSingleBytePages()) {
    if (page.number == number) return true;
  }
  return false;
}

}  // namespace

void PutNewAuthor(const WindowSettings& settings, HeaderRecord& header) {
  header.E_DI_FName = settings.fname;
  header.E_DI_LName = settings.lname;
  header.E_DI_MName = settings.mname;
  header.E_DI_NickName = settings.nick;
  header.E_DI_EMail = settings.email;
  header.E_DI_HomePage = settings.hpage;
}

void TakeNewAuthor(const HeaderRecord& header, WindowSettings& settings) {
  settings.fname = header.E_DI_FName;
  settings.lname = header.E_DI_LName;
  settings.mname = header.E_DI_MName;
  settings.nick = header.E_DI_NickName;
  settings.email = header.E_DI_EMail;
  settings.hpage = header.E_DI_HomePage;
}

WindowSettings ReadSettings(const IniFile& file, const std::string& workingFolder,
                            const CodePage& workingPage) {
  WindowSettings settings;
  settings.LibPath = file.ReadString(kMain, "LibPath", "");
  const int tab = file.ReadInteger(kMain, "tabIndex", 0);
  if (tab >= 0 && tab <= 2) settings.tabIndex = tab;
  settings.fname = ReadText(file, kDocAuth, "fname", workingPage);
  settings.lname = ReadText(file, kDocAuth, "lname", workingPage);
  settings.mname = ReadText(file, kDocAuth, "mname", workingPage);
  settings.nick = ReadText(file, kDocAuth, "nick", workingPage);
  settings.email = ReadText(file, kDocAuth, "email", workingPage);
  settings.hpage = ReadText(file, kDocAuth, "hpage", workingPage);
  settings.lang = file.ReadBool(kMain, "lang", true);

  SaveSettings& save = settings.save;
  save.mode = file.ReadBool(kMain, "fileAct", false) ? SaveMode::ReplaceSource : SaveMode::SaveToDir;
  save.E_Dir_To_Save = file.ReadString(kMain, "SavePath", workingFolder + "/");
  switch (file.ReadInteger(kMain, "fileName", 0)) {
    case 0:
      save.nameTemplate = NameTemplate::Cyrillic;
      break;
    case 1:
      save.nameTemplate = NameTemplate::Transliterated;
      break;
    case 2:
      save.nameTemplate = NameTemplate::NoRename;
      break;
    case 3:
      save.nameTemplate = NameTemplate::Custom;
      break;
    default:  // the design choice stays
      break;
  }
  if (file.HasEntry(kMain, "nameTemplateText"))
    save.nameTemplateText = ReadText(file, kMain, "nameTemplateText", workingPage);
  save.nameTemplateLatin = file.ReadBool(kMain, "nameTemplateLatin", false);
  save.ChBSubfolders = file.ReadBool(kMain, "DoSubfolders", true);
  settings.RBCode = file.ReadBool(kMain, "RBCode", true);
  settings.FixCodePage = file.ReadBool(kMain, "FixCodePage", false);
  save.ChBZip = file.ReadBool(kMain, "Zip", false);
  settings.CommZip = file.ReadBool(kMain, "CommZip", false);
  const int zipName = file.ReadInteger(kMain, "ZipName", 0);
  if (zipName == 0) save.zipName = ZipNameFrom::Fb2FileName;
  if (zipName == 1) save.zipName = ZipNameFrom::ZipFileName;
  settings.CodePage = ReadCodePageSetting(file);
  const int ansiPage = file.ReadInteger(kMain, "AnsiSavePage", 0);
  if (IsWindowsSingleBytePage(ansiPage)) settings.AnsiSavePage = ansiPage;
  settings.placement = ReadWindowPlacement(file);
  return settings;
}

std::optional<int> ReadCodePageSetting(const IniFile& file) {
  const int page = file.ReadInteger(kMain, "CodePage", 0);
  if (page <= 0) return std::nullopt;
  return page;
}

void WriteSettings(IniFile& file, const WindowSettings& settings, const CodePage& workingPage) {
  const SaveSettings& save = settings.save;
  file.WriteString(kMain, "LibPath", settings.LibPath);
  file.WriteInteger(kMain, "tabIndex", settings.tabIndex);
  WriteText(file, kDocAuth, "fname", settings.fname, workingPage);
  WriteText(file, kDocAuth, "lname", settings.lname, workingPage);
  WriteText(file, kDocAuth, "mname", settings.mname, workingPage);
  WriteText(file, kDocAuth, "nick", settings.nick, workingPage);
  WriteText(file, kDocAuth, "email", settings.email, workingPage);
  WriteText(file, kDocAuth, "hpage", settings.hpage, workingPage);
  file.WriteBool(kMain, "lang", settings.lang);
  file.WriteBool(kMain, "fileAct", save.mode == SaveMode::ReplaceSource);
  file.WriteString(kMain, "SavePath", save.E_Dir_To_Save);
  file.WriteInteger(kMain, "fileName", static_cast<int>(save.nameTemplate));
  // The template entries appear once they differ from the defaults, so a file of a user who never
  // touched them stays as it was.
  const SaveSettings defaults;
  if (file.HasEntry(kMain, "nameTemplateText") || save.nameTemplateText != defaults.nameTemplateText)
    WriteText(file, kMain, "nameTemplateText", save.nameTemplateText, workingPage);
  if (file.HasEntry(kMain, "nameTemplateLatin") || save.nameTemplateLatin != defaults.nameTemplateLatin)
    file.WriteBool(kMain, "nameTemplateLatin", save.nameTemplateLatin);
  file.WriteBool(kMain, "DoSubfolders", save.ChBSubfolders);
  file.WriteBool(kMain, "FixCodePage", settings.FixCodePage);
  file.WriteBool(kMain, "RBCode", settings.RBCode);
  file.WriteBool(kMain, "Zip", save.ChBZip);
  file.WriteBool(kMain, "CommZip", settings.CommZip);
  file.WriteInteger(kMain, "ZipName", save.zipName == ZipNameFrom::ZipFileName ? 1 : 0);
  if (settings.CodePage) {
    file.WriteInteger(kMain, "CodePage", *settings.CodePage);
  } else {
    file.DeleteEntry(kMain, "CodePage");
  }
  if (file.HasEntry(kMain, "AnsiSavePage") || settings.AnsiSavePage != WindowSettings().AnsiSavePage)
    file.WriteInteger(kMain, "AnsiSavePage", settings.AnsiSavePage);
  WriteWindowPlacement(file, settings.placement);
}

WindowSettings LoadSettingsFile(const std::string& path, const std::string& workingFolder,
                                const CodePage& workingPage) {
  return ReadSettings(ReadIniFile(path), workingFolder, workingPage);
}

std::string SaveSettingsFile(const std::string& path, const WindowSettings& settings,
                             const CodePage& workingPage) {
  SettingsFileRead read = ReadSettingsFile(path);
  if (!read.mayWrite) throw std::runtime_error("Unable to write to " + path);
  WriteSettings(read.file, settings, workingPage);
  WriteIniFile(path, read.file);
  return read.message;
}

}  // namespace pellimore
