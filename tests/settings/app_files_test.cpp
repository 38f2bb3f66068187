#include "settings/app_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/test_support.h"

namespace pellimore {
namespace {

using testing::TempFolder;
using testing::WriteFileBytes;

TEST(AppFilesTest, DataFileIsTakenBesideTheExecutableFirstThenFromTheDataFolder) {
  TempFolder temp;
  const AppFolders folders{temp / "bin", temp / "share", temp / "config"};
  std::filesystem::create_directories(folders.executableFolder.Bytes());
  std::filesystem::create_directories(folders.dataFolder.Bytes());

  EXPECT_EQ(DataFilePath(folders, "genres.txt"), folders.executableFolder / "genres.txt");
  WriteFileBytes(folders.dataFolder / "genres.txt", "a\r\n");
  EXPECT_EQ(DataFilePath(folders, "genres.txt"), folders.dataFolder / "genres.txt");
  WriteFileBytes(folders.executableFolder / "genres.txt", "b\r\n");
  EXPECT_EQ(DataFilePath(folders, "genres.txt"), folders.executableFolder / "genres.txt");
}

TEST(AppFilesTest, SettingsFileIsBesideAPortableProgramOnlyAndInTheConfigFolderOtherwise) {
  TempFolder temp;
  AppFolders folders{temp / "bin", temp / "share", temp / "config"};
  std::filesystem::create_directories(folders.executableFolder.Bytes());
  // An installed program: nothing of its own beside it, so never a file in its folder.
  EXPECT_EQ(SettingsFilePath(folders), folders.configFolder / "Pellimore.ini");
  // A build tree or a portable copy: the data beside the program, or a settings file there.
  WriteFileBytes(folders.executableFolder / "FictionBookGenres.txt", "a\r\n");
  EXPECT_EQ(SettingsFilePath(folders), folders.executableFolder / "Pellimore.ini");
  std::filesystem::remove((folders.executableFolder / "FictionBookGenres.txt").Bytes());
  WriteFileBytes(folders.executableFolder / "Pellimore.ini", "");
  EXPECT_EQ(SettingsFilePath(folders), folders.executableFolder / "Pellimore.ini");

  if (::geteuid() != 0) {  // root may write into any folder
    ::chmod(folders.executableFolder.CStr(), 0555);
    EXPECT_EQ(SettingsFilePath(folders), folders.configFolder / "Pellimore.ini");
    ::chmod(folders.executableFolder.CStr(), 0755);
  }
  folders.executableFolder = temp / "missing";
  EXPECT_EQ(SettingsFilePath(folders), folders.configFolder / "Pellimore.ini");
}

}  // namespace
}  // namespace pellimore
