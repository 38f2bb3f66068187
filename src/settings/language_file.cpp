/*
 * Ties the language files to the program: picks which file is on, decides the code page its texts
 * are in, and lists the windows and their elements in the order the texts are written and applied.
 * LanguageText reads one text through IniFile, and RuleFor says whether that text is a caption or
 * a hint for an element's kind.
 */
#include "settings/language_file.h"

#include <iterator>

#include "text/byte_scan.h"
#include "text/file_system.h"

namespace pellimore {

namespace {

// The main window's elements in its element order; the annotation and body captions, the
// working code page's group and the batch preview sit where the window holds them.
// clang-format off
constexpr std::string_view kMainWindowElements[] = {
    "SBNewHead", "TabSheet1", "GroupBox1", "Label1", "Label8", "SBSelectGenre", "Label14", "Label2",
    "Label3", "Label4", "Label5", "GroupBox2", "SpeedButton1", "Label12", "Label13", "Label15", "Label16",
    "Label20", "GroupBox4", "RB3", "RB4", "RB5", "TabSheet2", "Label6", "Label9", "Label21", "Label22",
    "Label23", "Label24", "TabSheet8", "Label7", "Label10", "Label11", "Label17", "Label18", "Label19",
    "TabSheet5", "LabelAnnotation", "LabelBody", "SpeedButton3", "TabSheet6", "GroupBox6", "SpeedButton5",
    "RadioButton3", "RadioButton4", "GroupBox7", "RadioButton5", "RadioButton6", "RadioButton7",
    "ChBSubfolders", "GroupBox5", "RadioButton8", "RadioButton9", "GroupBox8", "LabelAnsiPage", "ButPrev", "ButSave",
    "ButNext", "GroupBox3", "RadioButton1", "RadioButton2", "ChBFix", "ChBZip", "TabSheet3", "TabSheet4",
    "SpeedButton2", "SpeedButton4", "CHZip", "TabSheet7", "Act_GoEdit", "Act_Save", "Act_next", "Act_Prev",
    "Act_GetFile", "Act_AddToBatch", "Act_View", "Act_Unvisible", "Act_SelLangEn", "Act_SelLangRu",
    "Act_BeginEdit", "Act_SaveAs", "Act_DelFromBatch", "Act_ClearBatch", "Act_SaveBatchToTxt",
    "Act_OpenBatchFromTxt", "Act_PreviewBatch", "Act_StartBatch", "Act_AddAllToBatch", "File1", "N4", "N6",
    "N5", "N3", "Quit1", "Settings1", "Language1", "Help1", "Help2", "About1", "Unvisible1",
    "CreatePellimoreenlng1", "mmiViewLog",
};
// clang-format on

}  // namespace

FilePath LanguageFilePath(const AppFolders& folders, bool englishOn, bool russianOn) {
  // English wins when both flags are on; with neither, the empty path is returned and nothing is
  // looked up.
  if (englishOn) return DataFilePath(folders, kEnglishLanguageFile);
  if (russianOn) return DataFilePath(folders, kRussianLanguageFile);
  return {};
}

CodePage LanguageFileCodePage(const FilePath& path, const CodePage& working) {
  // A file that cannot be read is taken as empty text, so it never counts as UTF-8 and falls to
  // the later rules.
  const std::string content = ReadWholeFile(path).value_or(std::string());
  // An all-ASCII file is not treated as UTF-8 here, since any single-byte page reads it the same.
  if (FirstNonAscii(content) < content.size() && IsWellFormedUtf8(content)) return CodePage(CodePage::kUtf8);
  // The name test compares the file name exactly, so only a file named as the shipped Russian one
  // is windows-1251 by name.
  if (FileNamePart(path).Bytes() == kRussianLanguageFile || working.IsUnicode()) return CodePage(1251);
  return working;
}

LanguageRule RuleFor(ElementKind kind) {
  switch (kind) {
    case ElementKind::SpeedButton:
      // Flat buttons take the entry as their hint and keep their caption.
      return {true, false};
    case ElementKind::RadioButton:
    case ElementKind::Label:
      return {false, false};
    default:
      // Every kind not listed above, such as check boxes, tab sheets, menu items and actions, gets
      // a caption and then a hint equal to it.
      return {false, true};
  }
}

const std::vector<LanguageWindow>& LanguageWindows() {
  // Built once on first call; the element names are views into the constexpr table, which lives
  // for the whole run.
  static const std::vector<LanguageWindow> windows{
      {"Form1", {std::begin(kMainWindowElements), std::end(kMainWindowElements)}},
      {"fViewLog", {}},
  };
  return windows;
}

std::optional<std::string> LanguageText(const IniFile& file, std::string_view window,
                                        std::string_view element) {
  // HasEntry tells an absent entry from one whose value is empty, which ReadString alone cannot.
  if (!file.HasEntry(window, element)) return std::nullopt;
  return file.ReadString(window, element, "");
}

}  // namespace pellimore
