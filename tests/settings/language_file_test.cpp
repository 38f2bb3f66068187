/*
 * Tests the language files that hold the window texts. The shipped English and Russian files must
 * cover the same windows and elements, and empty texts must match. A file's code page is detected
 * from its bytes, the path of the language that is on is chosen from two flags, and each element
 * kind has a rule for where its caption and hint go.
 */
#include "settings/language_file.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace pellimore {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// Reads a shipped file from the folder given by PELLIMORE_DATA_DIR.
IniFile ShippedFile(std::string_view name) {
  return IniFile(ReadFileBytes(std::string(PELLIMORE_DATA_DIR) + "/" + std::string(name)));
}

TEST(LanguageFileTest, EveryEnglishTextHasARussianOne) {
  const IniFile english = ShippedFile(kEnglishLanguageFile);
  const IniFile russian = ShippedFile(kRussianLanguageFile);
  // ASSERT stops the test if the English windows differ, since the loops below walk the English
  // sections.
  ASSERT_EQ(english.Sections(), (std::vector<std::string>{"Form1", "fViewLog"}));
  EXPECT_EQ(russian.Sections(), english.Sections());
  for (const std::string& window : english.Sections()) {
    for (const auto& [element, text] : english.Entries(window)) {
      SCOPED_TRACE(window + "/" + element);
      // No value means the element is missing; an element present but blank gives an empty string,
      // so has_value tests presence.
      const std::optional<std::string> translated = LanguageText(russian, window, element);
      ASSERT_TRUE(translated.has_value());
      // Only the uncaptioned group and the flat button without a hint are empty in both.
      EXPECT_EQ(translated->empty(), text.empty());
      if (text.empty()) {
        EXPECT_TRUE(element == "GroupBox4" || element == "SpeedButton5");
      }
    }
  }
  // Lookups ignore case, as the Russian lookup below asks for form1 and LABEL1.
  EXPECT_EQ(LanguageText(english, "Form1", "Label1"), "Authors:");
  // Windows-1251: "Авторы:".
  EXPECT_EQ(LanguageText(russian, "form1", "LABEL1"), "\xC0\xE2\xF2\xEE\xF0\xFB:");
}

TEST(LanguageFileTest, ReadInTheEncodingItIsInWhateverTheWorkingMode) {
  TempFolder folder;
  const std::string russian = (folder / std::string(kRussianLanguageFile)).Bytes();
  const std::string other = (folder / "Pellimore_de.lng").Bytes();
  const struct {
    std::string path;
    std::string content;
    int working;
    int expected;
  } cases[] = {
      {russian, "[Form1]\r\nLabel1=\xC0\xE2\xF2\xEE\xF0\xFB:\r\n", 65001, 1251},
      {russian, "[Form1]\r\nLabel1=\xC0\xE2\xF2\xEE\xF0\xFB:\r\n", 1253, 1251},
      {russian, "[Form1]\r\nLabel1=Авторы:\r\n", 1251, 65001},
      {other, "[Form1]\r\nLabel1=Łódź\r\n", 1252, 65001},
      {other, "[Form1]\r\nLabel1=Autoren:\r\n", 1253, 1253},
      {other, "[Form1]\r\nLabel1=\xC0\xE2\r\n", 65001, 1251},
  };
  // Bytes that are valid UTF-8 holding non-ASCII text give 65001, pure ASCII gives the working
  // page, and bytes that are not UTF-8 give 1251 whatever the working page, for the Russian file
  // name and for others.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    // Each case overwrites its path, so it sees only its own content.
    WriteFileBytes(c.path, c.content);
    EXPECT_EQ(LanguageFileCodePage(FilePath(c.path), CodePage(c.working)).Number(), c.expected);
  }
}

TEST(LanguageFileTest, TheFileOfTheLanguageThatIsOn) {
  TempFolder temp;
  const AppFolders folders{temp / "bin", temp / "share", temp / "config"};
  std::filesystem::create_directories(folders.dataFolder.Bytes());
  WriteFileBytes(folders.dataFolder / "Pellimore_ru.lng", "[Form1]\r\n");
  // When neither folder holds the file, the path beside the executable is returned, as for the
  // English file here; the Russian file exists only in the data folder and is found there.
  EXPECT_EQ(LanguageFilePath(folders, true, false), folders.executableFolder / "Pellimore_eng.lng");
  EXPECT_EQ(LanguageFilePath(folders, false, true), folders.dataFolder / "Pellimore_ru.lng");
  // With neither language flag set there is no language file.
  EXPECT_TRUE(LanguageFilePath(folders, false, false).Empty());
}

TEST(LanguageFileTest, EachKindTakesItsText) {
  // Only the speed button keeps a hint of its own without a caption to follow. Labels and radio
  // buttons take no hint, and the other kinds listed have their hint follow the caption.
  EXPECT_TRUE(RuleFor(ElementKind::SpeedButton).holdsHint);
  EXPECT_FALSE(RuleFor(ElementKind::SpeedButton).hintFollowsCaption);
  for (ElementKind kind : {ElementKind::Label, ElementKind::RadioButton}) {
    EXPECT_FALSE(RuleFor(kind).holdsHint);
    EXPECT_FALSE(RuleFor(kind).hintFollowsCaption);
  }
  for (ElementKind kind : {ElementKind::CheckBox, ElementKind::ColorButton, ElementKind::Action,
                           ElementKind::TabSheet, ElementKind::MenuItem, ElementKind::GroupBox}) {
    EXPECT_FALSE(RuleFor(kind).holdsHint);
    EXPECT_TRUE(RuleFor(kind).hintFollowsCaption);
  }
  // An empty value is a present, empty text, unlike a missing key.
  const IniFile file("[Form1]\r\nLabel3=\r\n");
  EXPECT_EQ(LanguageText(file, "Form1", "Label3"), "");
  EXPECT_EQ(LanguageText(file, "Form1", "Label4"), std::nullopt);
}

}  // namespace
}  // namespace pellimore
