/*
 * Checks custom file-name templates, in which fields in braces, optionally followed by a colon and
 * a width, are filled from a HeaderRecord. A field that comes out empty drops the separator next
 * to it. The tests also cover latin output, NameTemplateProblem's messages for bad templates, and
 * MakeTargetName's fallback to the old file name. Literals are written in UTF-8 and converted by W
 * into the working code page the header fields use.
 */
#include "writing/name_template.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "writing/output_naming.h"

namespace pellimore {
namespace {

// W converts a UTF-8 literal into the test code page, in which headers and expected names are
// compared.
std::string W(std::string_view utf8) { return Utf8ToWorking(testing::TestCodePage(), utf8); }

// Three headers: everything filled; no series, two authors and a title with characters a file
// system refuses; no author, a series number that is no whole number and a nested series.
HeaderRecord FullHeader() {
  HeaderRecord r;
  r.E_TI_ALName = testing::Text(W("Толстой")), r.E_TI_AFName = testing::Text(W("Лев")),
  r.E_TI_AMName = testing::Text(W("Николаевич"));
  // The spaces around the title are not part of any expected name, so titles are trimmed.
  r.E_TI_BookTitle = testing::Text(W(" Война и Мир "));
  // The number 2 under {number:02} gives "02".
  r.TI_SequenceRaw = testing::Text(W("<sequence name=\"Эпопея\" number=\"2\"/>\r\n"));
  r.E_TI_Genre = testing::Text("prose_classic; prose_history");
  r.E_TI_Language = testing::Text("ru");
  r.TI_DateRaw = testing::Text("<date value=\"1869-01-01\">1869</date>\r\n");
  return r;
}

HeaderRecord NoSeriesHeader() {
  HeaderRecord r;
  r.E_TI_ALName = testing::Text("Smith"), r.E_TI_AFName = testing::Text("John");
  r.E_TI_ALName2 = testing::Text("Doe"), r.E_TI_AFName2 = testing::Text("Jane");
  r.E_TI_BookTitle = testing::Text("XML: Basics?");
  r.E_TI_Language = testing::Text("en");
  return r;
}

HeaderRecord NoAuthorHeader() {
  HeaderRecord r;
  r.E_TI_BookTitle = testing::Text(W("Сборник"));
  r.TI_SequenceRaw = testing::Text(W(
      "<sequence name=\"Цикл\" number=\"2.5\"><sequence name=\"Внутренний\" number=\"1\"/></sequence>\r\n"));
  return r;
}

TEST(NameTemplate, FieldsAndDroppedSeparators) {
  // Each case gives a template, whether to write in latin, and the names expected for the three
  // headers. An empty field takes its separator with it: "{author}/{series}/{number:02} {title}"
  // gives "Smith J./XML Basics" with no series. Characters like ":" and "?" are removed, {genre}
  // keeps only the first genre, "." and ".." parts and their slashes are dropped, and a field name
  // in capitals is still known.
  const struct {
    const char* text;
    bool latin;
    const char* full;
    const char* noSeries;
    const char* noAuthor;
  } cases[] = {
      {"{author}/{series}/{number:02} {title}", false, "Толстой Л.Н./Эпопея/02 Война и Мир",
       "Smith J./XML Basics", "Цикл/02.5 Сборник"},
      {"{authors} - {title} ({year})", false, "Толстой Л.Н. - Война и Мир (1869)",
       "Smith J. Doe J. - XML Basics", "Сборник"},
      {"{genre}/{lang}/{series} [{number}] {title}", false, "prose_classic/ru/Эпопея [2] Война и Мир",
       "en/XML Basics", "Цикл [2.5] Сборник"},
      {"{author}/{title}", true, "Tolstoj L.N./Vojna I Mir", "Smith J./Xml Basics", "Sbornik"},
      {"../{title}/./", false, "Война и Мир/", "XML Basics/", "Сборник/"},
      {"{Series:3}", false, "Эпопея", "", "Цикл"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Every template in the table is valid.
    EXPECT_FALSE(NameTemplateProblem(c.text));
    const CodePage& page = testing::TestCodePage();
    EXPECT_EQ(TemplateTargetName(FullHeader(), c.text, c.latin, page), W(c.full));
    EXPECT_EQ(TemplateTargetName(NoSeriesHeader(), c.text, c.latin, page), W(c.noSeries));
    EXPECT_EQ(TemplateTargetName(NoAuthorHeader(), c.text, c.latin, page), W(c.noAuthor));
  }
}

TEST(NameTemplate, Problems) {
  // Each malformed template gets its own message, naming the unknown field with any width written
  // after it.
  EXPECT_EQ(NameTemplateProblem("{author"), "unclosed {");
  EXPECT_EQ(NameTemplateProblem("{publisher}/{title}"), "unknown field {publisher}");
  EXPECT_EQ(NameTemplateProblem("{number:x}"), "unknown field {number:x}");
  EXPECT_EQ(NameTemplateProblem("title}"), "} without {");
  // A template of spaces only counts as empty.
  EXPECT_EQ(NameTemplateProblem("  "), "the template is empty");
}

TEST(NameTemplate, TargetNameKeepsTheOldNameWhereTheTemplateGivesNone) {
  Workspace workspace = testing::TestWorkspace();
  workspace.header = NoSeriesHeader();
  workspace.header.CurrentFileName = FilePath("/books/old.fb2");
  SaveSettings settings;
  settings.nameTemplate = NameTemplate::Custom;
  settings.nameTemplateText = testing::Text("{lang}/{series}");
  // "{lang}/{series}" with no series gives "en/" with nothing after it, so the old file name
  // "old.fb2" fills the empty last part. With a full header, ".fb2" is added to the template's
  // result.
  EXPECT_EQ(MakeTargetName(workspace, settings).Bytes(), "en/old.fb2");
  workspace.header = FullHeader();
  settings.nameTemplateText = testing::Text("{author}/{series}/{number:02} {title}");
  EXPECT_EQ(MakeTargetName(workspace, settings).Bytes(), "Толстой Л.Н./Эпопея/02 Война и Мир.fb2");
}

}  // namespace
}  // namespace pellimore
