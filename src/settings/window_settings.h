#pragma once

#include <optional>
#include <string>

#include "reading/header_record.h"
#include "settings/ini_file.h"
#include "settings/window_placement.h"
#include "text/codepage.h"
#include "writing/save_settings.h"

namespace pellimore {

// The controls that start-up loads from the settings file and shut-down stores in it, with the
// state a first start without a settings file gets. Texts are working code-page bytes, paths the
// file system's bytes.
struct WindowSettings {
  FilePath LibPath;  // E_Path
  int tabIndex = 0;  // PageControl2: 0 "Files", 1 "Common list", 2 "Batch list"
  HeaderText fname, lname, mname, nick, email, hpage;  // the "New author" fields
  bool lang = true;                                    // Act_SelLangEn on; false: Act_SelLangRu
  // RadioButton3 / RadioButton4, E_Dir_To_Save, the name template, ChBSubfolders, ChBZip and
  // the zip name. Without a settings file "Save to dir:" is chosen (the window's design state is
  // "Replace source").
  SaveSettings save{SaveMode::SaveToDir, {}, true, NameTemplate::Cyrillic, false, ZipNameFrom::Fb2FileName};
  bool RBCode = true;  // RadioButton1 "ANSI"; false: RadioButton2 "utf-8"
  bool FixCodePage = false;
  bool CommZip = false;         // CHZip
  std::optional<int> CodePage;  // the working code page; none: the locale's
  int AnsiSavePage = 1251;      // "Single-byte page for ANSI saves" of the Unicode mode
  WindowPlacement placement;    // section "window"
  bool operator==(const WindowSettings&) const = default;
};

// The "New author" fields: from the settings into the header record at start-up, and back at exit.
void PutNewAuthor(const WindowSettings& settings, HeaderRecord& header);
void TakeNewAuthor(const HeaderRecord& header, WindowSettings& settings);

// The settings file's entries, read and written from one table of keys, how each is stored and the
// field it holds. An absent or unreadable entry keeps the field's default; workingFolder is the
// save folder's, with a "/" appended. Texts are stored in UTF-8 and converted into workingPage,
// which is the one main/CodePage (ReadCodePageSetting) chooses.
WindowSettings ReadSettings(const IniFile& file, const FilePath& workingFolder, const CodePage& workingPage);
// main/CodePage: a page number, or none when absent or unreadable.
std::optional<int> ReadCodePageSetting(const IniFile& file);
// Writes every entry in the table's order (a file written from nothing holds "main", then
// "docAuth"); other lines of the file stay. Texts are converted from workingPage to UTF-8.
void WriteSettings(IniFile& file, const WindowSettings& settings, const CodePage& workingPage);

// Reads the file at path (a missing file reads as empty) and loads it.
WindowSettings LoadSettingsFile(const FilePath& path, const FilePath& workingFolder,
                                const CodePage& workingPage);
// Stores the settings into the file at path, keeping its other lines. A file there that cannot be
// read is kept as "<path>.bad" first (ReadSettingsFile); the message saying so is returned, empty
// otherwise. Throws std::runtime_error("Unable to write to <path>") when it cannot be written.
UserMessage SaveSettingsFile(const FilePath& path, const WindowSettings& settings,
                             const CodePage& workingPage);

}  // namespace pellimore
