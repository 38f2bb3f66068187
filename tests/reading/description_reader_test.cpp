/*
 * Tests GetDescription, which opens an FB2 book, plain or inside a zip archive, and fills the
 * workspace's HeaderRecord with text in the working code page. It also records the file names, the
 * source encoding in status panel 1, and any log lines or prompt reports. Two full fixture books,
 * differing in encoding and line endings, are checked against one table of expected fields. Small
 * documents written to a temporary folder pin down single parsing rules. Some tests open two books
 * in a row to see what the second read keeps from the first.
 */
#include "reading/description_reader.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <map>

#include "reader_fixtures.h"
#include "reading/body.h"
#include "reading/encoding.h"

namespace pellimore {
namespace {

using testing::ReaderFixture;
using testing::ReadingData;
using testing::TempFolder;
using testing::W;

// One expected header field: the member to read, its name for the failure trace, and the text it
// must hold once converted back to UTF-8.
struct ExpectedField {
  HeaderText HeaderRecord::*field;
  const char* name;
  const char* utf8;  // expected text, written in UTF-8
};

// Stringizes the member name, so the traced name always matches the member being compared.
#define F(name, text) \
  ExpectedField { &HeaderRecord::name, #name, text }

// The header of both full fixture books (one windows-1251 with LF, one UTF-8 with CR LF).
const std::vector<ExpectedField> kFullBookHeader = {
    F(E_TI_BookTitle, "Пикник &amp; обочина"),
    F(E_TI_Genre, "sf; sf_humor"),
    F(E_TI_ALName, "Стругацкий"),
    F(E_TI_AFName, "Аркадий"),
    F(E_TI_AMName, "Натанович"),
    F(TI_ANickName, "Арк"),
    F(TI_AHomePage, "http://a.example/; http://b.example/"),
    F(TI_AEMail, "a@example.org"),
    F(E_TI_ALName2, "Стругацкий"),
    F(E_TI_AFName2, "Борис"),
    F(E_TI_AMName2, ""),
    F(TI_AEMail2, "b1@example.org; b2@example.org"),
    F(E_TI_ALName3, "Автор"),
    F(E_TI_AFName3, "Третий"),
    F(E_TI_ALName4, "Автор"),
    F(E_TI_AFName4, "Четвёртый"),
    F(TI_ANickName4, "Чет"),
    F(TI_MoreAuthorsRaw,
      "<author><first-name>Пятый</first-name><last-name>Автор</last-name></author>\r\n"
      "<author><nickname>Шестой</nickname></author>\r\n"),
    F(Memo3, "\r\n   <p>Первый абзац.</p>\r\n   <p>Второй <emphasis>абзац</emphasis>.</p>\r\n  "),
    F(TI_Keywords, "фантастика, зона"),
    F(TI_DateRaw, "<date value=\"1972-01-01\">1972</date>\r\n"),
    F(E_CoverPage, "<image l:href=\"#cover.jpg\"/>"),
    F(E_TI_Language, "ru"),
    F(TI_SrcLang, "ru"),
    F(TI_TranslatorRaw,
      "<translator><first-name>Иван</first-name><last-name>Переводчиков</last-name></translator>\r\n"),
    F(TI_SequenceRaw,
      "<sequence name=\"Мир Полудня\" number=\"3\"/>\r\n"
      "<sequence name=\"Цикл\"><sequence name=\"Подцикл\" number=\"1\"/></sequence>\r\n"),
    F(SrcTitleInfoRaw,
      "<src-title-info>\r\n  <genre>sf</genre>\r\n"
      "  <author><first-name>Src</first-name><last-name>Author</last-name></author>\r\n"
      "  <book-title>Roadside Picnic</book-title>\r\n  <lang>en</lang>\r\n </src-title-info>\r\n"),
    F(DI_AuthorRaw,
      "<author><nickname>old</nickname><email>old@example.org</email></author>\r\n"
      "<author><first-name>Пётр</first-name><last-name>Верстальщик</last-name>"
      "<home-page>http://p.example/</home-page></author>\r\n"),
    F(E_DI_FName_Orig, "Пётр"),
    F(E_DI_LName_Orig, "Верстальщик"),
    F(E_DI_MName_Orig, ""),
    F(E_DI_NickName_Orig, "old"),
    F(E_DI_HomePage_Orig, "http://p.example/"),
    F(E_DI_EMail_orig, "old@example.org"),
    F(DI_ProgramUsed, "FB Editor 2.0"),
    F(ME_Date, "05.03.2007"),
    F(E_DI_Date, "5 марта 2007"),
    F(E_DI_Src_Url, "http://lib.example/1; http://lib.example/2"),
    F(DI_SrcOcrRaw, "<src-ocr>Скан: Кто-то</src-ocr>\r\n"),
    F(E_DI_ID, "ABC-123"),
    F(E_DI_Version, "1.25"),
    F(DI_HistoryRaw, "<history><p>1.0 — создание</p><!-- правка --></history>\r\n"),
    F(PublishInfoRaw,
      "<publish-info>\r\n  <book-name>Пикник на обочине</book-name>\r\n"
      "  <publisher>Издательство</publisher>\r\n  <year>1980</year>\r\n"
      "  <sequence name=\"Серия\" number=\"7\"/>\r\n </publish-info>\r\n"),
    F(CustomInfoRaw, "<custom-info info-type=\"note\"><!-- комментарий -->Заметка</custom-info>\r\n"),
    F(OutputRaw, "<output mode=\"paid\" include-all=\"require\"><part l:href=\"#a\"/></output>\r\n"),
    F(Memo2, ""),
};

#undef F

// Converts each field from the working code page back to UTF-8 before comparing, so one UTF-8
// table serves both the windows-1251 book and the UTF-8 book. The raw sections expect CR LF even
// for the LF book, so stored sections end their lines in CR LF whatever the source used.
void ExpectFullBookHeader(const HeaderRecord& header) {
  for (const ExpectedField& expected : kFullBookHeader) {
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(WorkingToUtf8(testing::TestCodePage(), header.*expected.field), expected.utf8);
  }
}

// Binary mode, so the bytes placed into the archive are exactly the fixture's bytes.
std::string ReadFile(const FilePath& path) {
  std::ifstream in(path.Bytes(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Status panel 1 names the detected encoding, the date colour stays Window, and nothing is logged
// or prompted.
TEST(GetDescription, ReadsWindows1251Book) {
  ReaderFixture f;
  const FilePath path = ReadingData("full_cp1251_lf.fb2");
  GetDescription(f.workspace, path);
  ExpectFullBookHeader(f.workspace.header);
  EXPECT_EQ(f.workspace.header.CurrentFileName, path);
  EXPECT_TRUE(f.workspace.header.CurrentZipName.Empty());
  EXPECT_FALSE(f.workspace.header.SourceIsUtf8);
  EXPECT_EQ(f.workspace.statusPanels[1].Utf8(), "windows-1251");
  EXPECT_EQ(f.workspace.meDateColour, DateColour::Window);
  EXPECT_TRUE(f.workspace.LogList.empty());
  EXPECT_TRUE(f.prompt.reports.empty());
}

TEST(GetDescription, ReadsUtf8BookIntoTheSameHeader) {
  ReaderFixture f;
  GetDescription(f.workspace, ReadingData("full_utf8_crlf.fb2"));
  ExpectFullBookHeader(f.workspace.header);
  EXPECT_TRUE(f.workspace.header.SourceIsUtf8);
  EXPECT_EQ(f.workspace.statusPanels[1].Utf8(), "utf-8");
  // After a UTF-8 book, the code page is set to save as UTF-8 too.
  EXPECT_TRUE(f.workspace.codePage.SavesAsUtf8());
  EXPECT_TRUE(f.workspace.LogList.empty());
}

TEST(GetDescription, ReadsBookFromZipArchive) {
  TempFolder folder;
  const FilePath archive = folder.File("book.zip");
  const std::string bytes = ReadFile(ReadingData("full_utf8_crlf.fb2"));
  int error = 0;
  // ZIP_TRUNCATE starts the archive empty even if the file already exists.
  zip_t* zip = zip_open(archive.CStr(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  // libzip buffer sources created with freep 0 do not take ownership. Both this literal and bytes
  // must stay alive until zip_close, which is when the data is read and the archive written.
  zip_source_t* readme = zip_source_buffer(zip, "not the book", 12, 0);
  ASSERT_GE(zip_file_add(zip, "readme.txt", readme, ZIP_FL_ENC_UTF_8), 0);
  zip_source_t* book = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
  // The book is the second entry and its extension is in capitals, so the reader must pick the
  // entry by its extension, ignoring case, rather than take the first entry.
  ASSERT_GE(zip_file_add(zip, "Picnic.FB2", book, ZIP_FL_ENC_UTF_8), 0);
  ASSERT_EQ(zip_close(zip), 0);

  ReaderFixture f;
  GetDescription(f.workspace, archive);
  ExpectFullBookHeader(f.workspace.header);
  EXPECT_EQ(f.workspace.header.CurrentZipName, archive);
  // CurrentFileName joins the archive's folder with the entry name, as for the corpus archive.
  EXPECT_EQ(f.workspace.header.CurrentFileName, folder.File("Picnic.FB2"));
  EXPECT_TRUE(f.workspace.LogList.empty());
}

// Opening a path that does not exist clears both file names but leaves the previous book's header
// fields and status text as they were, and it logs nothing.
TEST(GetDescription, MissingPathKeepsThePreviousBook) {
  ReaderFixture f;
  GetDescription(f.workspace, ReadingData("full_cp1251_lf.fb2"));
  const std::string status = f.workspace.statusPanels[1].Utf8();
  GetDescription(f.workspace, ReadingData("no_such_book.fb2"));
  const HeaderRecord& header = f.workspace.header;
  EXPECT_TRUE(header.CurrentFileName.Empty());
  EXPECT_TRUE(header.CurrentZipName.Empty());
  EXPECT_EQ(WorkingToUtf8(testing::TestCodePage(), header.E_TI_BookTitle), "Пикник &amp; обочина");
  EXPECT_EQ(WorkingToUtf8(testing::TestCodePage(), header.TI_TranslatorRaw).substr(0, 12), "<translator>");
  EXPECT_EQ(f.workspace.statusPanels[1].Utf8(), status);
  EXPECT_TRUE(f.workspace.LogList.empty());
}

TEST(GetDescription, KeepsTheNewAuthorAndClearsTheRest) {
  ReaderFixture f;
  GetDescription(f.workspace, ReadingData("full_cp1251_lf.fb2"));
  // The document author and the Replace choice are set by hand before the second book is opened.
  f.workspace.header.E_DI_LName = testing::Text("Me");
  f.workspace.header.DocAuthor = DocAuthorChoice::Replace;
  f.workspace.header.Memo2 = testing::Text("old body");
  TempFolder folder;
  // The second book holds only a body, so nothing in it can fill a header field.
  GetDescription(f.workspace, folder.Write("plain.fb2", "<FictionBook><body><p>x</p></body></FictionBook>"));
  const HeaderRecord& header = f.workspace.header;
  EXPECT_EQ(header.E_DI_LName.Bytes(), "Me");
  EXPECT_EQ(header.DocAuthor, DocAuthorChoice::Replace);
  // Afterwards every text field is empty except three groups: the new author's last name, the file
  // name and date, which describe the new file, and E_DI_Version, which becomes "1.0". The old
  // body text in Memo2 is cleared as well.
  for (const auto& [name, field] : HeaderTextFields()) {
    const std::string_view n = name;
    if (n == "E_DI_LName" || n == "CurrentFileName" || n == "CurrentFileDate") continue;
    SCOPED_TRACE(name);
    EXPECT_EQ((header.*field).Bytes(), n == "E_DI_Version" ? "1.0" : "");
  }
}

// A document written by the test, read from a temporary folder.
struct SmallBook {
  ReaderFixture f;
  TempFolder folder;
  // Opens the book in the constructor, so each case reads as one declaration. folder is declared
  // after f, so it is destroyed first.
  explicit SmallBook(std::string_view text, std::string_view name = "book.fb2") {
    GetDescription(f.workspace, folder.Write(name, text));
  }
  const HeaderRecord& header() const { return f.workspace.header; }
};

// Wraps a description fragment, converted by W into the working code page, into a whole book. The
// book gets an XML declaration naming windows-1251 by default and a one-paragraph body after the
// description.
std::string Doc(std::string_view description, std::string_view declaration = "windows-1251") {
  return "<?xml version=\"1.0\" encoding=\"" + std::string(declaration) +
         "\"?>\n<FictionBook>\n<description>\n" + W(description) +
         "\n</description>\n<body><p>b</p></body>\n</FictionBook>\n";
}

TEST(GetDescription, TitleInfoRules) {
  {
    SCOPED_TRACE("a comment splits a text: the part after it wins");
    SmallBook book(Doc("<title-info><book-title>Один<!-- c -->Два</book-title></title-info>"));
    EXPECT_EQ(WorkingToUtf8(testing::TestCodePage(), book.header().E_TI_BookTitle), "Два");
  }
  {
    SCOPED_TRACE("a cover image with its own end tag keeps the start tag, closed");
    SmallBook book(Doc("<title-info><coverpage><image l:href=\"#c.jpg\"></image></coverpage></title-info>"));
    EXPECT_EQ(book.header().E_CoverPage.Bytes(), "<image l:href=\"#c.jpg\"/>");
  }
  {
    SCOPED_TRACE("a self-closing title-info date ends at once");
    SmallBook book(Doc("<title-info><date value=\"2001-02-03\"/><lang>ru</lang></title-info>"));
    EXPECT_EQ(book.header().TI_DateRaw.Bytes(), "<date value=\"2001-02-03\"/>\r\n");
    EXPECT_EQ(book.header().E_TI_Language.Bytes(), "ru");
  }
  {
    SCOPED_TRACE("a series left open is closed at the end of title-info");
    SmallBook book(Doc("<title-info><sequence name=\"A\"><lang>ru</lang></title-info>"));
    // The open sequence takes in the following lang element, and its missing end tag is added
    // where title-info closes.
    EXPECT_EQ(book.header().TI_SequenceRaw.Bytes(), "<sequence name=\"A\"><lang>ru</lang></sequence>\r\n");
  }
  {
    SCOPED_TRACE("names in capitals count like lower-case ones; author names are trimmed");
    SmallBook book(Doc("<TITLE-INFO><Author><First-Name>\r\n Ann\t</First-Name></Author></TITLE-INFO>"));
    EXPECT_EQ(book.header().E_TI_AFName.Bytes(), "Ann");
  }
}

TEST(GetDescription, DocumentInfoRules) {
  {
    SCOPED_TRACE("an author's own id stays in E_DI_ID");
    SmallBook book(
        Doc("<document-info><author><nickname>n</nickname><id>author-id</id></author></document-info>"));
    EXPECT_EQ(book.header().E_DI_ID.Bytes(), "author-id");
    EXPECT_EQ(book.header().E_DI_NickName_Orig.Bytes(), "n");
  }
  {
    SCOPED_TRACE("a self-closing date: clean value, no text");
    SmallBook book(Doc("<document-info><date value=\"2010-11-12\"/>\n<id>x</id></document-info>"));
    // The value attribute 2010-11-12 is rewritten day first as 12.11.2010. With no element text,
    // E_DI_Date stays empty.
    EXPECT_EQ(book.header().ME_Date.Bytes(), "12.11.2010");
    EXPECT_EQ(book.header().E_DI_Date.Bytes(), "");
    EXPECT_EQ(book.f.workspace.meDateColour, DateColour::Window);
  }
  {
    SCOPED_TRACE("a date without attributes takes the file's date");
    ReaderFixture f;
    TempFolder folder;
    const FilePath path = folder.Write("dated.fb2", Doc("<document-info><date>2019</date></document-info>"));
    // The colour is set to Window first, so FromFile afterwards can only come from this read.
    f.workspace.meDateColour = DateColour::Window;
    GetDescription(f.workspace, path);
    EXPECT_EQ(f.workspace.header.ME_Date, f.workspace.header.CurrentFileDate);
    // The file date that fills ME_Date has ten characters, the same length as a value-based date
    // such as 12.11.2010.
    EXPECT_EQ(f.workspace.header.ME_Date.Bytes().size(), 10u);
    EXPECT_EQ(f.workspace.header.E_DI_Date.Bytes(), "2019");
    EXPECT_EQ(f.workspace.meDateColour, DateColour::FromFile);
  }
  {
    SCOPED_TRACE("a publisher is kept whole, and its id is not the document's");
    SmallBook book(
        Doc("<document-info><id>doc-id</id><publisher><last-name>P</last-name><id>pub-id</id></publisher>"
            "</document-info><publish-info><publisher>House</publisher></publish-info>"));
    // The id inside publisher is not taken as the document's id. The whole publisher element goes
    // into DI_PublisherRaw followed by CR LF, and publish-info keeps its own publisher apart.
    EXPECT_EQ(book.header().E_DI_ID.Bytes(), "doc-id");
    EXPECT_EQ(book.header().DI_PublisherRaw.Bytes(),
              "<publisher><last-name>P</last-name><id>pub-id</id></publisher>\r\n");
    EXPECT_EQ(book.header().PublishInfoRaw.Bytes(),
              "<publish-info><publisher>House</publisher></publish-info>\r\n");
  }
  {
    SCOPED_TRACE("a version that is no number");
    SmallBook book(Doc("<document-info><version>v2</version></document-info>"));
    // A version that is not a number, such as v2, falls back to "1.0", the same value a book with
    // no header gets.
    EXPECT_EQ(book.header().E_DI_Version.Bytes(), "1.0");
  }
}

TEST(GetDescription, StopsAtTheFirstBodyTagOnly) {
  // The second title-info comes after the body, where header reading stops, so the language stays
  // "ru".
  SmallBook withBody(Doc("<title-info><lang>ru</lang></title-info>") +
                     "<title-info><lang>en</lang></title-info>");
  EXPECT_EQ(withBody.header().E_TI_Language.Bytes(), "ru");

  // A header-only file without any body: still read as markup, to its end.
  SmallBook withoutBody(
      "<FictionBook><description></description><x/>\n<title-info><lang>en</lang></title-info></FictionBook>");
  // The title-info after the end of description is still read, because a file with no body is
  // scanned to its end.
  EXPECT_EQ(withoutBody.header().E_TI_Language.Bytes(), "en");
  EXPECT_TRUE(withoutBody.f.prompt.reports.empty());
  // The last lang tag is cut off. The lang before it is kept, and the unclosed tag is reported
  // once, with CR LF appended to its text.
  SmallBook unclosed("<FictionBook><title-info><lang>en</lang><lang");
  EXPECT_EQ(unclosed.header().E_TI_Language.Bytes(), "en");
  ASSERT_EQ(unclosed.f.prompt.reports.size(), 1u);
  EXPECT_EQ(unclosed.f.prompt.reports[0].second, "<lang\r\n");

  // "<body" inside a comment is not a body tag, so reading goes on to the end of the file.
  SmallBook walkedToEnd(
      "<FictionBook><description/><title-info><lang>en</lang></title-info><p>html</p>"
      "<!-- <body -->\n</FictionBook>");
  EXPECT_EQ(walkedToEnd.header().E_TI_Language.Bytes(), "en");

  // Markup problems inside the body are not looked for when opening; reading the body reports them.
  SmallBook badBody("<FictionBook><title-info><lang>ru</lang></title-info><body><p a =\"1\" = \"2\">x</p><q");
  EXPECT_EQ(badBody.header().E_TI_Language.Bytes(), "ru");
  EXPECT_TRUE(badBody.f.prompt.reports.empty());
  // GetBody reports both problems in order: the attribute with no name, then the tag cut off at
  // the end.
  GetBody(badBody.f.workspace);
  ASSERT_EQ(badBody.f.prompt.reports.size(), 2u);
  EXPECT_EQ(badBody.f.prompt.reports[0].first, "key not defined in tag");
  EXPECT_EQ(badBody.f.prompt.reports[1].first, "> not found");
}

TEST(GetDescription, SectionsKeepCommentsAndLowerTheirTagNames) {
  SmallBook book(
      Doc("<Custom-Info Info-Type=\"x\"><!-- note --><P>a</P></Custom-Info>\n"
          "<output mode=\"free\"/>\n<custom-info info-type='y'/>"));
  // Element names are lowered while attribute names keep their case, single quotes become double
  // quotes, comments stay, and each section ends in CR LF. Both custom-info elements end up in one
  // field.
  EXPECT_EQ(book.header().CustomInfoRaw.Bytes(),
            "<custom-info Info-Type=\"x\"><!-- note --><p>a</p></custom-info>\r\n"
            "<custom-info info-type=\"y\"/>\r\n");
  EXPECT_EQ(book.header().OutputRaw.Bytes(), "<output mode=\"free\"/>\r\n");
}

TEST(GetDescription, SurvivesBadInput) {
  // 2,000,000 bytes in a single attribute value.
  const std::string hugeValue(2'000'000, 'x');
  std::string deep = "<FictionBook><description><title-info>";
  // 20,000 copies of three start tags that are never closed, 60,000 open elements in all.
  for (int i = 0; i < 20000; ++i) deep += "<author><annotation><date>";
  deep += "</title-info></description><body/></FictionBook>";
  // The NUL byte case passes length 36, the whole literal: 13 for <FictionBook>, 6 for <body>, 3
  // for <p>, then a, NUL and b, 4 for </p> and 7 for </body>. Without the length, the string would
  // stop at the NUL.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"unclosed tag", "<FictionBook><description><title-info><book-title>T</book-title><lang"},
      {"unclosed quote", "<FictionBook><title-info><lang>ru</lang><p a=\"x>text</p><!--<body-->"},
      {"description without title-info", "<FictionBook><description><lang>ru</lang></description><body/>"},
      {"elements in odd places", "<body/></title-info></author></date><title-info><author>"},
      {"end tags only", "</author></title-info></document-info></sequence><body>"},
      {"huge attribute", "<FictionBook><description><title-info><coverpage><image l:href=\"" + hugeValue +
                             "\"/></coverpage></title-info></description><body/>"},
      {"deeply repeated elements", deep},
      {"key without name", "<title-info x =\"1\" = \"2\"><lang>ru</lang></title-info><body/>"},
      {"empty file", ""},
      {"NUL byte", std::string("<FictionBook><body><p>a\0b</p></body>", 36)},
  };
  // Markup left open is read as far as it goes, and noted: such a book is never saved.
  const std::map<std::string, std::string> notWhole = {
      {"unclosed tag", "the markup opened at line 1 is never closed"},
      {"unclosed quote", "the markup opened at line 1 is never closed"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    SmallBook book(text);
    const auto found = notWhole.find(name);
    // A case not listed in notWhole must open with an empty log.
    if (found == notWhole.end()) {
      EXPECT_TRUE(book.f.workspace.LogList.empty());
      continue;
    }
    // For markup left open, the reason is kept in source.notReadWhole, written once to the log,
    // and shown in status panel 2.
    EXPECT_EQ(book.f.workspace.source.notReadWhole.Utf8(), found->second);
    ASSERT_EQ(book.f.workspace.LogList.size(), 1u);
    EXPECT_NE(book.f.workspace.LogList[0].Utf8().find("could not be read whole: " + found->second),
              std::string::npos);
    EXPECT_EQ(book.f.workspace.statusPanels[2].Utf8(),
              "Header not read whole, the book will not be saved: " + found->second);
  }
  // cases[5] is the huge attribute. The cover tag is kept whole: the value plus 18 characters, 15
  // for <image l:href=" and 3 for "/>.
  SmallBook huge(cases[5].second);
  EXPECT_EQ(huge.header().E_CoverPage.Bytes().size(), hugeValue.size() + 18);
  // cases[1] is the unclosed quote. It gives one "> not found" report, and the lang read before
  // the quote opened is kept.
  SmallBook unclosed(cases[1].second);
  ASSERT_EQ(unclosed.f.prompt.reports.size(), 1u);
  EXPECT_EQ(unclosed.f.prompt.reports[0].first, "> not found");
  EXPECT_EQ(unclosed.header().E_TI_Language.Bytes(), "ru");
}

TEST(GetDescription, ReadErrorsBecomeLogLines) {
  ReaderFixture f;
  TempFolder folder;
  // A .zip name whose bytes are not an archive. The failure becomes exactly one log line.
  GetDescription(f.workspace, folder.Write("broken.zip", "PK\x03\x04 this is no archive"));
  ASSERT_EQ(f.workspace.LogList.size(), 1u);
  // rfind at position 0 is a starts-with test for the "GetDescription : " prefix.
  EXPECT_EQ(f.workspace.LogList[0].Utf8().rfind("GetDescription : ", 0), 0u);
}

TEST(GetDescription, OtherExtensionsGiveAnEmptyHeader) {
  // A .txt file is not read as a book even when it holds one, so it gives an empty header, no file
  // name and no log line.
  SmallBook book(Doc("<title-info><lang>ru</lang></title-info>"), "book.txt");
  EXPECT_EQ(book.header().E_TI_Language.Bytes(), "");
  EXPECT_TRUE(book.header().CurrentFileName.Empty());
  EXPECT_TRUE(book.f.workspace.LogList.empty());
}

}  // namespace
}  // namespace pellimore
