#include "settings/language_file.h"

namespace pellimore {

std::filesystem::path LanguageFilePath(const AppFolders& folders, bool englishOn, bool russianOn) {
  if (englishOn) return DataFilePath(folders, kEnglishLanguageFile);
  if (russianOn) return DataFilePath(folders, kRussianLanguageFile);
  return {};
}

CodePage LanguageFileCodePage(const std::filesystem::path& path, const CodePage& working) {
  return path.filename() == kRussianLanguageFile ? CodePage(1251) : working;
}

LanguageRule RuleFor(ElementKind kind) {
  switch (kind) {
    case ElementKind::SpeedButton:
      return {true, false};
    case ElementKind::RadioButton:
    case ElementKind::Label:
      return {false, false};
    default:
      return {false, true};
  }
}

std::optional<std::string> LanguageText(const IniFile& file, std::string_view window, std::string_view element) {
  if (!file.HasEntry(window, element)) return std::nullopt;
  return file.ReadString(window, element, "");
}

}  // namespace pellimore
