/*
 * Tests of the save pipeline. Each test opens a book into a Workspace with GetDescription, adjusts
 * SaveSettings, and calls SaveBook, SaveBookAs or SaveOpenBook. It then checks the bytes on disk,
 * the SaveResult, the prompt's recorded messages and questions, and the text of status panel 2.
 * The SavePipelineTest fixture gives each test its own temporary folder and a recording prompt
 * wired into the workspace; ZippedSourceTest opens its book from inside a two-entry archive.
 * Failure injectors make one write step fail, to show that the old file survives and no stray file
 * is left. Concern answers passed to SaveOpenBook stand in for the questions a batch run does not
 * ask.
 */
#include "writing/save_pipeline.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "reading/book_loading.h"
#include "reading/description_reader.h"
#include "support/test_support.h"
#include "text/codepage.h"
#include "writing/description_writer.h"
#include "writing/file_replace.h"
#include "writing_support.h"
#include "zip_support.h"

namespace pellimore {
namespace {

using testing::FolderEntries;
using testing::ReadFileBytes;
using testing::ReadZip;
using testing::ZipEntries;

// The trailing slash lets fixture names be appended directly.
const std::string kData = std::string(PELLIMORE_TEST_DATA_DIR) + "/writing/";

std::string Fixture(const std::string& name) { return ReadFileBytes(kData + name); }

// The source from its first body tag to its end.
std::string BodyOf(const std::string& document) { return document.substr(document.find("<body")); }

// The saved document after its description.
std::string SavedBody(const std::string& document) {
  // The saved description ends with this CRLF-terminated tag, so everything after it is the saved
  // body. Tests compare it with BodyOf the source to show the body was carried over unchanged.
  const std::string end = "</description>\r\n";
  return document.substr(document.find(end) + end.size());
}

class SavePipelineTest : public ::testing::Test {
 protected:
  // The prompt must be set before any GetDescription or save, because their messages and questions
  // go to it. It lives as long as the fixture.
  SavePipelineTest() { workspace.prompt = &prompt; }

  // Copies a fixture into the temporary folder and opens it.
  FilePath OpenCopy(const std::string& fixture, const std::string& name) {
    // copy_file with default options fails if the target exists, so each test uses a name only
    // once.
    const FilePath path = temp / name;
    std::filesystem::copy_file(kData + fixture, path.Bytes());
    GetDescription(workspace, path);
    return path;
  }
  void SelectUtf8(bool utf8) {
    // Switches the output encoding the save writes in: UTF-8, or the working code page.
    workspace.codePage.output = utf8 ? OutputEncoding::Utf8 : OutputEncoding::CodePage;
  }

  testing::TempFolder temp;
  testing::RecordingPrompt prompt;
  Workspace workspace = pellimore::testing::TestWorkspace();
  SaveSettings settings;
};

// SaveSettings defaults to ReplaceSource, so the target and the written file are the source
// itself.
TEST_F(SavePipelineTest, SavesOverAPlainSource) {
  const FilePath path = OpenCopy("plain_cp1251.fb2", "X.fb2");
  // The spaces around the title are expected to be trimmed in the saved book-title.
  workspace.header.E_TI_BookTitle = testing::Text("  New title ");
  settings.E_Dir_To_Save = temp.Slashed();

  const SaveResult result = SaveBook(workspace, settings);
  EXPECT_EQ(result.targetPath, path);
  EXPECT_EQ(result.writtenPath, path);
  const std::string saved = ReadFileBytes(path);
  // A fresh workspace given only the same header should build exactly the description that was
  // saved, so the saved head depends on the header alone.
  Workspace again = pellimore::testing::TestWorkspace();
  again.prompt = &prompt;
  again.header = workspace.header;
  EXPECT_EQ(saved.substr(0, saved.find("<body")), BuildDescription(again));
  EXPECT_NE(saved.find("   <book-title>New title</book-title>\r\n"), std::string::npos);
  // The expected program-used line keeps the source's value with Pellimore added after it.
  EXPECT_NE(
      saved.find("<author><nickname>maker</nickname></author>\r\n   <program-used>Some Tool, Pellimore<"),
      std::string::npos);
  EXPECT_EQ(SavedBody(saved), BodyOf(Fixture("plain_cp1251.fb2")));
  // Only the book remains, so no temporary or backup file is left behind.
  EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{"X.fb2"});
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(SavePipelineTest, PrefixesDeclaredOnTheSourceRootStayBound) {
  const FilePath path = temp / "ns.fb2";
  testing::WriteFileBytes(
      path,
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
      "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
      "xmlns:l=\"http://www.w3.org/1999/xlink\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\r\n"
      "<description><title-info><book-title>T</book-title><coverpage>"
      "<image l:href=\"#c.jpg\"/></coverpage></title-info></description>\r\n"
      "<body><p><a l:href=\"#n1\">1</a></p></body>\r\n</FictionBook>\r\n");
  GetDescription(workspace, path);
  // Only the extra prefix l is kept raw; the default namespace and xlink are not part of it.
  EXPECT_EQ(workspace.header.RootNamespacesRaw.Bytes(), " xmlns:l=\"http://www.w3.org/1999/xlink\"");

  SaveBookAs(workspace, settings, path);
  const std::string saved = ReadFileBytes(path);
  // The saved root writes xlink, then the default namespace, then the kept raw declarations, so
  // the body's l:href stays bound to a declared prefix.
  EXPECT_NE(saved.find("<FictionBook xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                       "xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
                       "xmlns:l=\"http://www.w3.org/1999/xlink\">\r\n"),
            std::string::npos);
  EXPECT_NE(saved.find("<a l:href=\"#n1\">"), std::string::npos);
}

// With Zip on and the default zip naming, the archive is named after the book (X.fb2.zip) and the
// plain source is not touched.
TEST_F(SavePipelineTest, ZipFromFb2NameLeavesThePlainSource) {
  const FilePath path = OpenCopy("plain_cp1251.fb2", "X.fb2");
  settings.E_Dir_To_Save = temp.Slashed();
  settings.ChBZip = true;

  const SaveResult result = SaveBook(workspace, settings);
  EXPECT_EQ(result.writtenPath, path + ".zip");
  EXPECT_EQ(ReadFileBytes(path), Fixture("plain_cp1251.fb2"));
  const ZipEntries entries = ReadZip(path + ".zip");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].first, "X.fb2");
  EXPECT_EQ(SavedBody(entries[0].second), BodyOf(Fixture("plain_cp1251.fb2")));
  EXPECT_EQ(FolderEntries(temp.Path()), (std::vector<std::string>{"X.fb2", "X.fb2.zip"}));
}

// The archive holds an entry that is not a book ahead of Book.fb2, and opening it selects the
// book. original keeps the archive's bytes so tests can show it was not rewritten.
class ZippedSourceTest : public SavePipelineTest {
 protected:
  ZippedSourceTest() {
    archive = temp / "Arc.zip";
    testing::WriteZip(archive, {{"readme.txt", "not a book"}, {"Book.fb2", Fixture("plain_cp1251.fb2")}});
    original = ReadFileBytes(archive);
    GetDescription(workspace, archive);
    settings.E_Dir_To_Save = temp.Slashed();
  }
  FilePath archive;
  std::string original;
};

// Naming the zip after the source archive in ReplaceSource mode rebuilds that archive holding only
// the saved book; readme.txt is dropped.
TEST_F(ZippedSourceTest, ZipFromZipNameRebuildsTheSourceArchive) {
  ASSERT_EQ(workspace.header.CurrentFileName, temp / "Book.fb2");
  settings.ChBZip = true;
  settings.zipName = ZipNameFrom::ZipFileName;

  const SaveResult result = SaveBook(workspace, settings);
  EXPECT_EQ(result.writtenPath, archive);
  const ZipEntries entries = ReadZip(archive);
  ASSERT_EQ(entries.size(), 1u) << "the other entries of the old archive are gone";
  EXPECT_EQ(entries[0].first, "Book.fb2");
  EXPECT_EQ(SavedBody(entries[0].second), BodyOf(Fixture("plain_cp1251.fb2")));
  EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{"Arc.zip"});
}

// Named after the book, the zip is written beside the archive, and the archive keeps its exact
// bytes.
TEST_F(ZippedSourceTest, ZipFromFb2NameWritesBesideTheArchive) {
  settings.ChBZip = true;
  const SaveResult result = SaveBook(workspace, settings);
  EXPECT_EQ(result.writtenPath, temp / "Book.fb2.zip");
  EXPECT_EQ(ReadFileBytes(archive), original);
  EXPECT_EQ(ReadZip(temp / "Book.fb2.zip").at(0).first, "Book.fb2");
}

// Without Zip, a book from an archive cannot replace its source, so a plain file is written beside
// the archive.
TEST_F(ZippedSourceTest, WithoutZipAPlainBookIsWrittenBesideTheArchive) {
  ASSERT_EQ(settings.mode, SaveMode::ReplaceSource);
  const SaveResult result = SaveBook(workspace, settings);
  EXPECT_EQ(result.writtenPath, temp / "Book.fb2");
  EXPECT_EQ(ReadFileBytes(archive), original);
  // The second copy is no surprise: the status bar says the archive was kept.
  EXPECT_EQ(workspace.statusPanels[2].Utf8(), "Saved to " + (temp / "Book.fb2").Bytes() + "; the archive " +
                                                  archive.Bytes() + " was left as it was");
  EXPECT_EQ(SavedBody(ReadFileBytes(temp / "Book.fb2")), BodyOf(Fixture("plain_cp1251.fb2")));
}

// A zip named after the source archive but in another folder is a new archive there, and the
// source archive is left as it was.
TEST_F(ZippedSourceTest, ZipFromZipNameInAnotherFolderLeavesTheSourceArchive) {
  std::filesystem::create_directories(temp.Path() / "lib");
  settings.mode = SaveMode::SaveToDir;
  settings.ChBSubfolders = false;
  settings.nameTemplate = NameTemplate::NoRename;
  settings.E_Dir_To_Save = temp / "lib/";
  settings.ChBZip = true;
  settings.zipName = ZipNameFrom::ZipFileName;
  EXPECT_EQ(SaveBook(workspace, settings).writtenPath, temp / "lib/Arc.zip");
  EXPECT_EQ(ReadFileBytes(archive), original);
  EXPECT_EQ(ReadZip(temp / "lib/Arc.zip").at(0).first, "Book.fb2");
}

// The fixture's save folder is the archive's own folder. A zip named after the archive there would
// be the source itself, so the save writes nothing and shows one message; unlike ReplaceSource,
// SaveToDir never rebuilds it.
TEST_F(ZippedSourceTest, ZipFromZipNameIntoTheSourceFolderNeverRebuildsTheSourceArchive) {
  settings.mode = SaveMode::SaveToDir;
  settings.ChBSubfolders = false;
  settings.nameTemplate = NameTemplate::Cyrillic;
  settings.ChBZip = true;
  settings.zipName = ZipNameFrom::ZipFileName;
  EXPECT_TRUE(SaveBook(workspace, settings).writtenPath.Empty());
  EXPECT_EQ(ReadFileBytes(archive), original) << "its other entries stay";
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].find("is the source itself"), std::string::npos);
}

// The archive disappears after opening. The save throws SaveAbandoned with one message, and
// nothing at all is written to the folder.
TEST_F(ZippedSourceTest, VanishedArchiveWritesNothing) {
  std::filesystem::remove(archive.Bytes());
  settings.ChBZip = true;
  settings.zipName = ZipNameFrom::ZipFileName;
  EXPECT_THROW(SaveBook(workspace, settings), SaveAbandoned);
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"Cannot read the source \"" + archive.Bytes() +
                                                      "\". The book was not saved."});
  EXPECT_TRUE(FolderEntries(temp.Path()).empty());
}

// A typed path is used as is, even without an extension. With Zip on, ".zip" is appended to it and
// the entry gets the ".fb2" extension.
TEST_F(SavePipelineTest, SaveAsUsesThePathAsTyped) {
  OpenCopy("plain_cp1251.fb2", "X.fb2");
  const FilePath typed = temp / "copy";
  EXPECT_EQ(SaveBookAs(workspace, settings, typed).writtenPath, typed);
  EXPECT_EQ(SavedBody(ReadFileBytes(typed)), BodyOf(Fixture("plain_cp1251.fb2")));

  settings.ChBZip = true;
  EXPECT_EQ(SaveBookAs(workspace, settings, typed).writtenPath, typed + ".zip");
  EXPECT_EQ(ReadZip(typed + ".zip").at(0).first, "copy.fb2");
  settings.ChBZip = false;
  // ZipEntryName swaps any extension for ".fb2".
  EXPECT_EQ(ZipEntryName(temp / "Title.txt").Bytes(), "Title.fb2");

  // An empty path, as from a cancelled dialog, writes nothing.
  EXPECT_TRUE(SaveBookAs(workspace, settings, FilePath()).writtenPath.Empty()) << "a cancelled dialog";
  EXPECT_EQ(FolderEntries(temp.Path()), (std::vector<std::string>{"X.fb2", "copy", "copy.zip"}));
  EXPECT_TRUE(prompt.folderRequests.empty()) << "Save As uses no save folder";
}

TEST_F(SavePipelineTest, ZipEntryNamesAreStoredAsUtf8AndReadBack) {
  OpenCopy("plain_cp1251.fb2", "X.fb2");
  settings.ChBZip = true;
  // The Cyrillic name checks that the entry name survives a round trip as UTF-8.
  const FilePath typed = temp / "Книга";
  EXPECT_EQ(SaveBookAs(workspace, settings, typed).writtenPath, typed + ".zip");
  EXPECT_EQ(ReadZip(typed + ".zip").at(0).first, "Книга.fb2");
  GetDescription(workspace, typed + ".zip");
  // After reopening, the book's name is the entry's name in the archive's folder.
  EXPECT_EQ(workspace.header.CurrentFileName, typed + ".fb2");
}

TEST_F(SavePipelineTest, Utf8OutputFromASingleByteSource) {
  const FilePath path = OpenCopy("plain_cp1251.fb2", "X.fb2");
  settings.E_Dir_To_Save = temp.Slashed();
  SelectUtf8(true);
  SaveBook(workspace, settings);
  const std::string saved = ReadFileBytes(path);
  // rfind from position 0 tests that the file starts with the declaration, so no byte order mark
  // may come before it.
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n", 0), 0u) << "no byte order mark";
  EXPECT_NE(saved.find("<book-title>Война и мир</book-title>"), std::string::npos);
  // The body is converted from the test code page to UTF-8 as a whole.
  EXPECT_EQ(SavedBody(saved), WorkingToUtf8(testing::TestCodePage(), BodyOf(Fixture("plain_cp1251.fb2"))));
}

TEST_F(SavePipelineTest, Utf8BookSavedAsUtf8KeepsItsBodyBytesAndGainsCrLf) {
  const FilePath path = OpenCopy("lf_utf8.fb2", "u.fb2");
  // Opening a UTF-8 book selects UTF-8 output.
  ASSERT_TRUE(workspace.codePage.SavesAsUtf8()) << "the reader selects utf-8 for a UTF-8 book";
  settings.E_Dir_To_Save = temp.Slashed();
  prompt.yesAnswer = true;
  SaveBook(workspace, settings);
  // Only one é is lost: the one in the description, which passes through code page 1251. The body
  // keeps its own é, ï, Chinese characters and emoji as UTF-8 bytes.
  EXPECT_EQ(prompt.questions,
            std::vector<std::string>{"1 character that code page 1251 lacks will be written as "
                                     "\"?\" (the first: U+00E9). Save all the same?"})
      << "only the description passes through the code page";
  const std::string saved = ReadFileBytes(path);
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n", 0), 0u);
  // Ampersands in header text are escaped when the description is written.
  EXPECT_NE(saved.find("   <book-title>Tom &amp; Jerry</book-title>\r\n"), std::string::npos);
  EXPECT_NE(saved.find("<p>Caf? au lait</p>"), std::string::npos)
      << "the header passes through code page 1251";
  EXPECT_NE(saved.find("   <src-url>http://example.org/?a=1&amp;b=2</src-url>\r\n"), std::string::npos);
  // Apart from LF becoming CRLF, the body's bytes are kept, including the character reference.
  EXPECT_EQ(SavedBody(saved),
            "<body>\r\n<section><p>Café, naïve, Ёж, 中文, emoji 😀, &#160;done</p>\r\n"
            "<image l:href=\"#pic\"/>\r\n</section>\r\n</body>\r\n</FictionBook>\r\n");
  // The first line end must be a CRLF; the loop then checks each later LF, since its search starts
  // at index 1.
  EXPECT_EQ(saved.find('\n'), saved.find("\r\n") + 1);
  std::size_t lf = 0;
  while ((lf = saved.find('\n', lf + 1)) != std::string::npos) ASSERT_EQ(saved[lf - 1], '\r') << lf;
}

// Saved in code page 1251, the body's é, ï, two Chinese characters and emoji plus the
// description's é make six lost characters.
TEST_F(SavePipelineTest, Utf8BookSavedAsAnsiIsDecoded) {
  const FilePath path = OpenCopy("lf_utf8.fb2", "u.fb2");
  settings.E_Dir_To_Save = temp.Slashed();
  SelectUtf8(false);
  const std::string source = ReadFileBytes(path);
  // The prompt answers No by default, so the save is declined and reported in the result and the
  // status panel.
  EXPECT_EQ(SaveBook(workspace, settings).notSaved, "6 characters would be written as \"?\"");
  EXPECT_EQ(ReadFileBytes(path), source) << "the user said No";
  EXPECT_EQ(workspace.statusPanels[2].Utf8(), "Not saved: 6 characters would be written as \"?\"");
  prompt.yesAnswer = true;
  SaveBook(workspace, settings);
  EXPECT_EQ(workspace.statusPanels[2].Utf8(), "Saved to " + path.Bytes());
  const std::string saved = ReadFileBytes(path);
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n", 0), 0u);
  // Ёж exists in 1251 and survives, while each lost character becomes one "?".
  EXPECT_NE(SavedBody(saved).find(Utf8ToWorking(testing::TestCodePage(), "Ёж, ??, emoji ?")),
            std::string::npos);
}

// After a UTF-8 save the description already holds "?" for its é, so only the body's five lost
// characters are counted when code page output is chosen.
TEST_F(SavePipelineTest, TheBodysLostCharactersAreCountedWhenASaveWouldWriteThemInTheCodePage) {
  const FilePath path = OpenCopy("lf_utf8.fb2", "u.fb2");
  settings.E_Dir_To_Save = temp.Slashed();
  EXPECT_FALSE(workspace.source.lostInBody) << "opening leaves the body alone";
  prompt.yesAnswer = true;
  SaveBook(workspace, settings);
  EXPECT_FALSE(workspace.source.lostInBody) << "a UTF-8 save keeps the body's bytes and never counts them";

  // The body saved in UTF-8 still holds the characters 1251 lacks; the description no longer does.
  prompt.questions.clear();
  prompt.yesAnswer = false;
  SelectUtf8(false);
  EXPECT_EQ(FindSaveConcerns(workspace).lostCharacters, 5u);
  EXPECT_EQ(SaveBook(workspace, settings).notSaved, "5 characters would be written as \"?\"");
  EXPECT_EQ(prompt.questions, std::vector<std::string>{"5 characters that code page 1251 lacks will be "
                                                       "written as \"?\" (the first: U+00E9). Save all "
                                                       "the same?"});

  // A batch run's answer skips without a question, as before the count.
  prompt.questions.clear();
  ConcernAnswers skip;
  skip.lostCharacters = ConcernAnswer::Skip;
  // Passing Skip for lost characters declines the save without asking; a non-empty notSaved is the
  // refusal.
  EXPECT_NE(SaveOpenBook(workspace, settings, SaveTarget::Naming(), skip).notSaved, "");
  EXPECT_TRUE(prompt.questions.empty());
}

TEST_F(SavePipelineTest, SourceWithoutBodyIsSavedWithTheHeaderAndTheRootEndTag) {
  const FilePath path = OpenCopy("no_body.fb2", "n.fb2");
  settings.E_Dir_To_Save = temp.Slashed();
  SaveBook(workspace, settings);
  const std::string saved = ReadFileBytes(path);
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n", 0), 0u);
  EXPECT_NE(saved.find("   <book-title>Only a header</book-title>\r\n"), std::string::npos);
  // With no body, the description is followed only by the root's end tag.
  EXPECT_EQ(SavedBody(saved), "</FictionBook>\r\n") << "the header alone, and the root's end tag";
}

TEST_F(SavePipelineTest, NoBookOpenWritesNothingAndSaysSo) {
  // Both modes are tried, and each with SaveBook and SaveBookAs. Four calls but only two messages
  // are expected, and no folder is asked for even in SaveToDir with subfolders.
  for (SaveMode mode : {SaveMode::ReplaceSource, SaveMode::SaveToDir}) {
    settings.mode = mode;
    settings.ChBSubfolders = mode == SaveMode::SaveToDir;
    EXPECT_TRUE(SaveBook(workspace, settings).writtenPath.Empty());
    EXPECT_TRUE(SaveBookAs(workspace, settings, temp / "x.fb2").writtenPath.Empty());
  }
  EXPECT_TRUE(FolderEntries(temp.Path()).empty());
  EXPECT_EQ(prompt.messages, (std::vector<std::string>{"No book is open", "No book is open"}));
  EXPECT_EQ(workspace.statusPanels[2].Utf8(), "No book is open: nothing was saved");
  EXPECT_TRUE(prompt.folderRequests.empty());
}

TEST_F(SavePipelineTest, FailedWriteKeepsTheOldBook) {
  const FilePath path = OpenCopy("plain_cp1251.fb2", "X.fb2");
  // The yes answer lets the zip pass replace the existing archive, so the failure comes from the
  // write itself.
  prompt.yesAnswer = true;  // "X.fb2.zip" already exists. Replace it?
  settings.E_Dir_To_Save = temp.Slashed();
  for (bool zip : {false, true}) {
    SCOPED_TRACE(zip);
    settings.ChBZip = zip;
    const FilePath written = zip ? path + ".zip" : path;
    if (zip) testing::WriteFileBytes(written, "old archive");
    // Every pass must throw; the old plain book or old archive keeps its bytes, and no temporary
    // file remains, as the final folder listing checks.
    ScopedWriteFailure failure(100);
    try {
      SaveBook(workspace, settings);
      FAIL() << "the save should fail";
    } catch (const std::runtime_error& e) {
      // Only the prefix of the message is fixed; the reason after it may vary.
      EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"" + written.Bytes() + "\". ", 0), 0u)
          << e.what();
    }
    EXPECT_EQ(ReadFileBytes(written), zip ? "old archive" : Fixture("plain_cp1251.fb2"));
  }
  EXPECT_EQ(FolderEntries(temp.Path()), (std::vector<std::string>{"X.fb2", "X.fb2.zip"}));
}

TEST_F(SavePipelineTest, UnwritableTargetReportsCannotCreateFile) {
  OpenCopy("plain_cp1251.fb2", "X.fb2");
  const FilePath target = temp / "no-such-folder/X.fb2";
  // The inner catch checks the full message, including the system's text for a missing folder, and
  // rethrows so that EXPECT_THROW also checks the type.
  EXPECT_THROW(
      {
        try {
          SaveBookAs(workspace, settings, target);
        } catch (const std::runtime_error& e) {
          EXPECT_EQ(std::string(e.what()),
                    "Cannot create file \"" + target.Bytes() + "\". No such file or directory");
          throw;
        }
      },
      std::runtime_error);
}

// The source is removed after opening, before a save into another folder. The save throws
// SaveAbandoned, names the source in quotes in one message, and creates nothing in lib.
TEST_F(SavePipelineTest, VanishedSourceWritesNothing) {
  const FilePath path = OpenCopy("plain_cp1251.fb2", "X.fb2");
  settings.mode = SaveMode::SaveToDir;
  settings.ChBSubfolders = false;
  settings.E_Dir_To_Save = temp / "lib/";
  std::filesystem::create_directories((temp / "lib").Bytes());
  std::filesystem::remove(path.Bytes());

  EXPECT_THROW(SaveBook(workspace, settings), SaveAbandoned);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].find("\"" + path.Bytes() + "\""), std::string::npos) << prompt.messages[0];
  EXPECT_TRUE(FolderEntries((temp / "lib").Bytes()).empty());
  EXPECT_TRUE(FolderEntries(temp.Path()) == std::vector<std::string>{"lib"});
}

// Each LF, lone CR and CRLF becomes CRLF, a final line end is added unless the text is empty, and
// a NUL ends the text. For example, "a\r\r\nb" gives two line ends, and "a\nb\0c\nd" keeps only
// "a\r\nb\r\n".
TEST(CrLfText, NormalisesEveryLineEnd) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"a", "a\r\n"},
      {"a\nb\rc\r\nd\n", "a\r\nb\r\nc\r\nd\r\n"},
      {"\n\r\n\r", "\r\n\r\n\r\n"},
      {"a\r\r\nb", "a\r\n\r\nb\r\n"},
      {std::string("a\nb\0c\nd", 7), "a\r\nb\r\n"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(CrLfText(text), expected);
}

}  // namespace
}  // namespace pellimore

namespace pellimore {
namespace {

TEST_F(SavePipelineTest, EveryWriteStepThatFailsKeepsTheOldBookPlainAndZipped) {
  const FilePath path = OpenCopy("plain_cp1251.fb2", "X.fb2");
  prompt.yesAnswer = true;  // "X.fb2.zip" already exists. Replace it?
  settings.E_Dir_To_Save = temp.Slashed();
  for (bool zip : {false, true}) {
    settings.ChBZip = zip;
    const FilePath written = zip ? path + ".zip" : path;
    if (zip) testing::WriteFileBytes(written, "old archive");
    // Each write step fails in turn for both the plain and the zipped target. Each time the old
    // bytes survive and the status panel starts with the same "Cannot create file" text.
    for (WriteStep step : {WriteStep::Write, WriteStep::Fsync, WriteStep::Close, WriteStep::Rename}) {
      SCOPED_TRACE(std::to_string(zip) + " step " + std::to_string(static_cast<int>(step)));
      ScopedStepFailure failure(step);
      EXPECT_THROW(SaveBook(workspace, settings), std::runtime_error);
      EXPECT_EQ(ReadFileBytes(written), zip ? "old archive" : Fixture("plain_cp1251.fb2"));
      EXPECT_EQ(workspace.statusPanels[2].Utf8().rfind("Cannot create file \"" + written.Bytes() + "\". ", 0),
                0u)
          << workspace.statusPanels[2].Utf8();
    }
  }
  EXPECT_EQ(FolderEntries(temp.Path()), (std::vector<std::string>{"X.fb2", "X.fb2.zip"}));
  // The loop ends with Zip still on, so a save without an injected failure writes the archive and
  // reports it.
  SaveBook(workspace, settings);
  EXPECT_EQ(workspace.statusPanels[2].Utf8(), "Saved to " + path.Bytes() + ".zip");
}

TEST_F(SavePipelineTest, ASourceChangedOnDiskIsSavedOnlyWhenTheUserSaysSo) {
  const FilePath path = OpenCopy("plain_cp1251.fb2", "X.fb2");
  settings.E_Dir_To_Save = temp.Slashed();
  const std::string changed = Fixture("plain_cp1251.fb2") + "<!-- changed -->\n";
  testing::WriteFileBytes(path, changed);
  // Appending to the file after opening is detected as a change on disk.
  EXPECT_TRUE(FindSaveConcerns(workspace).sourceChanged);

  // The default No declines the save: nothing is written and the status says so.
  const SaveResult declined = SaveBook(workspace, settings);
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_NE(prompt.questions[0].find("changed on disk since it was opened"), std::string::npos);
  EXPECT_TRUE(declined.writtenPath.Empty());
  EXPECT_EQ(ReadFileBytes(path), changed);
  EXPECT_NE(workspace.statusPanels[2].Utf8().find("Not saved"), std::string::npos);

  prompt.yesAnswer = true;
  EXPECT_EQ(SaveBook(workspace, settings).writtenPath, path);
  // Once accepted, the save reads the body as it now is on disk, not as it was when opened.
  EXPECT_NE(ReadFileBytes(path).find("<!-- changed -->"), std::string::npos) << "the body as it is now";

  // Answers given beforehand, as a batch run gives them, ask nothing.
  testing::WriteFileBytes(path, changed);
  prompt.questions.clear();
  ConcernAnswers skip;
  skip.sourceChanged = ConcernAnswer::Skip;
  // A Skip answer given beforehand declines the changed source without a question.
  EXPECT_NE(SaveOpenBook(workspace, settings, SaveTarget::Naming(), skip).notSaved, "");
  EXPECT_TRUE(prompt.questions.empty());
}

// Asks as RecordingPrompt does and, at the first question, lets another program rewrite a file.
class RewritingPrompt : public testing::RecordingPrompt {
 public:
  // Only the first question triggers the rewrite, and only when a file is set. Asking then
  // proceeds as RecordingPrompt does, so the question is still recorded and answered by yesAnswer.
  bool AskYesNo(const UserMessage& text) override {
    if (!rewritten && !file.Empty()) {
      testing::WriteFileBytes(file, bytes);
      rewritten = true;
    }
    return RecordingPrompt::AskYesNo(text);
  }
  FilePath file;
  std::string bytes;
  bool rewritten = false;
};

// The book comes from an .fbz archive, and ReplaceSource without Zip writes sample.fb2 beside it,
// where another book of that name already lies.
TEST_F(SavePipelineTest, AnotherExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  // A book taken from an archive, saved over its source without "Zip", is written beside the
  // archive, where another book of that name already lies.
  const FilePath archive = temp / "sample.fbz";
  testing::WriteZip(archive, {{"sample.fb2", Fixture("plain_cp1251.fb2")}});
  const FilePath other = temp / "sample.fb2";
  testing::WriteFileBytes(other, "another book");
  GetDescription(workspace, archive);
  settings.E_Dir_To_Save = temp.Slashed();

  const SaveResult declined = SaveBook(workspace, settings);
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0], "\"" + other.Bytes() + "\" already exists. Replace it?");
  EXPECT_TRUE(declined.writtenPath.Empty());
  // Declining the replace question leaves the other file and gives TargetExists as the reason.
  EXPECT_EQ(declined.notSavedReason, NotSavedReason::TargetExists);
  EXPECT_EQ(ReadFileBytes(other), "another book");

  prompt.yesAnswer = true;
  const SaveResult replaced = SaveBook(workspace, settings);
  EXPECT_EQ(replaced.writtenPath, other);
  EXPECT_TRUE(replaced.replacedExisting);
  EXPECT_NE(ReadFileBytes(other).find("<body"), std::string::npos);

  // The book's own source is no other file: saving over it asks nothing.
  prompt.questions.clear();
  // Once the plain file is itself the opened source, saving over it is not a replacement of
  // another file, so no question is asked.
  GetDescription(workspace, other);
  EXPECT_EQ(SaveBook(workspace, settings).writtenPath, other);
  EXPECT_TRUE(prompt.questions.empty());
}

TEST_F(SavePipelineTest, ASourceRewrittenWhileSavingIsAskedAboutAgain) {
  const FilePath path = OpenCopy("plain_cp1251.fb2", "X.fb2");
  settings.mode = SaveMode::SaveToDir;
  settings.nameTemplate = NameTemplate::NoRename;
  // The older copy in lib makes the save ask before replacing it. At that question RewritingPrompt
  // cuts the source down to its first 300 bytes.
  settings.E_Dir_To_Save = (temp / "lib") + "/";
  std::filesystem::create_directories((temp / "lib").Bytes());
  testing::WriteFileBytes(temp / "lib/X.fb2", "an older copy");
  // Between the save's checks and the reading of the body, half of the book is written anew.
  RewritingPrompt rewriting;
  rewriting.file = path;
  rewriting.bytes = Fixture("plain_cp1251.fb2").substr(0, 300);
  rewriting.yesAnswer = true;
  ConcernAnswers answers;
  answers.sourceChanged = ConcernAnswer::Skip;
  workspace.prompt = &rewriting;
  // Even with Yes to replacing, the rewritten source is caught. With Skip for a changed source the
  // save gives SourceChanged, and the older copy keeps its bytes.
  const SaveResult result = SaveOpenBook(workspace, settings, SaveTarget::Naming(), answers);
  EXPECT_TRUE(result.writtenPath.Empty());
  EXPECT_EQ(result.notSavedReason, NotSavedReason::SourceChanged);
  EXPECT_EQ(ReadFileBytes(temp / "lib/X.fb2"), "an older copy");
}

TEST_F(SavePipelineTest, BooksNotReadWholeAreNeverSaved) {
  const std::string book = Fixture("plain_cp1251.fb2");
  // Each case holds bytes the reader cannot take whole: a NUL in the body, a NUL in the header, or
  // no FictionBook root.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"NUL in the body",
       book.substr(0, book.find("<body name")) + '\0' + book.substr(book.find("<body name"))},
      {"NUL in the header", book.substr(0, 200) + '\0' + book.substr(200)},
      {"no FictionBook root", "just some text\n<body><p>x</p></body>"},
  };
  settings.E_Dir_To_Save = temp.Slashed();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same name is overwritten for each case, so the folder should hold only that file.
    const FilePath path = temp.Write("cut.fb2", c.bytes);
    GetDescription(workspace, path);
    EXPECT_FALSE(FindSaveConcerns(workspace).notReadWhole.Utf8().empty());
    // Every save, plain or zipped and in place or under another name, throws SaveAbandoned and
    // creates no file.
    for (bool zip : {false, true}) {
      settings.ChBZip = zip;
      EXPECT_THROW(SaveBook(workspace, settings), SaveAbandoned);
      EXPECT_THROW(SaveBookAs(workspace, settings, temp / "other.fb2"), SaveAbandoned);
    }
    EXPECT_EQ(ReadFileBytes(path), c.bytes);
    EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{"cut.fb2"});
  }
}

TEST_F(SavePipelineTest, AReadOnlyBookIsRefused) {
  const FilePath path = OpenCopy("plain_cp1251.fb2", "X.fb2");
  settings.E_Dir_To_Save = temp.Slashed();
  ::chmod(path.CStr(), 0444);
  EXPECT_THROW(SaveBook(workspace, settings), std::runtime_error);
  EXPECT_EQ(ReadFileBytes(path), Fixture("plain_cp1251.fb2"));
  EXPECT_NE(workspace.statusPanels[2].Utf8().find("read-only"), std::string::npos);
}

}  // namespace
}  // namespace pellimore

namespace pellimore {
namespace {

TEST_F(SavePipelineTest, SavingTwiceOverTheSourceReadsTheBookAsFirstWritten) {
  const FilePath path = OpenCopy("lf_utf8.fb2", "u.fb2");
  settings.E_Dir_To_Save = temp.Slashed();
  SelectUtf8(false);
  prompt.yesAnswer = true;
  // The first save, accepted, writes the body in code page 1251 with "?" for the lost characters.
  SaveBook(workspace, settings);
  const std::string first = ReadFileBytes(path);
  prompt.questions.clear();
  prompt.yesAnswer = false;
  // The second save asks nothing and writes the same bytes. The body is now read as code page
  // 1251, so it is neither decoded as UTF-8 again nor found to lose more characters.
  EXPECT_EQ(SaveBook(workspace, settings).writtenPath, path);
  EXPECT_TRUE(prompt.questions.empty()) << prompt.questions.front();
  EXPECT_EQ(ReadFileBytes(path), first) << "the body, now in code page 1251, is not decoded as UTF-8 again";
}

}  // namespace
}  // namespace pellimore
