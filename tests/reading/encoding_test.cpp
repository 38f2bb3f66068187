/*
 * Tests how reading a book's description settles its encoding: the header's UTF-8 flag and source
 * and save charsets, the code-page list entry, the output radio buttons, the status panels and the
 * title's bytes. It also tests how saving later picks an output encoding from the box. Most cases
 * build a fresh ReaderFixture, write a book into a TempFolder, run GetDescription on it and check
 * the workspace it leaves. Others call ChooseOutputEncoding, DecodeDocumentText, the charset
 * appliers or CountLostCharactersInBody directly. Several tests first seed state "left by the
 * previous book", so a reading that fails to reset that state fails the expectations.
 */
#include "reading/encoding.h"

#include <gtest/gtest.h>

#include "reader_fixtures.h"
#include "reading/description_reader.h"
#include "text/charset.h"
#include "text/codepage.h"

namespace pellimore {
namespace {

using testing::ReaderFixture;
using testing::TempFolder;
using testing::W;

// Positions in the code-page list that ComboBox2Index is expected to land on after reading a Greek
// or a RUSSIAN_CHARSET book.
constexpr int kGreekEntry = 7;
constexpr int kRussianEntry = 13;

// A book with the given declaration line and a Cyrillic title in UTF-8.
std::string BookWith(std::string_view declaration) {
  // The declaration comes first, so an empty one gives a book that opens directly at FictionBook.
  // The title is the only non-ASCII text, which lets the title check show whether and how it was
  // decoded.
  return std::string(declaration) +
         "\n<FictionBook><description><title-info><book-title>Ёж</book-title></title-info>"
         "</description><body/></FictionBook>\n";
}

// When utf8 is true the charset field is not consulted: the loop expects both charsets to keep the
// seeded RUSSIAN_CHARSET instead.
struct DeclarationCase {
  const char* name;
  const char* declaration;
  bool utf8;
  CharsetId charset;  // SourceCharset and SaveCharset afterwards
  // Expected text of status panel 1, the encoding name shown for the book.
  const char* status;
  int entry;  // ComboBox2Index afterwards (starting from RUSSIAN_CHARSET)
  // A single-byte encoding without an entry of its own: texts converted from it when read.
  const char* convertedFrom = "";
};

// Only the spelling utf-8, in any letter case and either quote, counts as UTF-8; "utf8" without
// the hyphen falls back to the working page's name and the default entry, as an unknown name
// would.
TEST(ReadDeclaredEncoding, EachDeclarationForm) {
  const DeclarationCase cases[] = {
      {"utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>", true, 0, "utf-8", kRussianEntry},
      {"utf-8 in capitals", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", true, 0, "utf-8", kRussianEntry},
      {"utf-8 in apostrophes", "<?xml version='1.0' encoding='utf-8'?>", true, 0, "utf-8", kRussianEntry},
      {"utf-8 before another attribute", "<?xml encoding=\"Utf-8\" standalone=\"yes\"?>", true, 0, "utf-8",
       kRussianEntry},
      {"utf8 without hyphen", "<?xml version=\"1.0\" encoding=\"utf8\"?>", false, DEFAULT_CHARSET,
       "windows-1251", CodePageBox::kDefaultEntry},
      {"the system's code page", "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>", false, DEFAULT_CHARSET,
       "windows-1251", CodePageBox::kDefaultEntry},
      {"greek", "<?xml version=\"1.0\" encoding=\"windows-1253\"?>", false, GREEK_CHARSET, "windows-1253",
       kGreekEntry},
      // Encodings without an entry of their own are converted into the working code page, so a
      // save declares the code page that its bytes are in.
      {"vietnamese, not in the list", "<?xml version=\"1.0\" encoding=\"windows-1258\"?>", false,
       DEFAULT_CHARSET, "windows-1258", CodePageBox::kDefaultEntry, "windows-1258"},
      {"koi8-r, outside the table", "<?xml version=\"1.0\" encoding=\"koi8-r\"?>", false, DEFAULT_CHARSET,
       "koi8-r", CodePageBox::kDefaultEntry, "koi8-r"},
      // Without an encoding name, well-formed UTF-8 bytes are read as XML's default encoding.
      {"no encoding attribute", "<?xml version=\"1.0\"?>", true, 0, "utf-8", kRussianEntry},
      {"no declaration", "", true, 0, "utf-8", kRussianEntry},
      {"a declaration after a comment still decides",
       "<!-- c --><?xml version=\"1.0\" encoding=\"windows-1251\"?>", false, DEFAULT_CHARSET, "windows-1251",
       CodePageBox::kDefaultEntry},
  };
  // Each case gets its own fixture and folder, so only the deliberate seeding below carries over
  // between books.
  for (const DeclarationCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderFixture f;
    TempFolder folder;
    // The previous book was UTF-8 and left RUSSIAN_CHARSET in the list and the state.
    HeaderRecord& header = f.workspace.header;
    header.SourceIsUtf8 = true;
    header.SourceCharset = header.SaveCharset = RUSSIAN_CHARSET;
    f.workspace.codePage.ComboBox2Index = kRussianEntry;
    f.workspace.codePage.output = OutputEncoding::Utf8;

    // GetDescription reads the file just written; everything checked afterwards comes from that
    // one call.
    GetDescription(f.workspace, folder.Write("book.fb2", BookWith(c.declaration)));

    EXPECT_EQ(header.SourceIsUtf8, c.utf8);
    // A UTF-8 book leaves both charsets at the seeded RUSSIAN_CHARSET; any other book sets both to
    // the case's charset, for example GREEK_CHARSET for windows-1253.
    EXPECT_EQ(header.SourceCharset, c.utf8 ? RUSSIAN_CHARSET : c.charset);
    EXPECT_EQ(header.SaveCharset, c.utf8 ? RUSSIAN_CHARSET : c.charset);
    EXPECT_EQ(f.workspace.statusPanels[1].Utf8(), c.status);
    EXPECT_EQ(f.workspace.codePage.ComboBox2Index, c.entry);
    EXPECT_EQ(f.workspace.codePage.SavesAsUtf8(), c.utf8);
    // Fix is off in a fresh fixture, and in every case here reading leaves the output buttons
    // reachable by Tab.
    EXPECT_TRUE(f.workspace.codePage.outputTabStop);
    // Decoded only under a UTF-8 declaration or from a converted encoding; otherwise the bytes
    // stay as written.
    EXPECT_EQ(header.SourceConvertedFrom, c.convertedFrom);
    // Three paths give the expected title. A converted encoding's case reinterprets the UTF-8
    // source bytes as that encoding, then turns them into working-page bytes. A UTF-8 book's title
    // becomes working-page bytes through W. Any other book keeps the raw source bytes unchanged.
    const std::string title =
        *c.convertedFrom ? Utf8ToWorking(testing::TestCodePage(), SingleByteToUtf8(c.convertedFrom, "Ёж"))
        : c.utf8         ? W("Ёж")
                         : std::string("Ёж");
    EXPECT_EQ(header.E_TI_BookTitle.Bytes(), title);
  }
}

// Of these declarations only windows-1253, in either letter case, names a page in panel 2. Every
// other one clears the stale value, including the working page, UTF-8 and the converted pages.
TEST(ReadDeclaredEncoding, StatusPanel2NamesTheCodePageThatWouldShowTheBook) {
  const std::pair<const char*, const char*> cases[] = {
      // Pages the reader converts (no entry of their own in the list) show right already.
      {"windows-1253", "CP1253"},
      {"WINDOWS-1253", "CP1253"},
      {"windows-1250", ""},
      {"windows-1258", ""},
      {"cp1250", ""},
      {"windows-1251", ""},
      {"utf-8", ""},
      {"koi8-r", ""},
      {"windows-932", ""},
      {"iso-8859-5", ""},
  };
  for (const auto& [encoding, panel] : cases) {
    SCOPED_TRACE(encoding);
    ReaderFixture f;  // working code page 1251
    TempFolder folder;
    // Seeded so that a reading which never touches panel 2 would fail the empty expectations.
    f.workspace.statusPanels[2] = "CP1252";  // left by the previous book
    GetDescription(f.workspace, folder.Write("book.fb2", BookWith("<?xml version=\"1.0\" encoding=\"" +
                                                                  std::string(encoding) + "\"?>")));
    EXPECT_EQ(f.workspace.statusPanels[2].Utf8(), panel);
  }
}

// Undeclared books in these cases are not taken as UTF-8, not even pure ASCII, which is valid
// UTF-8. By contrast, the "no declaration" case above, whose title is multi-byte UTF-8, is read as
// UTF-8.
TEST(ReadDeclaredEncoding, UndeclaredSingleByteTextIsNotReadAsUtf8) {
  const std::string singleByteTitle = W("Ёж");
  const struct {
    const char* name;
    std::string book;
  } cases[] = {
      {"windows-1251 bytes", "<FictionBook><description><title-info><book-title>" + singleByteTitle +
                                 "</book-title></title-info></description><body/></FictionBook>\n"},
      {"ASCII only",
       "<FictionBook><description><title-info><book-title>Hedgehog</book-title></title-info>"
       "</description><body/></FictionBook>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderFixture f;
    TempFolder folder;
    f.workspace.header.SourceIsUtf8 = true;  // left by the previous book
    GetDescription(f.workspace, folder.Write("book.fb2", c.book));
    EXPECT_FALSE(f.workspace.header.SourceIsUtf8);
    EXPECT_EQ(f.workspace.codePage.output, OutputEncoding::CodePage);
    // With no declaration the status shows the working page's name.
    EXPECT_EQ(f.workspace.statusPanels[1].Utf8(), "windows-1251");
  }
  // A clean fixture without the seeded flag shows that undeclared single-byte title bytes are kept
  // exactly as written.
  ReaderFixture f;
  TempFolder folder;
  GetDescription(f.workspace, folder.Write("book.fb2", cases[0].book));
  EXPECT_EQ(f.workspace.header.E_TI_BookTitle.Bytes(), singleByteTitle);
}

// With Fix on, reading keeps whichever output radio button the user chose and drops its tab stop,
// while the charset list still follows the declaration to the Greek entry.
TEST(ReadDeclaredEncoding, FixKeepsTheRadioButtonsButNotTheList) {
  ReaderFixture f;
  TempFolder folder;
  CodePageBox& box = f.workspace.codePage;
  box.ChBFix = true;
  box.output = OutputEncoding::Utf8;
  GetDescription(f.workspace,
                 folder.Write("a.fb2", BookWith("<?xml version=\"1.0\" encoding=\"windows-1253\"?>")));
  EXPECT_EQ(box.output, OutputEncoding::Utf8);
  EXPECT_FALSE(box.outputTabStop);
  EXPECT_EQ(box.ComboBox2Index, kGreekEntry);
  EXPECT_EQ(f.workspace.statusPanels[1].Utf8(), "windows-1253");
  // ChooseOutputEncoding reads the box at call time, so the kept UTF-8 button wins over the Greek
  // declaration and sets SaveAsUtf8.
  EXPECT_EQ(ChooseOutputEncoding(f.workspace), "utf-8");
  EXPECT_TRUE(f.workspace.header.SaveAsUtf8);

  // The second book is UTF-8, which leaves the list on the Greek entry from the first book. Saving
  // with the code-page button therefore gives windows-1253 and GREEK_CHARSET, although the title
  // itself was decoded into working-page bytes.
  box.output = OutputEncoding::CodePage;
  GetDescription(f.workspace, folder.Write("b.fb2", BookWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>")));
  EXPECT_EQ(box.output, OutputEncoding::CodePage);
  EXPECT_EQ(f.workspace.header.E_TI_BookTitle.Bytes(), W("Ёж"));
  EXPECT_EQ(ChooseOutputEncoding(f.workspace), "windows-1253");
  EXPECT_FALSE(f.workspace.header.SaveAsUtf8);
  EXPECT_EQ(f.workspace.header.SaveCharset, GREEK_CHARSET);
}

// Only the list entry changes from case to case; the output button stays on the code page until
// the end. The default, ANSI and Russian entries all give the working page's name, windows-1251,
// and differ only in SaveCharset.
TEST(ChooseOutputEncoding, FollowsTheBoxAtTheMomentOfSaving) {
  ReaderFixture f;
  CodePageBox& box = f.workspace.codePage;
  const struct {
    int entry;
    const char* encoding;
    CharsetId charset;
  } cases[] = {
      {CodePageBox::kDefaultEntry, "windows-1251", DEFAULT_CHARSET},
      {0, "windows-1251", ANSI_CHARSET},
      {kRussianEntry, "windows-1251", RUSSIAN_CHARSET},
      {kGreekEntry, "windows-1253", GREEK_CHARSET},
      {5, "windows-1252", EASTEUROPE_CHARSET},
      {10, "windows-949", JOHAB_CHARSET},
      {11, "mac-cyrillic-2000", MAC_CHARSET},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    box.ComboBox2Index = c.entry;
    EXPECT_EQ(ChooseOutputEncoding(f.workspace), c.encoding);
    EXPECT_EQ(f.workspace.header.SaveCharset, c.charset);
    EXPECT_FALSE(f.workspace.header.SaveAsUtf8);
  }
  // Switching the button to UTF-8 overrides whatever entry the list holds.
  box.output = OutputEncoding::Utf8;
  EXPECT_EQ(ChooseOutputEncoding(f.workspace), "utf-8");
  EXPECT_TRUE(f.workspace.header.SaveAsUtf8);
}

TEST(ChooseOutputEncoding, AWorkingPageWithoutAnEncodingNameGivesAnEmptyName) {
  ReaderFixture f;
  // Only the working page differs from the fixture's 1250; for it the chooser returns an empty
  // name and falls back to DEFAULT_CHARSET.
  f.workspace.platform.codePage = CodePage(1250);
  const std::string name = ChooseOutputEncoding(f.workspace);
  EXPECT_EQ(name, "");
  EXPECT_EQ(f.workspace.header.SaveCharset, DEFAULT_CHARSET);
}

// With SourceIsUtf8 set, each UTF-8 character becomes one working-page byte. Every character that
// cannot be taken over becomes a single '?': a stray byte, a sequence cut off at the end, a
// four-byte character, or a character the page lacks. ASCII, entities included, passes through
// untouched.
TEST(DecodeDocumentText, DecodesCharacterByCharacter) {
  ReaderFixture f;
  f.workspace.header.SourceIsUtf8 = true;
  const struct {
    const char* name;
    std::string utf8;
    std::string expected;
  } cases[] = {
      {"Cyrillic", "Привет", W("Привет")},
      {"one stray byte",
       "При\xFF"
       "вет",
       W("При?вет")},
      {"a cut sequence at the end", "ёж\xD0", W("ёж?")},
      {"a four-byte character",
       "a\xF0\x9F\x98\x80"
       "b",
       "a?b"},
      {"a character the code page lacks",
       "a\xE4\xB8\xAD"
       "b",
       "a?b"},
      {"plain ASCII", "x &amp; y", "x &amp; y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeDocumentText(f.workspace, c.utf8), c.expected);
  }
  // With the flag cleared the text comes back byte for byte, invalid UTF-8 included.
  f.workspace.header.SourceIsUtf8 = false;
  EXPECT_EQ(DecodeDocumentText(f.workspace, "При\xFF"), "При\xFF");
}

// Entry 0 gives ANSI_CHARSET, equal to the SourceCharset already held. ApplySelectedCharset
// therefore records it but leaves FieldsCharset at DEFAULT_CHARSET.
TEST(ApplyCharset, AppliesOnlyAChangedCharset) {
  ReaderFixture f;
  CodePageBox& box = f.workspace.codePage;
  HeaderRecord& header = f.workspace.header;

  box.ComboBox2Index = 0;  // ANSI_CHARSET as the first action: SourceCharset is already 0
  ApplySelectedCharset(f.workspace);
  EXPECT_EQ(box.FieldsCharset, DEFAULT_CHARSET);
  EXPECT_EQ(header.SourceCharset, ANSI_CHARSET);

  // Greek differs from the held charset, so it reaches the fields, and the CharsetApplying guard
  // is clear again once the call returns.
  box.ComboBox2Index = kGreekEntry;
  ApplySelectedCharset(f.workspace);
  EXPECT_EQ(box.FieldsCharset, GREEK_CHARSET);
  EXPECT_EQ(header.SourceCharset, GREEK_CHARSET);
  EXPECT_FALSE(box.CharsetApplying);

  SelectCharsetEntry(f.workspace, RUSSIAN_CHARSET);  // from code: no fonts change
  EXPECT_EQ(box.ComboBox2Index, kRussianEntry);
  EXPECT_EQ(box.FieldsCharset, GREEK_CHARSET);

  // ApplyCharset moves the list, to entry 1 for Arabic, as well as setting the fields' charset.
  ApplyCharset(f.workspace, CharsetAsker::Other, ARABIC_CHARSET);
  EXPECT_EQ(box.ComboBox2Index, 1);
  EXPECT_EQ(box.FieldsCharset, ARABIC_CHARSET);

  box.CharsetApplying = true;  // while ApplyCharset runs, the list's handler does nothing
  box.ComboBox2Index = kGreekEntry;
  ApplySelectedCharset(f.workspace);
  // The guard makes the handler return early, so the fields keep Arabic although the list now
  // shows Greek.
  EXPECT_EQ(box.FieldsCharset, ARABIC_CHARSET);
}

// A charset with no list entry, such as VIETNAMESE_CHARSET or the unknown value 99, leaves the
// current selection alone; OEM_CHARSET has an entry and is selected.
TEST(SelectCharsetEntry, KeepsTheSelectionForCharsetsOutsideTheList) {
  ReaderFixture f;
  f.workspace.codePage.ComboBox2Index = kGreekEntry;
  SelectCharsetEntry(f.workspace, VIETNAMESE_CHARSET);
  EXPECT_EQ(f.workspace.codePage.ComboBox2Index, kGreekEntry);
  SelectCharsetEntry(f.workspace, 99);
  EXPECT_EQ(f.workspace.codePage.ComboBox2Index, kGreekEntry);
  SelectCharsetEntry(f.workspace, OEM_CHARSET);
  EXPECT_EQ(f.workspace.codePage.ComboBox2Index, 12);
}

// Fix on disables both the radio buttons and the list, and UpdateOutputTabStop then drops the tab
// stop. After Fix is turned off, UpdateFixState re-enables both, and the tab stop only returns
// once UpdateOutputTabStop runs again.
TEST(CodePageBox, FixAndRadioButtonHandlers) {
  ReaderFixture f;
  CodePageBox& box = f.workspace.codePage;
  box.ChBFix = true;
  UpdateFixState(f.workspace);
  EXPECT_FALSE(box.outputEnabled);
  EXPECT_FALSE(box.ComboBox2Enabled);

  box.output = OutputEncoding::Utf8;
  UpdateOutputTabStop(f.workspace);
  EXPECT_FALSE(box.outputTabStop);

  box.ChBFix = false;
  UpdateFixState(f.workspace);
  EXPECT_TRUE(box.outputEnabled);
  EXPECT_TRUE(box.ComboBox2Enabled);
  UpdateOutputTabStop(f.workspace);
  EXPECT_TRUE(box.outputTabStop);
}

// Opening counts lost characters in the description right away. The body is counted on opening
// only when it keeps its single-byte bytes; otherwise CountLostCharactersInBody fills it later.
// lostExample names the first lost character as a code point, or says "a malformed sequence".
TEST(CountLostCharacters, CharactersTheCodePageLacksAreCountedInTheHeaderAndTheBody) {
  const struct {
    const char* what;
    std::string document;
    std::size_t inHeader, inBody;
    const char* example;
  } cases[] = {
      {"UTF-8, one in each part",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><FictionBook><description><title-info><book-title>"
       "s\u0142ucham \u0401\u0436</book-title></title-info></description><body><p>\u5173\u4e8e</p></body>"
       "</FictionBook>",
       1, 2, "U+0142"},
      {"a byte order mark is no character of the book",
       "\xEF\xBB\xBF<?xml version=\"1.0\" "
       "encoding=\"utf-8\"?><FictionBook><body><p>\u0401</p></body></FictionBook>",
       0, 0, ""},
      {"malformed UTF-8 in the body",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><FictionBook><BODY>\xC3</BODY></FictionBook>", 0, 1,
       "a malformed sequence"},
      {"single-byte text keeps its bytes",
       "<?xml version=\"1.0\" encoding=\"windows-1253\"?><FictionBook><body>\xE1</body></FictionBook>", 0, 0,
       ""},
      {"koi8-r, every letter held by 1251",
       "<?xml version=\"1.0\" "
       "encoding=\"koi8-r\"?><FictionBook><body>\xF0\xD2\xC9\xD7\xC5\xD4</body></FictionBook>",
       0, 0, ""},
      {"iso-8859-2 letters that 1251 lacks",
       "<?xml version=\"1.0\" "
       "encoding=\"iso-8859-2\"?><FictionBook><description>\xB3</description><body>\xE6\xEA"
       "</body></FictionBook>",
       1, 2, "U+0142"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderFixture f;
    TempFolder folder;
    GetDescription(f.workspace, folder.Write("book.fb2", c.document));
    EXPECT_EQ(f.workspace.source.lostInHeader, c.inHeader);
    EXPECT_EQ(f.workspace.source.lostInBody.has_value(), !BodyNeedsDecoding(f.workspace.header))
        << "opening counts a body only when it keeps its single-byte bytes";
    CountLostCharactersInBody(f.workspace, c.document);
    EXPECT_EQ(f.workspace.source.lostInBody, c.inBody);
    EXPECT_EQ(f.workspace.source.lostExample, c.example);
    // A UTF-8 book saved as UTF-8 keeps its body's bytes: only the description counts then.
    EXPECT_EQ(LostCharactersOnSave(f.workspace.source, f.workspace.header.SourceIsUtf8, true),
              f.workspace.header.SourceIsUtf8 ? c.inHeader : c.inHeader + c.inBody);
    EXPECT_EQ(LostCharactersOnSave(f.workspace.source, f.workspace.header.SourceIsUtf8, false),
              c.inHeader + c.inBody);
  }
}

// KOI8-R has no entry of its own, so its bytes are converted into the working page on reading. The
// panel still names koi8-r, but a save must declare windows-1251.
TEST(ReadDeclaredEncoding, AConvertedBookIsSavedUnderTheWorkingCodePagesName) {
  ReaderFixture f;
  TempFolder folder;
  GetDescription(f.workspace, folder.Write("book.fb2",
                                           "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>\n<FictionBook>"
                                           "<description><title-info><book-title>\xB3\xD6"
                                           "</book-title></title-info></description></FictionBook>"));
  EXPECT_EQ(f.workspace.header.E_TI_BookTitle.Bytes(), W("Ёж"));
  EXPECT_EQ(f.workspace.statusPanels[1].Utf8(), "koi8-r");
  EXPECT_EQ(ChooseOutputEncoding(f.workspace), "windows-1251") << "the bytes are now in code page 1251";
}

}  // namespace
}  // namespace pellimore
