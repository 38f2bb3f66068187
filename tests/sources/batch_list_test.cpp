/*
 * Tests the batch list, the paths to process in one run, and its list file. Adding compares paths
 * byte for byte and skips empty and repeated paths. The add commands take their paths from the
 * page shown, and deleting removes the selected entry. The file form is split on any line break,
 * or on NUL when one is present, written with CR LF, refused when not a regular file or too large,
 * and saved under a .txt name, with a prompt before another file is replaced.
 */
#include "sources/batch_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "sources_support.h"

namespace pellimore {
namespace {

using Entries = std::vector<std::string>;

TEST(BatchListTest, AddComparesExactlySoCaseVariantsAreTwoBooks) {
  SourceList batch;
  EXPECT_TRUE(AddBatchEntry(batch, FilePath("/lib/Book.fb2")));
  EXPECT_TRUE(AddBatchEntry(batch, FilePath("/lib/book.fb2")));
  EXPECT_FALSE(AddBatchEntry(batch, FilePath("/lib/Book.fb2")));
  EXPECT_FALSE(AddBatchEntry(batch, FilePath()));
  EXPECT_EQ(testing::Bytes(batch.entries), (Entries{"/lib/Book.fb2", "/lib/book.fb2"}));
  // Returns the number added, here /x and /y; the second /x, the path already listed and the empty
  // one are skipped.
  EXPECT_EQ(AddBatchEntries(batch, testing::Paths({"/x", "/lib/book.fb2", "/x", "", "/y"})), 2);
  EXPECT_EQ(testing::Bytes(batch.entries), (Entries{"/lib/Book.fb2", "/lib/book.fb2", "/x", "/y"}));
}

TEST(BatchListTest, AddCommandsFollowThePageShown) {
  Sources sources;
  sources.files.folder = FilePath("/lib");
  sources.files.names.Replace(testing::Paths({"a.zip", "b.zip"}));
  EXPECT_FALSE(AddCurrentToBatch(sources));  // no file selected
  // With the first file selected, its folder and name form the path added.
  sources.files.names.selected = 0;
  EXPECT_TRUE(AddCurrentToBatch(sources));
  // Adding all also moves the file selection to the last file.
  EXPECT_EQ(AddAllToBatch(sources), 1);        // a.zip is listed already
  EXPECT_EQ(sources.files.names.selected, 1);  // the last file afterwards
  EXPECT_EQ(testing::Bytes(sources.batch.entries), (Entries{"/lib/a.zip", "/lib/b.zip"}));

  sources.page = SourcePage::CommonList;
  sources.common.Replace(testing::Paths({"/c/1.fb2", "/c/2.fb2"}));
  // On the common list nothing is selected, so adding the current entry fails; adding all leaves
  // the selection at -1.
  EXPECT_FALSE(AddCurrentToBatch(sources));
  EXPECT_EQ(AddAllToBatch(sources), 2);
  EXPECT_EQ(sources.common.selected, -1);

  sources.page = SourcePage::BatchList;
  sources.batch.selected = 0;
  // From the batch page itself both commands add nothing, so the batch keeps its four entries.
  EXPECT_FALSE(AddCurrentToBatch(sources));
  EXPECT_EQ(AddAllToBatch(sources), 0);
  EXPECT_EQ(sources.batch.Count(), 4);
}

TEST(BatchListTest, DeleteRemovesTheSelectionAndClearEmpties) {
  SourceList batch;
  batch.Replace(testing::Paths({"/a", "/b", "/c"}));
  // With no selection nothing is deleted. After the last entry is deleted the selection moves to
  // the new last one, index 1.
  EXPECT_FALSE(DeleteFromBatch(batch));
  batch.selected = 2;
  EXPECT_TRUE(DeleteFromBatch(batch));
  EXPECT_EQ(testing::Bytes(batch.entries), (Entries{"/a", "/b"}));
  EXPECT_EQ(batch.selected, 1);
  ClearBatch(batch);
  EXPECT_TRUE(batch.entries.empty());
}

TEST(BatchListFileTest, ParsesEveryLineBreakKind) {
  const struct {
    const char* name;
    std::string text;
    Entries entries;
  } cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR", "a\rb", {"a", "b"}},
      {"last line without break", "a\r\nb", {"a", "b"}},
      {"empty middle line", "a\r\n\r\nc\r\n", {"a", "", "c"}},
      {"blanks kept", " a \r\n", {" a "}},
      {"empty file", "", {}},
      // A NUL anywhere makes the list NUL-separated; line breaks then belong to the names.
      {"NUL-separated", std::string("/a b.fb2\0/c.fb2\0", 16), {"/a b.fb2", "/c.fb2"}},
      {"NUL with line breaks", std::string("a\r\nb\0c\nd", 9), {"a\r\nb", "c\nd"}},
      {"NUL-separated empty entry", std::string("a\0\0b", 4), {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::Bytes(ParseBatchList(c.text)), c.entries);
  }
  // Writing ends every entry with CR LF and keeps empty entries; an empty list gives empty text.
  EXPECT_EQ(BatchListText(testing::Paths({"a", "", "b"})), "a\r\n\r\nb\r\n");
  EXPECT_EQ(BatchListText({}), "");
  const std::vector<FilePath> withBreak = testing::Paths({"/a\nb.fb2", "/c.fb2"});
  // A name holding a line break would split in CR LF text, so it parses back unchanged only if the
  // text uses NUL separators.
  EXPECT_EQ(ParseBatchList(BatchListText(withBreak)), withBreak);
}

TEST(BatchListFileTest, OnlyARegularFileOfASensibleSizeIsRead) {
  testing::TempFolder folder;
  const FilePath fifo = folder / "list.fifo";
  ASSERT_EQ(mkfifo(fifo.CStr(), 0600), 0);
  const FilePath large = folder / "large.txt";
  testing::WriteFileBytes(large, "/a.fb2\n");
  // One byte over kMaxBatchListSize, made by extending the file rather than writing it.
  std::filesystem::resize_file(large.Bytes(), kMaxBatchListSize + 1);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {fifo.Bytes(), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {large.Bytes(), "at most 128 MiB"},
      {folder.Path().string(), "Is a directory"},
  };
  // Each failure is a std::runtime_error naming the path in double quotes together with its
  // reason.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      ReadBatchListFile(FilePath(c.path));
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + c.path + "\""), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(BatchListFileTest, SaveNamesTheFileTxt) {
  // The extension is replaced by .txt or added, judged on the last path part only, so a dot in a
  // folder name or the leading dot of a hidden name is no extension.
  EXPECT_EQ(BatchListFileName(FilePath("/d/books.lst")).Bytes(), "/d/books.txt");
  EXPECT_EQ(BatchListFileName(FilePath("/d/books")).Bytes(), "/d/books.txt");
  EXPECT_EQ(BatchListFileName(FilePath("/d/books.txt")).Bytes(), "/d/books.txt");
  EXPECT_EQ(BatchListFileName(FilePath("/d.x/books")).Bytes(), "/d.x/books.txt");
  EXPECT_EQ(BatchListFileName(FilePath("/d/.hidden")).Bytes(), "/d/.hidden.txt");
}

TEST(BatchListFileTest, SaveAsksBeforeReplacingAFileTheUserDidNotChoose) {
  testing::TempFolder folder;
  testing::RecordingPrompt prompt;
  SourceList batch;
  batch.Replace(testing::Paths({"/a", "/b"}));
  const FilePath other = testing::Put(folder, "books.txt", "keep me");
  // books.lst is saved as books.txt, which exists and was not chosen, so the prompt is asked and
  // its No leaves the file as it was.
  EXPECT_FALSE(SaveBatchList(batch, folder / "books.lst", prompt));  // the prompt says No
  EXPECT_EQ(testing::ReadFileBytes(other), "keep me");
  EXPECT_TRUE(SaveBatchList(batch, other, prompt));  // chosen itself: no question
  EXPECT_EQ(testing::ReadFileBytes(other), "/a\r\n/b\r\n");

  SourceList loaded;
  loaded.Replace(testing::Paths({"old"}));
  // Opening replaces the old entries with the file's lines.
  OpenBatchList(loaded, other);
  EXPECT_EQ(loaded.entries, batch.entries);
}

TEST(BatchListFileTest, UnreadableOrUnwritableFilesFailWithTheirName) {
  testing::TempFolder folder;
  SourceList batch;
  batch.Replace(testing::Paths({"/keep"}));
  // A failed open throws and leaves the current list as it was.
  EXPECT_THROW(OpenBatchList(batch, folder / "missing.txt"), std::runtime_error);
  EXPECT_THROW(OpenBatchList(batch, FilePath(folder.Path().string())), std::runtime_error);
  EXPECT_EQ(testing::Bytes(batch.entries), (Entries{"/keep"}));
  try {
    // The error text names the file.
    WriteBatchListFile(folder / "no/such/folder/list.txt", batch.entries);
    FAIL() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("list.txt"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace pellimore
