#include "sources/source_lists.h"

#include <gtest/gtest.h>

#include "sources/file_listing.h"
#include "sources_support.h"

namespace pellimore {
namespace {

Sources FiveCommonEntries() {
  Sources sources;
  sources.page = SourcePage::CommonList;
  sources.common.Replace({"/a", "/b", "/c", "/d", "/e"});
  return sources;
}

TEST(NavigationTest, NextAndPreviousStepWithoutWrapping) {
  Sources sources = FiveCommonEntries();
  EXPECT_EQ(PreviousBook(sources), "");  // nothing selected: nothing to open
  EXPECT_EQ(sources.common.selected, -1);
  EXPECT_EQ(NextBook(sources), "/a");  // from none: the first
  EXPECT_EQ(NextBook(sources), "/b");
  EXPECT_EQ(NextBook(sources), "/c");
  EXPECT_EQ(PreviousBook(sources), "/b");
  sources.common.selected = 4;
  EXPECT_EQ(NextBook(sources), "/e");  // the last reopens
  sources.common.selected = 0;
  EXPECT_EQ(PreviousBook(sources), "/a");  // the first reopens
}

TEST(NavigationTest, EmptyListOpensNothing) {
  Sources sources;
  sources.page = SourcePage::BatchList;
  EXPECT_EQ(NextBook(sources), "");
  EXPECT_EQ(PreviousBook(sources), "");
  EXPECT_EQ(sources.batch.selected, -1);
}

TEST(NavigationTest, EachPageWalksItsOwnSelectionAndFilesJoinTheFolder) {
  Sources sources = FiveCommonEntries();
  sources.files.folder = "/lib";
  sources.files.names.Replace({"x.fb2", "y.fb2"});
  sources.files.names.selected = 0;
  sources.common.selected = 2;
  sources.page = SourcePage::Files;
  EXPECT_EQ(NextBook(sources), "/lib/y.fb2");
  EXPECT_EQ(sources.common.selected, 2);
  sources.page = SourcePage::CommonList;
  EXPECT_EQ(sources.CurrentSourceEntry(), "/c");
  sources.files.folder = "/";
  EXPECT_EQ(sources.CurrentEntry(SourcePage::Files), "/y.fb2");
}

TEST(NavigationTest, ReplacingAListClearsItsSelection) {
  Sources sources = FiveCommonEntries();
  sources.common.selected = 3;
  sources.common.Replace({"/z"});
  EXPECT_EQ(NextBook(sources), "/z");
}

TEST(FileListingTest, MasksMatchCaseInsensitivelyAndStarDotStarTakesEverything) {
  const struct {
    const char* name;
    const char* mask;
    bool matches;
  } cases[] = {
      {"a.fb2", "*.fb2;*.zip", true},   {"A.FB2", "*.fb2;*.zip", true},  {"b.Zip", "*.fb2;*.zip", true},
      {"c.txt", "*.fb2;*.zip", false},  {"book.fb2.zip", "*.zip", true}, {"book.fb2.zip", "*.fb2", false},
      {"fb2", "*.fb2", false},          {"README", "*.*", true},         {"x.fb2", ";;*.fb2;", true},
      {"Book7.FB2", "book?.fb2", true}, {"a.fb2x", "*.fb2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.mask);
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches);
  }
}

TEST(FileListingTest, ListsOrdinaryVisibleFilesSortedWithoutFolders) {
  testing::TempFolder folder;
  for (const char* name : {"b.fb2", "B.fb2.zip", "A.fb2", "c.ZIP", ".hidden.fb2", "note.txt"})
    testing::Put(folder, name);
  std::filesystem::create_directory(folder.Path() / "dir.fb2");
  std::filesystem::create_symlink(folder / "b.fb2", folder / "link.fb2");
  std::filesystem::create_symlink(folder / "gone.fb2", folder / "dangling.fb2");
  EXPECT_EQ(ListFolder(folder.Path().string(), "*.fb2;*.zip").files,
            (std::vector<std::string>{"A.fb2", "b.fb2", "B.fb2.zip", "c.ZIP", "link.fb2"}));
  EXPECT_EQ(ListFolder(folder.Path().string(), "*.zip").files,
            (std::vector<std::string>{"B.fb2.zip", "c.ZIP"}));
  EXPECT_EQ(ListSubFolders(folder.Path().string()), (std::vector<std::string>{"dir.fb2"}));
  EXPECT_TRUE(ListFolder(folder / "missing", "*.*").files.empty());
  const FolderContents both = ListFolder(folder.Path().string(), "*.zip");  // one reading, both lists
  EXPECT_EQ(both.files, (std::vector<std::string>{"B.fb2.zip", "c.ZIP"}));
  EXPECT_EQ(both.subFolders, (std::vector<std::string>{"dir.fb2"}));
}

}  // namespace
}  // namespace pellimore
