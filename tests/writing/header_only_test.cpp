// Opening reads a book only as far as its header; the save reads the rest, and what the whole
// text holds is still found there.

#include <gtest/gtest.h>

#include <string>

#include "reading/description_reader.h"
#include "support/damaged_book.h"
#include "support/test_support.h"
#include "writing/save_pipeline.h"
#include "zip_support.h"

namespace pellimore {
namespace {

using testing::ReadFileBytes;

// 5u << 20 is 5,242,880 bytes (5 MiB), twenty times the 256 KiB that opening may read.
constexpr std::size_t kLargeBody = 5u << 20;

std::string LargeBook(std::string_view declaration, std::string_view tail = "") {
  std::string book(declaration);
  book +=
      "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\">\r\n"
      "<description><title-info><book-title>Large</book-title><lang>ru</lang></title-info>"
      "</description>\r\n<body><section>\r\n";
  // Whole paragraphs are added until the size reaches kLargeBody, so the book ends slightly past 5
  // MiB.
  while (book.size() < kLargeBody)
    book += "<p>A paragraph of the body, long enough to fill the book.</p>\r\n";
  // The tail comes after the 5 MiB body, far beyond what opening reads.
  book += tail;
  book += "</section></body>\r\n</FictionBook>\r\n";
  return book;
}

// The declaration names the encoding, so opening can stop after the header; the last test shows
// the case without one.
constexpr std::string_view kDeclared = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";

class HeaderOnlyTest : public ::testing::Test {
 protected:
  HeaderOnlyTest() {
    workspace.prompt = &prompt;
    settings.E_Dir_To_Save = temp.Slashed();
  }
  testing::TempFolder temp;
  testing::RecordingPrompt prompt;
  Workspace workspace = testing::TestWorkspace();
  SaveSettings settings;
};

TEST_F(HeaderOnlyTest, OpeningReadsTheHeaderAndTheSaveTheWholeBook) {
  const std::string book = LargeBook(kDeclared);
  const FilePath plain = temp / "large.fb2";
  testing::WriteFileBytes(plain, book);
  const FilePath zipped = temp / "large.fbz";
  testing::WriteZip(zipped, {{"large.fb2", book}});
  // The same book is opened and saved both as a plain file and from inside a zip.
  for (const FilePath& path : {plain, zipped}) {
    SCOPED_TRACE(path.Bytes());
    GetDescription(workspace, path);
    EXPECT_EQ(workspace.header.E_TI_BookTitle.Bytes(), "Large");
    EXPECT_FALSE(workspace.source.readWhole);
    // Opening read less than 256 KiB of a book over 5 MiB long.
    EXPECT_LT(workspace.source.bytesRead, std::size_t{256} << 10);
    // Zip output is chosen only for the zipped round, named after the zip file, so the save goes
    // back into large.fbz, which is read afterwards.
    settings.ChBZip = path == zipped;
    settings.zipName = ZipNameFrom::ZipFileName;
    // An empty writtenPath means the save failed; status panel 2 then holds the reason, printed on
    // failure.
    ASSERT_FALSE(SaveBook(workspace, settings).writtenPath.Empty()) << workspace.statusPanels[2].Utf8();
    const std::string written = path == zipped ? testing::ReadZip(zipped).at(0).second : ReadFileBytes(path);
    EXPECT_TRUE(testing::KeepsBody(book, written));
  }
}

TEST_F(HeaderOnlyTest, WhatOnlyTheWholeTextShowsIsRefusedAtTheSaveInTheSameWords) {
  // The length 10 is given so the NUL inside "<p>a\0b</p>" stays in the string.
  const std::string book = LargeBook(kDeclared, std::string("<p>a\0b</p>", 10));
  const FilePath path = temp / "nul.fb2";
  testing::WriteFileBytes(path, book);
  GetDescription(workspace, path);
  // Opening finds nothing wrong, because the NUL lies beyond what it read.
  EXPECT_EQ(workspace.source.notReadWhole.Utf8(), "");
  const std::string reason =
      "a NUL byte at offset " + std::to_string(book.find('\0')) + " ends its text before the end of the file";
  // The save reads the whole text, meets the NUL, and gives up with SaveAbandoned. The same reason
  // goes to the status panel, and the file on disk is left untouched.
  EXPECT_THROW(SaveBook(workspace, settings), SaveAbandoned);
  EXPECT_EQ(workspace.statusPanels[2].Utf8(), "\"" + path.Bytes() + "\" was not saved: " + reason + ".");
  EXPECT_EQ(ReadFileBytes(path), book);
}

TEST_F(HeaderOnlyTest, ABookWithoutADeclarationIsReadWholeForItsEncoding) {
  const FilePath path = temp / "undeclared.fb2";
  // With no declaration the encoding is not known from the header, so opening reads the whole
  // book.
  testing::WriteFileBytes(path, LargeBook(""));
  GetDescription(workspace, path);
  EXPECT_TRUE(workspace.source.readWhole);
  EXPECT_EQ(workspace.header.E_TI_BookTitle.Bytes(), "Large");
}

}  // namespace
}  // namespace pellimore
