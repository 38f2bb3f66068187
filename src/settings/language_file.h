#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/app_files.h"
#include "settings/ini_file.h"
#include "text/codepage.h"

namespace pellimore {

// Language files: INI text in the working code page, one section per window named after the
// window, holding the window's title under the window's own name and one text per element under
// the element's name.

constexpr std::string_view kEnglishLanguageFile = "Pellimore_eng.lng";
constexpr std::string_view kRussianLanguageFile = "Pellimore_ru.lng";

// The file of the language that is on: English when englishOn, else Russian when russianOn,
// else the empty path. Found as a data file (beside the executable, then the installed data).
FilePath LanguageFilePath(const AppFolders& folders, bool englishOn, bool russianOn);

// The code page a language file's texts are in, whatever the working mode: a file of well-formed
// UTF-8 holding non-ASCII characters is UTF-8; the shipped Russian file is windows-1251; other files
// (the English one, the generator's) are in the working code page, or in windows-1251 when that
// is the Unicode mode and the file is not UTF-8.
CodePage LanguageFileCodePage(const FilePath& path, const CodePage& working);

// The kinds of element whose texts a language file holds; other kinds take no part.
enum class ElementKind {
  CheckBox,
  ColorButton,
  Action,
  TabSheet,
  MenuItem,
  GroupBox,
  RadioButton,
  Label,
  SpeedButton
};

// What a language entry means for an element of a kind.
struct LanguageRule {
  bool holdsHint;           // the entry is the element's hint (flat buttons), else its caption
  bool hintFollowsCaption;  // after the caption changes, the hint becomes the caption
};
LanguageRule RuleFor(ElementKind kind);

// A window whose texts a language file holds, with its elements in the window's element order:
// the order in which the generator writes them and in which they are applied.
struct LanguageWindow {
  std::string_view name;
  std::vector<std::string_view> elements;
};
// The main window Form1, then the hidden log window fViewLog (its title only).
const std::vector<LanguageWindow>& LanguageWindows();

// The text the file holds for an element of a window, or none when the file does not name it.
std::optional<std::string> LanguageText(const IniFile& file, std::string_view window,
                                        std::string_view element);

}  // namespace pellimore
