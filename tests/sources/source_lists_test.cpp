/*
 * Checks how NextBook and PreviousBook move the selection of whichever list the page field shows,
 * and what path each call hands back. It also checks how MatchesMask, ListFolder and
 * ListSubFolders filter and sort a folder's entries. The navigation tests build a Sources value in
 * memory. The listing tests build a real temporary folder with files, a subfolder and symbolic
 * links.
 */
#include "sources/source_lists.h"

#include <gtest/gtest.h>

#include "sources/file_listing.h"
#include "sources_support.h"

namespace pellimore {
namespace {

// Five paths on the common-list page with nothing selected yet, which the first test sees as
// selected == -1.
Sources FiveCommonEntries() {
  Sources sources;
  sources.page = SourcePage::CommonList;
  sources.common.Replace(testing::Paths({"/a", "/b", "/c", "/d", "/e"}));
  return sources;
}

// Stepping clamps at both ends instead of wrapping. With selected at 4 of five entries, NextBook
// stays on index 4 and opens "/e" again, and at 0 PreviousBook stays and opens "/a". From -1,
// NextBook picks index 0, but PreviousBook leaves the selection at -1.
TEST(NavigationTest, NextAndPreviousStepWithoutWrapping) {
  Sources sources = FiveCommonEntries();
  EXPECT_EQ(PreviousBook(sources).Bytes(), "");  // nothing selected: nothing to open
  EXPECT_EQ(sources.common.selected, -1);
  EXPECT_EQ(NextBook(sources).Bytes(), "/a");  // from none: the first
  EXPECT_EQ(NextBook(sources).Bytes(), "/b");
  EXPECT_EQ(NextBook(sources).Bytes(), "/c");
  EXPECT_EQ(PreviousBook(sources).Bytes(), "/b");
  sources.common.selected = 4;
  EXPECT_EQ(NextBook(sources).Bytes(), "/e");  // the last reopens
  sources.common.selected = 0;
  EXPECT_EQ(PreviousBook(sources).Bytes(), "/a");  // the first reopens
}

// A default Sources has empty lists, so on any page both directions give an empty path and keep
// selected at -1.
TEST(NavigationTest, EmptyListOpensNothing) {
  Sources sources;
  sources.page = SourcePage::BatchList;
  EXPECT_EQ(NextBook(sources).Bytes(), "");
  EXPECT_EQ(PreviousBook(sources).Bytes(), "");
  EXPECT_EQ(sources.batch.selected, -1);
}

// Only the shown page's list moves: on Files, selection 0 steps to 1, giving "y.fb2" joined onto
// the folder, while the common list stays at 2. A root folder "/" joins to "/y.fb2" without a
// doubled slash.
TEST(NavigationTest, EachPageWalksItsOwnSelectionAndFilesJoinTheFolder) {
  Sources sources = FiveCommonEntries();
  sources.files.folder = FilePath("/lib");
  sources.files.names.Replace(testing::Paths({"x.fb2", "y.fb2"}));
  sources.files.names.selected = 0;
  sources.common.selected = 2;
  sources.page = SourcePage::Files;
  EXPECT_EQ(NextBook(sources).Bytes(), "/lib/y.fb2");
  EXPECT_EQ(sources.common.selected, 2);
  sources.page = SourcePage::CommonList;
  EXPECT_EQ(sources.CurrentSourceEntry().Bytes(), "/c");
  sources.files.folder = FilePath("/");
  EXPECT_EQ(sources.CurrentEntry(SourcePage::Files).Bytes(), "/y.fb2");
}

// Replace resets the selection, so NextBook starts at the new list's first entry instead of
// stepping from index 3, which is past its one entry.
TEST(NavigationTest, ReplacingAListClearsItsSelection) {
  Sources sources = FiveCommonEntries();
  sources.common.selected = 3;
  sources.common.Replace(testing::Paths({"/z"}));
  EXPECT_EQ(NextBook(sources).Bytes(), "/z");
}

// The cases show that a mask splits at semicolons, with empty pieces doing no harm, and that "?"
// stands for one character. The dot of "*.fb2" must be there, so "fb2" and "a.fb2x" fail. Only the
// final extension counts for "book.fb2.zip".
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

// The expected lists leave out the dot-named file, the text file, the directory even though it is
// named "dir.fb2", and the dangling link. The link to a real file is kept. Names sort without
// regard to case, and a missing folder lists nothing.
TEST(FileListingTest, ListsOrdinaryVisibleFilesSortedWithoutFolders) {
  testing::TempFolder folder;
  for (const char* name : {"b.fb2", "B.fb2.zip", "A.fb2", "c.ZIP", ".hidden.fb2", "note.txt"})
    testing::Put(folder, name);
  std::filesystem::create_directory(folder.Path() / "dir.fb2");
  std::filesystem::create_symlink((folder / "b.fb2").Bytes(), (folder / "link.fb2").Bytes());
  std::filesystem::create_symlink((folder / "gone.fb2").Bytes(), (folder / "dangling.fb2").Bytes());
  const FilePath path(folder.Path().string());
  EXPECT_EQ(testing::Bytes(ListFolder(path, "*.fb2;*.zip").files),
            (std::vector<std::string>{"A.fb2", "b.fb2", "B.fb2.zip", "c.ZIP", "link.fb2"}));
  EXPECT_EQ(testing::Bytes(ListFolder(path, "*.zip").files),
            (std::vector<std::string>{"B.fb2.zip", "c.ZIP"}));
  EXPECT_EQ(testing::Bytes(ListSubFolders(path)), (std::vector<std::string>{"dir.fb2"}));
  EXPECT_TRUE(ListFolder(folder / "missing", "*.*").files.empty());
  // One ListFolder call fills both the matching files and the subfolders; the mask does not filter
  // the subfolders.
  const FolderContents both = ListFolder(path, "*.zip");  // one reading, both lists
  EXPECT_EQ(testing::Bytes(both.files), (std::vector<std::string>{"B.fb2.zip", "c.ZIP"}));
  EXPECT_EQ(testing::Bytes(both.subFolders), (std::vector<std::string>{"dir.fb2"}));
}

}  // namespace
}  // namespace pellimore
