/*
 * Tests WindowSettings, the saved state of the main window. ReadSettings turns an IniFile into
 * settings, with first-start defaults and out-of-range values replaced. WriteSettings puts them
 * back in a fixed entry order, keeping unknown entries and sections where they were. Author names
 * are held in the code page passed in and stored as UTF-8, while paths stay as file-system bytes.
 * A name the page could not hold is written back only if it changed, and the file functions load,
 * save, create folders for and set aside an undecodable Pellimore.ini.
 */
#include "settings/window_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "settings/app_files.h"
#include "support/test_support.h"
#include "text/codepage.h"

namespace pellimore {
namespace {

using testing::TempFolder;
using testing::Text;

class WindowSettingsTest : public ::testing::Test {
 protected:
  // The test platform's code page, used to convert the author names on reading and writing.
  const CodePage page = testing::TestPlatform().codePage;
};

TEST_F(WindowSettingsTest, NoFileGivesTheFirstStartState) {
  // An empty IniFile stands for no settings file; the working folder gives the default save folder
  // with a separator added at the end.
  const WindowSettings settings = ReadSettings(IniFile(), FilePath("/home/ann"), page);
  EXPECT_TRUE(settings.LibPath.Empty());
  EXPECT_EQ(settings.tabIndex, 0);
  // The six author fields are joined and must all be empty.
  EXPECT_EQ(
      (settings.fname + settings.lname + settings.mname + settings.nick + settings.email + settings.hpage)
          .Bytes(),
      "");
  EXPECT_TRUE(settings.lang);
  EXPECT_EQ(settings.save.mode, SaveMode::SaveToDir);
  EXPECT_EQ(settings.save.E_Dir_To_Save.Bytes(), "/home/ann/");
  EXPECT_EQ(settings.save.nameTemplate, NameTemplate::Cyrillic);
  EXPECT_TRUE(settings.save.ChBSubfolders);
  EXPECT_TRUE(settings.RBCode);
  EXPECT_FALSE(settings.FixCodePage);
  EXPECT_FALSE(settings.save.ChBZip);
  EXPECT_FALSE(settings.CommZip);
  EXPECT_EQ(settings.save.zipName, ZipNameFrom::Fb2FileName);
  EXPECT_FALSE(settings.CodePage.has_value());
  // The working folder "/" gets a second separator, as a drive root gets a second backslash.
  EXPECT_EQ(ReadSettings(IniFile(), FilePath("/"), page).save.E_Dir_To_Save.Bytes(), "//");
}

TEST_F(WindowSettingsTest, OddValuesKeepTheDesignChoices) {
  struct Case {
    const char* entries;
    void (*check)(const WindowSettings&);
  };
  // A fileName outside the known templates falls back to Cyrillic, and hex forms are read, so 0x2
  // and $1 pick templates. ZipName 5 falls back to the file-name choice. lang takes any nonzero
  // value and keeps the default true for text. tabIndex of 9 or -1 becomes 0 while 2 is kept.
  const Case cases[] = {
      {"fileName=7", [](const WindowSettings& s) { EXPECT_EQ(s.save.nameTemplate, NameTemplate::Cyrillic); }},
      {"fileName=0x2",
       [](const WindowSettings& s) { EXPECT_EQ(s.save.nameTemplate, NameTemplate::NoRename); }},
      {"fileName=$1",
       [](const WindowSettings& s) { EXPECT_EQ(s.save.nameTemplate, NameTemplate::Transliterated); }},
      {"ZipName=5", [](const WindowSettings& s) { EXPECT_EQ(s.save.zipName, ZipNameFrom::Fb2FileName); }},
      {"ZipName=1", [](const WindowSettings& s) { EXPECT_EQ(s.save.zipName, ZipNameFrom::ZipFileName); }},
      {"lang=yes", [](const WindowSettings& s) { EXPECT_TRUE(s.lang); }},
      {"lang=2", [](const WindowSettings& s) { EXPECT_TRUE(s.lang); }},
      {"lang=0", [](const WindowSettings& s) { EXPECT_FALSE(s.lang); }},
      {"tabIndex=9", [](const WindowSettings& s) { EXPECT_EQ(s.tabIndex, 0); }},
      {"tabIndex=-1", [](const WindowSettings& s) { EXPECT_EQ(s.tabIndex, 0); }},
      {"tabIndex=2", [](const WindowSettings& s) { EXPECT_EQ(s.tabIndex, 2); }},
      {"fileAct=1", [](const WindowSettings& s) { EXPECT_EQ(s.save.mode, SaveMode::ReplaceSource); }},
      {"SavePath=", [](const WindowSettings& s) { EXPECT_TRUE(s.save.E_Dir_To_Save.Empty()); }},
      {"CodePage=1253", [](const WindowSettings& s) { EXPECT_EQ(s.CodePage, 1253); }},
      {"CodePage=cyrillic", [](const WindowSettings& s) { EXPECT_FALSE(s.CodePage.has_value()); }},
      {"CodePage=65001", [](const WindowSettings& s) { EXPECT_EQ(s.CodePage, 65001); }},
      {"AnsiSavePage=1250", [](const WindowSettings& s) { EXPECT_EQ(s.AnsiSavePage, 1250); }},
      {"AnsiSavePage=65001", [](const WindowSettings& s) { EXPECT_EQ(s.AnsiSavePage, 1251); }},
      {"AnsiSavePage=932", [](const WindowSettings& s) { EXPECT_EQ(s.AnsiSavePage, 1251); }},
  };
  // An empty SavePath stays empty rather than taking the default. CodePage keeps any number, 65001
  // included, and drops text; AnsiSavePage keeps 1250 but turns 65001 and 932 into 1251. Each row
  // is read as a [main] section with /w as the working folder.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    c.check(ReadSettings(IniFile(std::string("[main]\n") + c.entries + "\n"), FilePath("/w"), page));
  }
}

TEST_F(WindowSettingsTest, AnUnchangedRunWritesWhatWasReadInItsWrittenForm) {
  const IniFile odd(
      "[main]\r\nfileName=7\r\nZipName=5\r\nlang=yes\r\ntabIndex=9\r\nfileAct=0x1\r\nExtra=kept\r\n"
      "[mine]\r\nx=1\r\n");
  IniFile file = odd;
  // Each known value comes back in its written form, so fileName 7 gives 0 and fileAct 0x1 gives
  // 1. Extra and the unknown [mine] section stay in place, missing main entries follow Extra, and
  // docAuth is added at the end.
  WriteSettings(file, ReadSettings(odd, FilePath("/w"), page), page);
  EXPECT_EQ(
      file.Text(),
      "[main]\r\nfileName=0\r\nZipName=0\r\nlang=1\r\ntabIndex=0\r\nfileAct=1\r\nExtra=kept\r\n"
      "LibPath=\r\nSavePath=/w/\r\nDoSubfolders=1\r\nFixCodePage=0\r\nRBCode=1\r\nZip=0\r\nCommZip=0\r\n"
      "[mine]\r\nx=1\r\n"
      "[docAuth]\r\nfname=\r\nlname=\r\nmname=\r\nnick=\r\nemail=\r\nhpage=\r\n");
}

TEST_F(WindowSettingsTest, AFileWrittenFromNothingHoldsMainThenDocAuthInWriteOrder) {
  WindowSettings settings;
  settings.LibPath = FilePath("/книги");                  // a path: the file system's UTF-8 bytes
  settings.lname = Text("\xD2\xEE\xEB\xF1\xF2\xEE\xE9");  // "Толстой" in windows-1251
  settings.save.E_Dir_To_Save = FilePath("/out/");
  settings.CodePage = 1251;
  IniFile file;
  // From an empty file the entries come in write order; AnsiSavePage is left out while it is 1251,
  // and CodePage is written because it is set.
  WriteSettings(file, settings, page);
  EXPECT_EQ(
      file.Text(),
      "[main]\r\nLibPath=/книги\r\ntabIndex=0\r\nlang=1\r\nfileAct=0\r\nSavePath=/out/\r\nfileName=0\r\n"
      "DoSubfolders=1\r\nFixCodePage=0\r\nRBCode=1\r\nZip=0\r\nCommZip=0\r\nZipName=0\r\nCodePage=1251\r\n"
      "[docAuth]\r\nfname=\r\nlname=Толстой\r\nmname=\r\nnick=\r\nemail=\r\nhpage=\r\n");
  // Reading the written text back gives settings equal to those written.
  EXPECT_EQ(ReadSettings(IniFile(file.Text()), FilePath("/w"), page), settings);

  // Back to the locale's page: the entry goes.
  settings.AnsiSavePage = 1257;
  WriteSettings(file, settings, page);
  EXPECT_EQ(file.ReadInteger("main", "AnsiSavePage", 0), 1257) << "written once it differs from 1251";
  // Clearing CodePage removes its entry from the existing file instead of leaving the old value.
  settings.CodePage.reset();
  WriteSettings(file, settings, page);
  EXPECT_FALSE(file.HasEntry("main", "CodePage"));
}

TEST_F(WindowSettingsTest, AFullFileReadAndWrittenFromNothingHasTheSameBytes) {
  // Every entry, none of them at its default, in the order and the form they are written.
  const std::string full =
      "[main]\r\nLibPath=/книги\r\ntabIndex=2\r\nlang=0\r\nfileAct=1\r\nSavePath=/out/\r\nfileName=3\r\n"
      "nameTemplateText={author}/Серии {title}\r\nnameTemplateLatin=1\r\nDoSubfolders=0\r\n"
      "FixCodePage=1\r\nRBCode=0\r\nZip=1\r\nCommZip=1\r\nZipName=1\r\nCodePage=1253\r\n"
      "[docAuth]\r\nfname=Лев\r\nlname=Толстой\r\nmname=Н.\r\nnick=lt\r\nemail=a@b\r\nhpage=http://x\r\n"
      "[window]\r\ngeometry=10,20,800,600\r\nmaximised=1\r\npanes=300,500\r\nbatchRunSize=640,480\r\n"
      "batchRunColumns=100,200,50\r\n";
  const WindowSettings settings = ReadSettings(IniFile(full), FilePath("/w"), page);
  // The full text must give other settings than the defaults, so it was actually taken in.
  EXPECT_NE(settings, ReadSettings(IniFile(), FilePath("/w"), page));
  IniFile written;
  WriteSettings(written, settings, page);
  EXPECT_EQ(written.Text(), full);
  // Writing over the same full text must also leave it byte for byte, so updating in place matches
  // building from nothing.
  IniFile rewritten(full);
  WriteSettings(rewritten, settings, page);
  EXPECT_EQ(rewritten.Text(), full);
}

TEST_F(WindowSettingsTest, NamesThatTheCodePageCannotHoldAreKept) {
  const IniFile cyrillic("[docAuth]\r\nlname=Толстой\r\nfname=Лев\r\n");
  const CodePage greek(1253);
  // The Greek page cannot hold these letters, so each of the seven reads as a question mark.
  WindowSettings settings = ReadSettings(cyrillic, FilePath("/w"), greek);
  EXPECT_EQ(settings.lname, Text("???????"));
  settings.fname = Text("Leo");  // changed in the window: written as it is now
  IniFile file = cyrillic;
  WriteSettings(file, settings, greek);
  // lname was not changed after reading, so the file keeps its original text rather than the
  // question marks.
  EXPECT_EQ(file.ReadString("docAuth", "lname", ""), "Толстой");
  EXPECT_EQ(file.ReadString("docAuth", "fname", ""), "Leo");
}

TEST_F(WindowSettingsTest, SettingsFileRoundTripAndItsFailure) {
  TempFolder temp;
  const FilePath path = temp / "Pellimore.ini";
  // A missing file loads as the defaults of an empty IniFile.
  EXPECT_EQ(LoadSettingsFile(path, FilePath("/w"), page), ReadSettings(IniFile(), FilePath("/w"), page));

  WindowSettings settings;
  settings.nick = Text("maker");
  settings.tabIndex = 1;
  settings.save.nameTemplate = NameTemplate::NoRename;
  settings.CommZip = true;
  SaveSettingsFile(path, settings, page);
  EXPECT_EQ(LoadSettingsFile(path, FilePath("/w"), page), settings);

  // The template choice with a Cyrillic text, and its defaults written back once they were read.
  settings.save.nameTemplate = NameTemplate::Custom;
  settings.save.nameTemplateText = Text("{author}/\xD1\xE5\xF0\xE8\xE8 {series}");  // "Серии" in 1251
  settings.save.nameTemplateLatin = true;
  SaveSettingsFile(path, settings, page);
  EXPECT_EQ(LoadSettingsFile(path, FilePath("/w"), page), settings);
  EXPECT_NE(ReadIniFile(path).Text().find("nameTemplateText={author}/Серии {series}\r\n"), std::string::npos);
  // Going back to default save values apart from the template checks that the earlier Custom text
  // and Latin flag are overwritten and not read back.
  settings.save = SaveSettings{};
  settings.save.nameTemplate = NameTemplate::NoRename;
  SaveSettingsFile(path, settings, page);
  EXPECT_EQ(LoadSettingsFile(path, FilePath("/w"), page), settings);

  // The configuration folder of an installed program may not exist yet.
  const FilePath nested = temp / "config/Pellimore/Pellimore.ini";
  // The missing parent folders are created on saving.
  SaveSettingsFile(nested, settings, page);
  EXPECT_EQ(LoadSettingsFile(nested, FilePath("/w"), page), settings);

  // A folder standing where the file should be cannot be written over, not even by root.
  const std::filesystem::path blocked = temp.Path() / "blocked.ini";
  std::filesystem::create_directories(blocked / "inside");
  // The failure is a std::runtime_error naming the path, and the folder and its content are left
  // in place.
  try {
    SaveSettingsFile(FilePath(blocked.string()), settings, page);
    ADD_FAILURE() << "the write did not fail";
  } catch (const std::runtime_error& failure) {
    EXPECT_EQ(std::string(failure.what()), "Unable to write to " + blocked.string());
  }
  EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
}

TEST_F(WindowSettingsTest, AFileThatCannotBeReadIsKeptAsBadBeforeTheDefaultsAreWritten) {
  TempFolder temp;
  const FilePath path = temp / "Pellimore.ini";
  const std::string unreadable("\xFF\xFE[\0m", 5);  // UTF-16 cut in a character
  testing::WriteFileBytes(path, unreadable);
  // Reading a file that cannot be decoded keeps it as .bad, still allows writing, and says where
  // the file was kept. A second read reports nothing.
  const SettingsFileRead read = ReadSettingsFile(path);
  EXPECT_TRUE(read.mayWrite);
  EXPECT_NE(read.message.Utf8().find("kept as \"" + path.Bytes() + ".bad\""), std::string::npos)
      << read.message.Utf8();
  EXPECT_EQ(testing::ReadFileBytes(path + ".bad"), unreadable);
  EXPECT_TRUE(ReadSettingsFile(path).message.Empty()) << "said once";

  testing::WriteFileBytes(path, unreadable);
  WindowSettings settings;
  settings.nick = Text("maker");
  // Saving over an undecodable file also keeps it as .bad and returns a message, then writes the
  // settings, which load back equal.
  EXPECT_FALSE(SaveSettingsFile(path, settings, page).Empty());
  EXPECT_EQ(testing::ReadFileBytes(path + ".bad"), unreadable);
  EXPECT_EQ(LoadSettingsFile(path, FilePath("/w"), page), settings);
}

TEST_F(WindowSettingsTest, AnInstalledProgramKeepsItsSettingsInTheConfigFolder) {
  TempFolder temp;
  const AppFolders folders{temp / "missing-bin", temp / "share", temp / "config"};
  // With the executable folder missing the config folder is chosen, and it need not exist before
  // saving.
  const FilePath path = SettingsFilePath(folders);
  EXPECT_EQ(path, temp / "config/Pellimore.ini");
  WindowSettings settings;
  settings.email = Text("a@b");
  SaveSettingsFile(path, settings, page);
  EXPECT_EQ(LoadSettingsFile(SettingsFilePath(folders), FilePath("/w"), page).email, Text("a@b"));
}

}  // namespace
}  // namespace pellimore
