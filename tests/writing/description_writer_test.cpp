/*
 * Checks the description text that BuildDescription makes from a test workspace. Each test sets
 * fields of the workspace header, builds, and compares the whole output or a slice of it. The
 * fixture points the workspace prompt at a recording prompt, and r names the header so tests edit
 * it in place. TitleInfoBody and DocumentInfoBody cut out the lines inside the two info sections.
 * Expected lines end in CRLF and are indented with spaces, while raw header sections appear
 * exactly as held.
 */
#include "writing/description_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"
#include "text/charset.h"
#include "text/platform.h"
#include "writing_support.h"

namespace pellimore {
namespace {

// The root element line that follows the declaration in every full build.
constexpr const char* kRoot =
    "<FictionBook xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\">";

// Every line, the last one included, gets CRLF, matching the trailing line end of the built text.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class DescriptionWriterTest : public ::testing::Test {
 protected:
  // The prompt member is fully built before the constructor body runs, and its address stays valid
  // for the fixture's life.
  DescriptionWriterTest() { workspace.prompt = &prompt; }

  std::string Build() { return BuildDescription(workspace); }
  // The lines from title-info's first child up to the line before " </title-info>".
  std::string TitleInfoBody() {
    const std::string text = Build();
    // 15 is the length of " <title-info>\r\n", so the slice starts at the section's first child
    // line.
    const std::size_t start = text.find(" <title-info>\r\n") + 15;
    return text.substr(start, text.find(" </title-info>") - start);
  }
  std::string DocumentInfoBody() {
    const std::string text = Build();
    const std::size_t start = text.find(" <document-info>\r\n") + 18;
    return text.substr(start, text.find(" </document-info>") - start);
  }

  testing::RecordingPrompt prompt;
  Workspace workspace = pellimore::testing::TestWorkspace();
  // r binds to the header of the already-initialised workspace, so writes through r reach what
  // Build reads.
  HeaderRecord& r = workspace.header;
};

// Genres split on ";" with spaces trimmed, one element each. The masked day.month.year field
// becomes a year-month-day value attribute, and ", " plus the program's name is appended to
// program-used.
TEST_F(DescriptionWriterTest, WorkedExampleByteForByte) {
  r.E_TI_Genre = testing::Text("sf; adventure");
  r.E_TI_AFName = testing::Text("Ivan");
  r.E_TI_ALName = testing::Text("Petrov");
  r.E_TI_BookTitle = testing::Text("Sample");
  r.E_TI_Language = testing::Text("en");
  r.DocAuthor = DocAuthorChoice::Replace;
  r.E_DI_FName = testing::Text("Anna");
  r.E_DI_LName = testing::Text("Smirnova");
  r.DI_ProgramUsed = testing::Text("Some Tool 1.0");
  r.ME_Date = testing::Text("01.02.2008");
  r.E_DI_Date = testing::Text("2008");
  r.E_DI_ID = testing::Text("ID-1");
  r.E_DI_Version = testing::Text("1.5");

  EXPECT_EQ(Build(), Lines({
                         R"(<?xml version="1.0" encoding="windows-1251"?>)",
                         kRoot,
                         "<description>",
                         " <title-info>",
                         "   <genre>sf</genre>",
                         "   <genre>adventure</genre>",
                         "   <author>",
                         "     <first-name>Ivan</first-name>",
                         "     <last-name>Petrov</last-name>",
                         "   </author>",
                         "   <book-title>Sample</book-title>",
                         "   <lang>en</lang>",
                         " </title-info>",
                         " <document-info>",
                         "   <author>",
                         "     <first-name>Anna</first-name>",
                         "     <last-name>Smirnova</last-name>",
                         "   </author>",
                         "   <program-used>Some Tool 1.0, Pellimore</program-used>",
                         R"(   <date value="2008-02-01">2008</date>)",
                         "   <id>ID-1</id>",
                         "   <version>1.5</version>",
                         " </document-info>",
                         "</description>",
                     }));
  // Under the default working code page, the build must not switch the book to UTF-8.
  EXPECT_FALSE(r.SaveAsUtf8);
}

// With nothing typed, first and last name elements are still written empty. lang defaults to ru,
// version to 1.0, and program-used holds the program's name alone.
TEST_F(DescriptionWriterTest, EmptyFieldsGiveTheMinimalDescription) {
  EXPECT_EQ(Build(), Lines({
                         R"(<?xml version="1.0" encoding="windows-1251"?>)",
                         kRoot,
                         "<description>",
                         " <title-info>",
                         "   <author>",
                         "     <first-name></first-name>",
                         "     <last-name></last-name>",
                         "   </author>",
                         "   <book-title></book-title>",
                         "   <lang>ru</lang>",
                         " </title-info>",
                         " <document-info>",
                         "   <program-used>Pellimore</program-used>",
                         "   <date></date>",
                         "   <id></id>",
                         "   <version>1.0</version>",
                         " </document-info>",
                         "</description>",
                     }));
}

// Raw fields go in unindented, exactly as held, between the generated indented lines. The
// annotation loses its surrounding blank space but keeps a CRLF before its closing tag.
// src-title-info sits between the two info sections, and publish, custom and output info come
// after document-info.
TEST_F(DescriptionWriterTest, StoredSectionsGoInPlaceAsHeld) {
  r.TI_MoreAuthorsRaw = testing::Text("<author><nickname>five</nickname></author>\r\n");
  r.Memo3 = testing::Text("  \r\n<p>a &amp; b</p>\r\n<p>c</p>\t\r\n");
  r.TI_Keywords = testing::Text("k1, k2");
  r.TI_DateRaw = testing::Text("<date>1863</date>\r\n");
  r.E_CoverPage = testing::Text("<image xlink:href=\"#c.jpg\"/>");
  r.TI_SrcLang = testing::Text("fr");
  r.TI_TranslatorRaw = testing::Text("<translator><last-name>T</last-name></translator>\r\n");
  r.TI_SequenceRaw = testing::Text("<sequence name=\"S\" number=\"2\"/>\r\n");
  r.SrcTitleInfoRaw = testing::Text("<src-title-info>x</src-title-info>\r\n");
  r.DI_AuthorRaw = testing::Text("<author><nickname>old</nickname></author>\r\n");
  r.DI_SrcOcrRaw = testing::Text("<src-ocr>ocr</src-ocr>\r\n");
  r.DI_HistoryRaw = testing::Text("<history><p>h</p></history>\r\n");
  r.PublishInfoRaw = testing::Text("<publish-info>p</publish-info>\r\n");
  r.CustomInfoRaw = testing::Text("<custom-info info-type=\"a\">c</custom-info>\r\n");
  r.OutputRaw = testing::Text("<output mode=\"free\"/>\r\n");

  const std::string text = Build();
  const std::string expected =
      " <title-info>\r\n"
      "   <author>\r\n     <first-name></first-name>\r\n     <last-name></last-name>\r\n   </author>\r\n"
      "<author><nickname>five</nickname></author>\r\n"
      "   <book-title></book-title>\r\n"
      "   <annotation>\r\n<p>a &amp; b</p>\r\n<p>c</p>\r\n   </annotation>\r\n"
      "   <keywords>k1, k2</keywords>\r\n"
      "<date>1863</date>\r\n"
      "   <coverpage><image xlink:href=\"#c.jpg\"/></coverpage>\r\n"
      "   <lang>ru</lang>\r\n"
      "   <src-lang>fr</src-lang>\r\n"
      "<translator><last-name>T</last-name></translator>\r\n"
      "<sequence name=\"S\" number=\"2\"/>\r\n"
      " </title-info>\r\n"
      "<src-title-info>x</src-title-info>\r\n"
      " <document-info>\r\n"
      "<author><nickname>old</nickname></author>\r\n"
      "   <program-used>Pellimore</program-used>\r\n"
      "   <date></date>\r\n"
      "<src-ocr>ocr</src-ocr>\r\n"
      "   <id></id>\r\n"
      "   <version>1.0</version>\r\n"
      "<history><p>h</p></history>\r\n"
      " </document-info>\r\n"
      "<publish-info>p</publish-info>\r\n"
      "<custom-info info-type=\"a\">c</custom-info>\r\n"
      "<output mode=\"free\"/>\r\n"
      "</description>\r\n";
  EXPECT_EQ(text.substr(text.find(" <title-info>")), expected);
}

// Co-author 1 is fixed, so the slice after its block shows co-author 2's block. Any first or last
// name, home page or mail forces both name elements, even if empty. A nickname alone gives only a
// nickname element, and a middle name alone drops the block. Home pages and mails split on ";"
// with blank items dropped.
TEST_F(DescriptionWriterTest, AuthorBlockRules) {
  struct Case {
    const char* name;
    std::string first, middle, last, nick, homePages, emails;
    std::string expected;  // the block of co-author 2, empty when it is left out
  };
  const std::string open = "   <author>\r\n";
  const std::string close = "   </author>\r\n";
  const std::vector<Case> cases = {
      {"first name only", "Ivan", "", "", "", "", "",
       open + "     <first-name>Ivan</first-name>\r\n     <last-name></last-name>\r\n" + close},
      {"nickname only", "", "", "", "nick", "", "", open + "     <nickname>nick</nickname>\r\n" + close},
      {"middle name only", "", "M", "", "", "", "", ""},
      {"all names", "A", "B", "C", "D", "", "",
       open +
           "     <first-name>A</first-name>\r\n     <middle-name>B</middle-name>\r\n"
           "     <last-name>C</last-name>\r\n     <nickname>D</nickname>\r\n" +
           close},
      {"home pages and mails only", "", "", "", "", "h1;h2", " ;m1",
       open +
           "     <first-name></first-name>\r\n     <last-name></last-name>\r\n"
           "     <home-page>h1</home-page>\r\n     <home-page>h2</home-page>\r\n     <email>m1</email>\r\n" +
           close},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r.E_TI_AFName = testing::Text("X");
    r.E_TI_ALName = testing::Text("Y");
    r.E_TI_AFName2 = testing::Text(c.first);
    r.E_TI_AMName2 = testing::Text(c.middle);
    r.E_TI_ALName2 = testing::Text(c.last);
    r.TI_ANickName2 = testing::Text(c.nick);
    r.TI_AHomePage2 = testing::Text(c.homePages);
    r.TI_AEMail2 = testing::Text(c.emails);
    const std::string first =
        open + "     <first-name>X</first-name>\r\n     <last-name>Y</last-name>\r\n" + close;
    const std::string body = TitleInfoBody();
    // The slice up to book-title holds exactly the author blocks.
    EXPECT_EQ(body.substr(0, body.find("   <book-title>")), first + c.expected);
  }
}

// Add writes the held author followed by the new one, Replace writes only the new one, and Ignore
// keeps only the held one.
TEST_F(DescriptionWriterTest, DocumentAuthorChoice) {
  r.DI_AuthorRaw = testing::Text("<author><nickname>old</nickname></author>\r\n");
  r.E_DI_NickName = testing::Text("me");
  const std::string oldAuthor = r.DI_AuthorRaw.Bytes();
  const std::string newAuthor = "   <author>\r\n     <nickname>me</nickname>\r\n   </author>\r\n";
  const std::string program = "   <program-used>";

  r.DocAuthor = DocAuthorChoice::Add;
  std::string body = DocumentInfoBody();
  EXPECT_EQ(body.substr(0, body.find(program)), oldAuthor + newAuthor);
  r.DocAuthor = DocAuthorChoice::Replace;
  body = DocumentInfoBody();
  EXPECT_EQ(body.substr(0, body.find(program)), newAuthor);
  r.DocAuthor = DocAuthorChoice::Ignore;
  body = DocumentInfoBody();
  EXPECT_EQ(body.substr(0, body.find(program)), oldAuthor);

  // With every document-author field empty, Replace still writes a block with empty first and last
  // names.
  r.E_DI_NickName = HeaderText();
  r.DocAuthor = DocAuthorChoice::Replace;
  body = DocumentInfoBody();
  EXPECT_EQ(
      body.substr(0, body.find(program)),
      "   <author>\r\n     <first-name></first-name>\r\n     <last-name></last-name>\r\n   </author>\r\n");
}

// Empty text gives the program's name alone. Text that already holds the name in upper or lower
// case is kept trimmed with nothing appended. Other text is trimmed only at the front before ", "
// and the name are added.
TEST_F(DescriptionWriterTest, ProgramUsed) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "Pellimore"},
      {"Some Tool", "Some Tool, Pellimore"},
      {"PELLIMORE 2", "PELLIMORE 2"},
      {"  FB Tools  ", "FB Tools  , Pellimore"},
      {" x pellimore ", "x pellimore"},
  };
  for (const auto& [program, expected] : cases) {
    SCOPED_TRACE(program);
    r.DI_ProgramUsed = testing::Text(program);
    EXPECT_NE(DocumentInfoBody().find("   <program-used>" + expected + "</program-used>\r\n"),
              std::string::npos);
  }
}

// A valid masked date gives the value attribute. An impossible day falls back to the typed text as
// the value. Single-digit day and month are accepted, while slashes, a two-digit year, or blank
// and empty masks give no attribute. A quote in the text is escaped only inside the attribute.
TEST_F(DescriptionWriterTest, DateLine) {
  struct Case {
    std::string masked, text, expected;
  };
  const std::vector<Case> cases = {
      {"01.02.2008", "", R"(   <date value="2008-02-01"></date>)"},
      {"29.02.2007", "Feb 2007", R"(   <date value="Feb 2007">Feb 2007</date>)"},
      {"  .  .    ", "", "   <date></date>"},
      {"", "", "   <date></date>"},
      {"1.2.2008", "x", R"(   <date value="2008-02-01">x</date>)"},
      {"01/02/2008", "", "   <date></date>"},
      {"01.02.08", "", "   <date></date>"},
      {"", "a\"b & c", R"(   <date value="a&quot;b &amp; c">a"b &amp; c</date>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.masked + " / " + c.text);
    r.ME_Date = testing::Text(c.masked);
    r.E_DI_Date = testing::Text(c.text);
    // On failure, the message prints the section so the actual date line can be seen.
    EXPECT_NE(DocumentInfoBody().find(c.expected + "\r\n"), std::string::npos) << DocumentInfoBody();
  }
}

// "&" is escaped unless it starts a reference that is already written (named, decimal or hex). "<"
// is escaped but ">" is not. src-url entries split on ";", with each one escaped the same way.
TEST_F(DescriptionWriterTest, TypedTextIsEscapedAndReferencesKept) {
  r.E_TI_BookTitle = testing::Text("Tom & Jerry &amp; &#169; &#xA9; <3");
  r.E_TI_Genre = testing::Text(";sf;; ");
  r.E_DI_Src_Url = testing::Text("http://example.org/?a=1&amp;b=2; http://x.org/?a&b");
  r.E_TI_AFName = testing::Text("A&B");
  r.E_TI_ALName = testing::Text("<C>");
  const std::string title = TitleInfoBody();
  EXPECT_NE(title.find("   <book-title>Tom &amp; Jerry &amp; &#169; &#xA9; &lt;3</book-title>\r\n"),
            std::string::npos);
  EXPECT_NE(title.find("     <first-name>A&amp;B</first-name>\r\n     <last-name>&lt;C></last-name>\r\n"),
            std::string::npos);
  // rfind with position 0 is a starts-with test: the genre list ";sf;; " must give exactly one
  // genre, placed first.
  EXPECT_EQ(title.rfind("   <genre>sf</genre>\r\n   <author>\r\n", 0), 0u) << "exactly one genre";
  const std::string info = DocumentInfoBody();
  EXPECT_NE(info.find("   <src-url>http://example.org/?a=1&amp;b=2</src-url>\r\n"
                      "   <src-url>http://x.org/?a&amp;b</src-url>\r\n"),
            std::string::npos);
}

// The trimmed title is written back into the header. A blank language falls back to ru, and a
// whitespace-only annotation is left out entirely. UTF-8 output sets SaveAsUtf8 and names utf-8 in
// the declaration.
TEST_F(DescriptionWriterTest, TrimsFieldsAndChoosesTheEncoding) {
  r.E_TI_BookTitle = testing::Text(" Title\t");
  r.E_TI_Language = testing::Text("   ");
  r.Memo3 = testing::Text("  ");
  workspace.codePage.output = OutputEncoding::Utf8;
  const std::string text = Build();
  EXPECT_EQ(r.E_TI_BookTitle.Bytes(), "Title");
  EXPECT_TRUE(r.SaveAsUtf8);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), R"(<?xml version="1.0" encoding="utf-8"?>)");
  EXPECT_NE(text.find("   <lang>ru</lang>\r\n"), std::string::npos);
  EXPECT_EQ(text.find("annotation"), std::string::npos);
}

// The test expects working page 1250 to give an empty encoding attribute instead of a windows-1250
// name.
TEST_F(DescriptionWriterTest, EmptySystemEncodingGivesAnEmptyAttribute) {
  workspace.platform.codePage = CodePage(1250);
  const std::string text = Build();
  EXPECT_EQ(text.substr(0, text.find("\r\n")), R"(<?xml version="1.0" encoding=""?>)");
}

// For pages 1251 to 1253, the declaration must name windows- followed by the working page number.
TEST_F(DescriptionWriterTest, TheDeclarationNamesTheWorkingPageTheBytesAreIn) {
  for (int page : {1251, 1252, 1253}) {
    SCOPED_TRACE(page);
    workspace.platform.codePage = CodePage(page);  // as Settings › Working code page changes it
    const std::string text = Build();
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              "<?xml version=\"1.0\" encoding=\"windows-" + std::to_string(page) + "\"?>");
  }
}

}  // namespace
}  // namespace pellimore
