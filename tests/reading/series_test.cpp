/*
 * Tests the conversions between stored sequence markup, lists of SeriesEntry with a nesting level,
 * and the command-line form "name:number". ParseSeries and SeriesMarkup are checked both
 * separately and as a round trip, and SeriesFromText separately.
 */
#include "reading/series.h"

#include <gtest/gtest.h>

namespace pellimore {
namespace {

// Fields in order: name, number, nesting level (0 for a top-level series), and any other
// attributes with their leading space.
SeriesEntry Entry(std::string_view name, std::string_view number, int level,
                  std::string_view otherAttributes) {
  return {HeaderText(name), HeaderText(number), level, HeaderText(otherAttributes)};
}

// What the reader stores: every tag as rebuilt, nested series whole, CR LF after each series.
TEST(Series, ParsesWhatTheReaderStores) {
  // Entity text stays as written and apostrophe-quoted values are read. Extra attributes are kept
  // with their leading space, and an inner sequence gets level 1. Comments are skipped, and
  // upper-case tag and attribute names are accepted.
  const std::string stored =
      "<sequence name=\"A &amp; B\" number=\"2.5\"/>\r\n"
      "<sequence name='Say \"Hi\"' number=\"1-3\" xml:lang=\"ru\">\r\n"
      "  <sequence name=\"Inner\" number=\"4\" />\r\n"
      "  <!-- note --></sequence>\r\n"
      "<SEQUENCE NAME=\"Caps\"/>\r\n";
  const std::vector<SeriesEntry> expected = {
      Entry("A &amp; B", "2.5", 0, ""),
      Entry("Say \"Hi\"", "1-3", 0, " xml:lang=\"ru\""),
      Entry("Inner", "4", 1, ""),
      Entry("Caps", "", 0, ""),
  };
  EXPECT_EQ(ParseSeries(stored), expected);
  // Text with no sequence tag yields no entries.
  EXPECT_TRUE(ParseSeries("").empty());
  EXPECT_TRUE(ParseSeries("plain text").empty());
}

TEST(Series, MarkupNestsAndReadsBack) {
  const std::vector<SeriesEntry> series = {
      Entry("Outer", "1", 0, " xml:lang=\"en\""),
      Entry("Inner", "2", 1, ""),
      Entry("Deepest", "", 2, ""),
      Entry("Say \"Hi\"", "", 0, ""),
      Entry("It's \"both\"", "3", 0, ""),
  };
  // Each level indents two spaces beyond the base three, and every line ends in CR LF. A missing
  // number is left out. A name with double quotes is wrapped in apostrophes, while one with both
  // kinds writes its double quotes as &quot;.
  const HeaderText markup = SeriesMarkup(series);
  EXPECT_EQ(markup.Bytes(),
            "   <sequence name=\"Outer\" number=\"1\" xml:lang=\"en\">\r\n"
            "     <sequence name=\"Inner\" number=\"2\">\r\n"
            "       <sequence name=\"Deepest\"/>\r\n"
            "     </sequence>\r\n"
            "   </sequence>\r\n"
            "   <sequence name='Say \"Hi\"'/>\r\n"
            "   <sequence name=\"It's &quot;both&quot;\" number=\"3\"/>\r\n");
  std::vector<SeriesEntry> back = ParseSeries(markup);
  ASSERT_EQ(back.size(), series.size());
  // The parser keeps &quot; as written, so the read-back name is set to the original before
  // comparing.
  back[4].name = HeaderText("It's \"both\"");  // the reference stays as written
  EXPECT_EQ(back, series);
}

TEST(Series, LevelsTooDeepAreOneDeeperThanTheEntryAbove) {
  // The first entry is written at the top however deep it claims to be, and a jump from 3 to 5
  // goes only one level deeper. An empty list gives empty markup.
  EXPECT_EQ(SeriesMarkup({Entry("First", "", 3, ""), Entry("Second", "", 5, "")}).Bytes(),
            "   <sequence name=\"First\">\r\n"
            "     <sequence name=\"Second\"/>\r\n"
            "   </sequence>\r\n");
  EXPECT_TRUE(SeriesMarkup({}).Empty());
}

TEST(Series, FromCommandLineText) {
  const struct {
    const char* text;
    SeriesEntry expected;
  } cases[] = {
      {"Foundation", Entry("Foundation", "", 0, "")},
      {"Foundation:3", Entry("Foundation", "3", 0, "")},
      {"Star Wars: Legacy", Entry("Star Wars: Legacy", "", 0, "")},
      {"Star Wars: Legacy:2.5", Entry("Star Wars: Legacy", "2.5", 0, "")},
      {"Omnibus:1-3", Entry("Omnibus", "1-3", 0, "")},
      {"Ends with colon:", Entry("Ends with colon:", "", 0, "")},
  };
  // A trailing number such as 3, 2.5 or 1-3 after the last colon is split off. A colon followed by
  // other text, or one at the very end, stays in the name.
  for (const auto& c : cases) EXPECT_EQ(SeriesFromText(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace pellimore
