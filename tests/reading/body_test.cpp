/*
 * Tests how the body of the book opened by GetDescription is fetched again from a plain file or
 * from its archive. GetBody and ExtractBody return everything from the first body tag to the end
 * of the file, and LoadBody puts that text into header.Memo2. Each test first opens a book so the
 * workspace header names it. It then checks the text, the sourceRead flag, the error and the
 * LogList entries, converting with WorkingToUtf8 where the text is in the working code page.
 */
#include "reading/body.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "reader_fixtures.h"
#include "reading/description_reader.h"

namespace pellimore {
namespace {

using testing::ReaderFixture;
using testing::ReadingData;
using testing::TempFolder;
using testing::W;

// Expected body of both full sample books after conversion to UTF-8: it starts at the first body
// tag, keeps the trailing binary element and the closing FictionBook tag, and every line ends in
// CRLF even when the source used LF alone.
constexpr const char* kFullBookBody =
    "<body>\r\n <title><p>Пикник</p></title>\r\n"
    " <section><p>Текст &lt;с&gt; сущностью.</p><empty-line/><image l:href=\"#pic.jpg\" "
    "alt=\"\"/></section>\r\n"
    "</body>\r\n<binary id=\"cover.jpg\" content-type=\"image/jpeg\">AAAA</binary>\r\n</FictionBook>\r\n";

TEST(GetBody, RunsFromTheFirstBodyTagToTheEnd) {
  // The same book in two encodings and two line-break styles must give identical text, so both the
  // code page and the line endings are normalised.
  for (const char* name : {"full_cp1251_lf.fb2", "full_utf8_crlf.fb2"}) {
    SCOPED_TRACE(name);
    ReaderFixture f;
    GetDescription(f.workspace, ReadingData(name));
    EXPECT_EQ(WorkingToUtf8(testing::TestCodePage(), GetBody(f.workspace)), kFullBookBody);
    // A successful read writes nothing to the log.
    EXPECT_TRUE(f.workspace.LogList.empty());
  }
}

TEST(GetBody, LoadBodyFillsMemo2) {
  ReaderFixture f;
  GetDescription(f.workspace, ReadingData("full_cp1251_lf.fb2"));
  // Memo2 holds other text first, so the test shows LoadBody replaces it rather than appending.
  f.workspace.header.Memo2 = testing::Text("typed");
  LoadBody(f.workspace);
  EXPECT_EQ(WorkingToUtf8(testing::TestCodePage(), f.workspace.header.Memo2), kFullBookBody);
}

TEST(ExtractBody, KeepsTheSourceBytesWhenNotDecoding) {
  ReaderFixture f;
  TempFolder folder;
  // A single-quoted attribute and a four-byte UTF-8 character let the test see what each mode
  // changes.
  const std::string body = "<body><p a='Ёж'>Ёж \xF0\x9F\x98\x80</p></body>";
  GetDescription(f.workspace, folder.Write("u.fb2", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body));
  ASSERT_TRUE(f.workspace.header.SourceIsUtf8);

  const BodyText raw = ExtractBody(f.workspace, false);
  EXPECT_TRUE(raw.sourceRead);
  // Without decoding, the UTF-8 bytes stay, the four-byte character included, yet the attribute
  // comes back double-quoted and a CRLF is appended, so the text is still rewritten.
  EXPECT_EQ(raw.text, "<body><p a=\"Ёж\">Ёж \xF0\x9F\x98\x80</p></body>\r\n");

  const BodyText decoded = ExtractBody(f.workspace, true);
  // Decoding into the working code page keeps the Cyrillic letters and turns the character the
  // page cannot hold into a question mark.
  EXPECT_EQ(decoded.text, W("<body><p a=\"Ёж\">Ёж ?</p></body>\r\n"));
}

TEST(ExtractBody, FollowsTheBookOnDisk) {
  ReaderFixture f;
  TempFolder folder;
  const FilePath path = folder.Write("b.fb2", "<FictionBook><body><p>one</p></body></FictionBook>");
  GetDescription(f.workspace, path);
  // The file is rewritten after GetDescription; GetBody reads the new content, matches the tag
  // regardless of case and attributes, and keeps the comment after the body.
  folder.Write("b.fb2", "<FictionBook><BODY name=\"n\"><p>two</p></BODY><!-- c --></FictionBook>");
  EXPECT_EQ(GetBody(f.workspace), "<BODY name=\"n\"><p>two</p></BODY><!-- c --></FictionBook>\r\n");
}

TEST(ExtractBody, NothingToRead) {
  {
    SCOPED_TRACE("no book open");
    ReaderFixture f;
    const BodyText body = ExtractBody(f.workspace, true);
    EXPECT_FALSE(body.sourceRead);
    EXPECT_EQ(body.text, "");
  }
  {
    SCOPED_TRACE("the file went away");
    ReaderFixture f;
    TempFolder folder;
    const FilePath path = folder.Write("gone.fb2", "<body>x</body>");
    GetDescription(f.workspace, path);
    // With the file deleted after opening, the read fails quietly: no text, sourceRead false and
    // no log line.
    std::filesystem::remove(path.Bytes());
    EXPECT_FALSE(ExtractBody(f.workspace, true).sourceRead);
    EXPECT_EQ(GetBody(f.workspace), "");
    EXPECT_TRUE(f.workspace.LogList.empty());
  }
  {
    SCOPED_TRACE("a book without a body tag");
    ReaderFixture f;
    TempFolder folder;
    GetDescription(f.workspace,
                   folder.Write("nobody.fb2", "<FictionBook><html/><description/></FictionBook>"));
    const BodyText body = ExtractBody(f.workspace, true);
    // A readable file without a body gives sourceRead true but empty text, which tells it apart
    // from a failed read.
    EXPECT_TRUE(body.sourceRead);
    EXPECT_EQ(body.text, "");
  }
}

TEST(ExtractBody, ReadErrorsBecomeLogLines) {
  ReaderFixture f;
  TempFolder folder;
  // The header fields are set by hand to name an archive that starts with a zip signature but
  // holds no archive, so the read must fail.
  f.workspace.header.CurrentZipName = folder.Write("bad.zip", "PK\x03\x04 no archive at all");
  f.workspace.header.CurrentFileName = folder.File("book.fb2");
  const BodyText body = ExtractBody(f.workspace, true);
  EXPECT_FALSE(body.sourceRead);
  EXPECT_FALSE(body.error.Empty());
  ASSERT_EQ(f.workspace.LogList.size(), 1u);
  // Exactly one log line: the error text prefixed with the GetBody label.
  EXPECT_EQ(f.workspace.LogList[0].Utf8(), "GetBody : " + body.error.Utf8());
}

TEST(ExtractBody, ReadsTheBookFromItsArchive) {
  ReaderFixture f;
  TempFolder folder;
  const FilePath archive = folder.File("b.zip");
  const std::string bytes = "<FictionBook><description/><body><p>zipped</p></body></FictionBook>";
  int error = 0;
  zip_t* zip = zip_open(archive.CStr(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  // With its last argument 0, zip_source_buffer does not take ownership, and libzip reads the
  // buffer at zip_close, so bytes must live until then.
  ASSERT_GE(zip_file_add(zip, "b.fb2", zip_source_buffer(zip, bytes.data(), bytes.size(), 0), 0), 0);
  ASSERT_EQ(zip_close(zip), 0);
  GetDescription(f.workspace, archive);
  // Reading through the archive gives the same body slice as a plain file, with a CRLF added.
  EXPECT_EQ(GetBody(f.workspace), "<body><p>zipped</p></body></FictionBook>\r\n");
}

}  // namespace
}  // namespace pellimore
