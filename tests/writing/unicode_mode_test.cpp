// The Unicode working mode: the text utilities agree with code page 1251 on what that page holds
// and keep every other character; reading and saving keep every character of a book.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "reading/description_reader.h"
#include "support/test_support.h"
#include "text/codepage.h"
#include "text/genre_field.h"
#include "text/translit.h"
#include "text/trim.h"
#include "writing/description_writer.h"
#include "writing/document_sinks.h"
#include "writing/output_naming.h"
#include "writing/referencing_sink.h"
#include "writing/save_pipeline.h"

namespace pellimore {
namespace {

using testing::ReadFileBytes;

// kUnicode is code page number 65001, as UnicodeMode.TextUtilitiesKeepLettersBeyondCodePage1251
// checks.
const CodePage kCp1251(1251);
const CodePage kUnicode(CodePage::kUtf8);
// The trailing slash lets a fixture name be appended directly, as OpenCopy does.
const std::string kData = std::string(PELLIMORE_TEST_DATA_DIR) + "/writing/";

// A text utility as the core runs it: on a text of the working code page.
using Utility = std::function<std::string(const CodePage&, const std::string&)>;

// Splits a genre field into parts and joins them back, so the utility shows whether the field's
// text survives the round trip unchanged.
std::string GenreRoundTrip(const std::string& text) { return JoinGenreField(SplitGenreField(text)); }

// The part before '|' is used as both last and first name, and the part after it as the middle
// name. The whole text, '|' included, becomes the title. Without a '|', bar is npos, and all three
// names and the title are the whole text. For example, "李白|静夜思" gives last and first "李白", middle
// "静夜思", and the expected Cyrillic name "李白 李.静. 李白静夜思.fb2", in which the title's '|' no longer
// appears.
std::string NameOf(const CodePage& page, const std::string& authorAndTitle, NameTemplate nameTemplate) {
  Workspace workspace = testing::TestWorkspace();
  workspace.platform.codePage = page;
  const std::size_t bar = authorAndTitle.find('|');
  workspace.header.E_TI_ALName = testing::Text(authorAndTitle.substr(0, bar));
  workspace.header.E_TI_AFName = testing::Text(authorAndTitle.substr(0, bar));
  workspace.header.E_TI_AMName = testing::Text(authorAndTitle.substr(bar == std::string::npos ? 0 : bar + 1));
  workspace.header.E_TI_BookTitle = testing::Text(authorAndTitle);
  SaveSettings settings;
  settings.nameTemplate = nameTemplate;
  // A built name is a file name, UTF-8 in both modes: back to the page to compare like with like.
  return Utf8ToWorking(page, MakeTargetName(workspace, settings).Bytes());
}

struct NamedUtility {
  const char* name;
  Utility run;
};

// Each lambda adapts one utility to the Utility signature. Utilities that take no code page ignore
// p, so for them the test checks that UTF-8 text and 1251 bytes give the same result. "initials"
// passes the text as both first and middle name.
const std::vector<NamedUtility>& Utilities() {
  static const std::vector<NamedUtility> utilities = {
      {"LowerCase", [](const CodePage& p, const std::string& t) { return LowerCase(p, t); }},
      {"Transliterate", [](const CodePage& p, const std::string& t) { return Transliterate(p, t); }},
      {"RemoveBadFileChars", [](const CodePage&, const std::string& t) { return RemoveBadFileChars(t); }},
      {"CapitalizeWords",
       [](const CodePage&, const std::string& t) { return CapitalizeWords(SpacesToUnderscores(t)); }},
      {"TrimControls", [](const CodePage&, const std::string& t) { return TrimControls(t); }},
      {"genre field", [](const CodePage&, const std::string& t) { return GenreRoundTrip(t); }},
      {"initials",
       [](const CodePage& p, const std::string& t) { return AuthorWithInitials(p, "Last", t, t); }},
      {"Cyrillic name",
       [](const CodePage& p, const std::string& t) { return NameOf(p, t, NameTemplate::Cyrillic); }},
      {"transliterated name",
       [](const CodePage& p, const std::string& t) { return NameOf(p, t, NameTemplate::Transliterated); }},
  };
  return utilities;
}

TEST(UnicodeMode, TextUtilitiesAgreeWithCodePage1251OnEveryCharacterItHolds) {
  std::string every1251Character;  // every defined byte of the page but the controls, as UTF-8
  // Starting at 32 leaves out the control bytes. Each byte is converted on its own and added as
  // UTF-8.
  for (int b = 32; b < 256; ++b) {
    if (b != 0x98) every1251Character += WorkingToUtf8(kCp1251, std::string(1, static_cast<char>(b)));
  }
  const std::vector<std::string> inputs = {
      "",
      " \t Ёлка-Палка; ЁЖ ; ; Щука \x01",
      "Толстой|Лев Николаевич",
      "ЯЗЫК: «Київ» і Ґанок — Ђорђе? <Љубав>",
      "Ўладзімір Іванаў, ёж Ёж",
      "Mixed CASE Latin_and Кириллица",
      every1251Character,
  };
  for (const NamedUtility& utility : Utilities()) {
    for (const std::string& input : inputs) {
      SCOPED_TRACE(std::string(utility.name) + ": " + input);
      // The 1251 side converts the input into the page, runs the utility, and converts the result
      // back, so both sides are compared as UTF-8 text.
      const std::string inCp1251 =
          WorkingToUtf8(kCp1251, utility.run(kCp1251, Utf8ToWorking(kCp1251, input)));
      EXPECT_EQ(utility.run(kUnicode, input), inCp1251);
    }
  }
}

TEST(UnicodeMode, TextUtilitiesKeepLettersBeyondCodePage1251) {
  struct Case {
    const char* name;
    std::string got;
    std::string expected;
  };
  // Each got is computed when the array is built, and all are compared afterwards. A malformed
  // sequence becomes one U+FFFD whatever its length: the input has two broken sequences and the
  // expected text two replacements.
  const Case cases[] = {
      {"lower case of every script", LowerCase(kUnicode, "ŁÓDŹ ΩΜΈΓΑ ЖУК ÀÉ"), "łódź ωμέγα жук àé"},
      {"transliteration leaves other scripts as they are", Transliterate(kUnicode, "ŁÓDŹ Жук 静夜思 Ёж Ω"),
       "ŁÓdŹ zhuk 静夜思 ezh Ω"},
      {"an initial is a whole character", AuthorWithInitials(kUnicode, "Żółkiewski", "Łukasz", "静"),
       "Żółkiewski Ł.静."},
      {"Cyrillic template keeps other scripts", NameOf(kUnicode, "李白|静夜思", NameTemplate::Cyrillic),
       "李白 李.静. 李白静夜思.fb2"},
      {"transliterated template keeps other scripts",
       NameOf(kUnicode, "Żółw|Ёж", NameTemplate::Transliterated), "Żółw_Ż._Żółwezh.fb2"},
      {"malformed UTF-8 becomes U+FFFD", Utf8ToWorking(kUnicode, "a\xC3(b\xF0\x9F"), "a\uFFFD(b\uFFFD"},
      {"a working text is its own UTF-8", WorkingToUtf8(kUnicode, "静 Ł"), "静 Ł"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
  // Only the two malformed sequences are counted. 静 is a character UTF-8 can hold, so it does not
  // count as lost.
  EXPECT_EQ(FindMissingCharacters(kUnicode, "静\xC3(ok\xFF").count, 2u)
      << "only malformed sequences are lost";
  EXPECT_EQ(kUnicode.Number(), 65001);
  EXPECT_EQ(kUnicode, CodePage(65001));
  EXPECT_NE(kUnicode, kCp1251);
}

// The document written through a ReferencingSink into code page 1251, fed in pieces of the given
// size so that characters and markup are split between pieces.
struct Referenced {
  std::string bytes;
  std::size_t lost;
};
// Writes the text in steps of piece bytes, with a shorter last piece when the size does not divide
// evenly. The output is converted from 1251 back to UTF-8, which is why the cases write page
// characters such as Ёж as plain letters.
Referenced ThroughReferences(std::string_view utf8, std::size_t piece) {
  std::string out;
  StringSink sink(out);
  ReferencingSink references(kCp1251, sink);
  for (std::size_t at = 0; at < utf8.size(); at += piece) references.Write(utf8.substr(at, piece));
  return {WorkingToUtf8(kCp1251, out), references.Lost()};
}

TEST(ReferencingSink, ReferencesWhereXmlReadsThemAndCountsTheRest) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string written;  // as UTF-8
    std::size_t lost;
  };
  // Characters outside the page become hex references in text and in attribute values of either
  // quote. In comments, processing instructions, CDATA, names and the DOCTYPE, XML reads no
  // references, so they become "?" and are counted as lost. For example, the comment case loses
  // its two ł but references the ł after "-->", giving 2. The names case loses 3: the start tag
  // name, the attribute name and the end tag name.
  const Case cases[] = {
      {"text", "<p>Łódź Ёж 😀</p>", "<p>&#x141;&#xF3;d&#x17A; Ёж &#x1F600;</p>", 0},
      {"attribute values in both quotes", "<a b=\"ł\" c='静'>ł</a>",
       "<a b=\"&#x142;\" c='&#x9759;'>&#x142;</a>", 0},
      {"a quote of the other kind in a value", "<a b=\"it's ł\">", "<a b=\"it's &#x142;\">", 0},
      {"comment", "<!-- ł -- ł -->ł", "<!-- ? -- ? -->&#x142;", 2},
      {"processing instruction", "<?pi ł?>ł",
       "<?pi ?"
       "?>&#x142;",
       1},
      {"CDATA", "<![CDATA[ł]]]>ł]]>", "<![CDATA[?]]]>&#x142;]]>", 1},
      {"element and attribute names", "<łx łb=\"ł\">ł</łx>", "<?x ?b=\"&#x142;\">&#x142;</?x>", 3},
      {"document type with a subset", "<!DOCTYPE x [<!ENTITY e \"ł\">]>ł",
       "<!DOCTYPE x [<!ENTITY e \"?\">]>&#x142;", 1},
      {"characters of the page stay bytes", "<a b=\"Ё\"><!--Ж-->Щ</a>", "<a b=\"Ё\"><!--Ж-->Щ</a>", 0},
  };
  for (const Case& c : cases) {
    // Pieces of 1, 2 and 3 bytes split multi-byte characters and markup across Write calls. Size +
    // 1 writes the whole text in one call.
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, c.utf8.size() + 1}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      const Referenced got = ThroughReferences(c.utf8, piece);
      EXPECT_EQ(got.bytes, c.written);
      EXPECT_EQ(got.lost, c.lost);
    }
  }
}

class UnicodeModeSave : public ::testing::Test {
 protected:
  UnicodeModeSave() {
    workspace.prompt = &prompt;
    workspace.platform.codePage = kUnicode;
    settings.mode = SaveMode::ReplaceSource;
    settings.E_Dir_To_Save = temp.Slashed();
  }

  // std::filesystem::copy_file with default options fails when the target already exists, which is
  // why the looping tests remove book.fb2 before each call. GetDescription then loads the copy
  // into the workspace, and every save in this fixture replaces that copy.
  FilePath OpenCopy(const std::string& fixture, std::string_view bytes = {}) {
    const FilePath path = temp / "book.fb2";
    if (bytes.empty()) {
      std::filesystem::copy_file(kData + fixture, path.Bytes());
    } else {
      testing::WriteFileBytes(path, bytes);
    }
    GetDescription(workspace, path);
    return path;
  }

  // An empty notSaved means the save went ahead. The bytes returned are those of the file actually
  // written.
  std::string Save(bool asUtf8) {
    workspace.codePage.output = asUtf8 ? OutputEncoding::Utf8 : OutputEncoding::CodePage;
    const SaveResult result = SaveBook(workspace, settings);
    EXPECT_EQ(result.notSaved, "");
    return ReadFileBytes(result.writtenPath);
  }

  testing::TempFolder temp;
  testing::RecordingPrompt prompt;
  Workspace workspace = testing::TestWorkspace();
  SaveSettings settings;
};

TEST_F(UnicodeModeSave, AUtf8BookKeepsEveryCharacterThroughAnEditAndBothSaves) {
  OpenCopy("unicode_mixed.fb2");
  EXPECT_EQ(workspace.header.E_TI_BookTitle.Bytes(), "静夜思 Łódź");
  EXPECT_EQ(workspace.header.E_TI_AFName.Bytes(), "Łukasz");
  EXPECT_EQ(workspace.statusPanels[1].Utf8(), "utf-8");
  workspace.header.E_TI_BookTitle += testing::Text(" — 李白");

  const std::string utf8 = Save(true);
  EXPECT_NE(utf8.find("<book-title>静夜思 Łódź — 李白</book-title>"), std::string::npos);
  EXPECT_NE(utf8.find("<section id=\"rozdział\"><p>Zażółć gęślą jaźń, Ёж, 中文 😀</p>"), std::string::npos);

  // The UTF-8 save asks nothing. The 1251 save asks once, about the comment's ł. Answering yes
  // writes that ł as "?", while other characters outside the page become references and Ёж stays
  // as page bytes.
  prompt.yesAnswer = true;
  const std::string ansi = WorkingToUtf8(kCp1251, Save(false));
  EXPECT_TRUE(prompt.questions.size() == 1 &&
              prompt.questions[0].starts_with("1 character that code page 1251"))
      << "only the comment's ł cannot be written";
  EXPECT_EQ(ansi.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>", 0), 0u);
  EXPECT_NE(
      ansi.find("<book-title>&#x9759;&#x591C;&#x601D; &#x141;&#xF3;d&#x17A; — &#x674E;&#x767D;</book-title>"),
      std::string::npos);
  EXPECT_NE(
      ansi.find("<section id=\"rozdzia&#x142;\"><p>Za&#x17C;&#xF3;&#x142;&#x107; g&#x119;&#x15B;l&#x105; "
                "ja&#x17A;&#x144;, Ёж, &#x4E2D;&#x6587; &#x1F600;</p>"),
      std::string::npos);
  EXPECT_NE(ansi.find("<!-- uwaga: ? -->"), std::string::npos);

  // Opened again, the windows-1251 book shows the same characters, and a UTF-8 save of it writes
  // them as characters again.
  const FilePath path = workspace.header.CurrentFileName;
  // After the save, CurrentFileName names the written file. Reading it again turns the references
  // back into characters, and the second status panel now shows the file's page.
  GetDescription(workspace, path);
  EXPECT_EQ(workspace.header.E_TI_BookTitle.Bytes(), "静夜思 Łódź — 李白");
  EXPECT_EQ(workspace.statusPanels[1].Utf8(), "windows-1251");
}

TEST_F(UnicodeModeSave, TheAnswerNoKeepsTheBookWhenACommentWouldLoseACharacter) {
  const FilePath path = OpenCopy("unicode_mixed.fb2");
  workspace.codePage.output = OutputEncoding::CodePage;
  // The fixture leaves yesAnswer unset, and the save is expected to be refused: notSaved gives the
  // reason, and the file stays byte for byte the fixture.
  EXPECT_EQ(SaveBook(workspace, settings).notSaved, "1 characters would be written as \"?\"");
  EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(kData + "unicode_mixed.fb2"));
}

TEST_F(UnicodeModeSave, ASingleByteBookShowsRightAndAnAnsiSaveWritesItsOwnPage) {
  struct Case {
    const char* encoding;
    const char* page;  // iconv name of the bytes
  };
  for (const Case& c : {Case{"windows-1251", "CP1251"}, Case{"koi8-r", "KOI8-R"}, Case{"", "CP1251"}}) {
    SCOPED_TRACE(c.encoding);
    const std::string declaration =
        *c.encoding ? std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?>\r\n" : "";
    const std::string body =
        "<body><p>Съешь же ещё этих мягких французских булок</p></body></FictionBook>\r\n";
    const std::string book = declaration +
                             "<FictionBook><description><title-info><book-title>Война и мир"
                             "</book-title></title-info></description>" +
                             body;
    const CodePage page = *CodePage::OfEncoding(c.page);
    std::filesystem::remove((temp / "book.fb2").Bytes());
    OpenCopy("", Utf8ToWorking(page, book));
    EXPECT_EQ(workspace.header.E_TI_BookTitle.Bytes(), "Война и мир");
    workspace.header.E_TI_BookTitle = testing::Text("Война и мир · Łódź");
    const std::string saved = Save(false);
    // A book with no declaration is written in CP1251 bytes, so the saved declaration must name
    // windows-1251.
    const std::string named = *c.encoding ? c.encoding : "windows-1251";
    EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"" + named + "\"?>", 0), 0u);
    EXPECT_NE(saved.find(Utf8ToWorking(page, "<book-title>Война и мир · &#x141;&#xF3;d&#x17A;</book-title>")),
              std::string::npos);
    // The body is compared without its final CR LF, to check that its bytes are written in the
    // book's own page.
    EXPECT_NE(saved.find(Utf8ToWorking(page, body.substr(0, body.size() - 2))), std::string::npos)
        << "the body keeps its bytes";
  }
}

// A UTF-8 book with a malformed sequence: the field shows U+FFFD, and a save says so first.
TEST_F(UnicodeModeSave, AMalformedSequenceIsShownAndAskedAbout) {
  const FilePath path = OpenCopy("",
                                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<FictionBook><description>"
                                 "<title-info><book-title>A\xC3(B</book-title></title-info></description>"
                                 "<body><p>x</p></body></FictionBook>\r\n");
  EXPECT_EQ(workspace.header.E_TI_BookTitle.Bytes(), "A\uFFFD(B");
  workspace.codePage.output = OutputEncoding::Utf8;
  // The UTF-8 save asks exactly one question about the malformed sequence and is refused when the
  // answer is not yes.
  EXPECT_EQ(SaveBook(workspace, settings).notSaved, "1 malformed sequences would be written as U+FFFD");
  EXPECT_EQ(prompt.questions,
            std::vector<std::string>{
                "1 malformed UTF-8 sequence of the source will be written as U+FFFD. Save all the same?"});
}

// A book that declares no encoding, saved "ANSI" with a letter typed: the declaration names the
// page its bytes are in, whatever the working page (the Unicode mode writes the page for ANSI saves).
TEST_F(UnicodeModeSave, ADeclarationNamesThePageItsBytesAreIn) {
  const struct {
    int working;
    const char* letter;  // UTF-8
    const char* declared;
  } cases[] = {{1251, "Ж", "windows-1251"},
               {1252, "é", "windows-1252"},
               {1253, "Ω", "windows-1253"},
               {65001, "Ж", "windows-1251"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.working);
    workspace.platform.codePage = CodePage(c.working);
    std::filesystem::remove((temp / "book.fb2").Bytes());
    OpenCopy("",
             "<FictionBook><description><title-info><book-title>T</book-title></title-info>"
             "</description><body><p>x</p></body></FictionBook>\r\n");
    // The typed letter is converted into the working page first. In the Unicode mode, with 65001,
    // an ANSI save writes page 1251, so Ж appears under the windows-1251 declaration as its 1251
    // byte.
    workspace.header.E_TI_BookTitle = testing::Text(Utf8ToWorking(workspace.platform.codePage, c.letter));
    const std::string saved = Save(false);
    EXPECT_EQ(saved.rfind(std::string("<?xml version=\"1.0\" encoding=\"") + c.declared + "\"?>", 0), 0u);
    const CodePage page = *CodePage::OfEncoding(c.declared);
    EXPECT_NE(saved.find("<book-title>" + Utf8ToWorking(page, c.letter) + "</book-title>"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace pellimore
