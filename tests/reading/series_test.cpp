#include "reading/series.h"

#include <gtest/gtest.h>

namespace pellimore {
namespace {

// What the reader stores: every tag as rebuilt, nested series whole, CR LF after each series.
TEST(Series, ParsesWhatTheReaderStores) {
  const std::string stored =
      "<sequence name=\"A &amp; B\" number=\"2.5\"/>\r\n"
      "<sequence name='Say \"Hi\"' number=\"1-3\" xml:lang=\"ru\">\r\n"
      "  <sequence name=\"Inner\" number=\"4\" />\r\n"
      "  <!-- note --></sequence>\r\n"
      "<SEQUENCE NAME=\"Caps\"/>\r\n";
  const std::vector<SeriesEntry> expected = {
      {"A &amp; B", "2.5", 0, ""},
      {"Say \"Hi\"", "1-3", 0, " xml:lang=\"ru\""},
      {"Inner", "4", 1, ""},
      {"Caps", "", 0, ""},
  };
  EXPECT_EQ(ParseSeries(stored), expected);
  EXPECT_TRUE(ParseSeries("").empty());
  EXPECT_TRUE(ParseSeries("plain text").empty());
}

TEST(Series, MarkupNestsAndReadsBack) {
  const std::vector<SeriesEntry> series = {
      {"Outer", "1", 0, " xml:lang=\"en\""},
      {"Inner", "2", 1, ""},
      {"Deepest", "", 2, ""},
      {"Say \"Hi\"", "", 0, ""},
      {"It's \"both\"", "3", 0, ""},
  };
  const std::string markup = SeriesMarkup(series);
  EXPECT_EQ(markup,
            "   <sequence name=\"Outer\" number=\"1\" xml:lang=\"en\">\r\n"
            "     <sequence name=\"Inner\" number=\"2\">\r\n"
            "       <sequence name=\"Deepest\"/>\r\n"
            "     </sequence>\r\n"
            "   </sequence>\r\n"
            "   <sequence name='Say \"Hi\"'/>\r\n"
            "   <sequence name=\"It's &quot;both&quot;\" number=\"3\"/>\r\n");
  std::vector<SeriesEntry> back = ParseSeries(markup);
  ASSERT_EQ(back.size(), series.size());
  back[4].name = "It's \"both\"";  // the reference stays as written
  EXPECT_EQ(back, series);
}

TEST(Series, LevelsTooDeepAreOneDeeperThanTheEntryAbove) {
  EXPECT_EQ(SeriesMarkup({{"First", "", 3, ""}, {"Second", "", 5, ""}}),
            "   <sequence name=\"First\">\r\n"
            "     <sequence name=\"Second\"/>\r\n"
            "   </sequence>\r\n");
  EXPECT_EQ(SeriesMarkup({}), "");
}

TEST(Series, FromCommandLineText) {
  const struct {
    const char* text;
    SeriesEntry expected;
  } cases[] = {
      {"Foundation", {"Foundation", "", 0, ""}},
      {"Foundation:3", {"Foundation", "3", 0, ""}},
      {"Star Wars: Legacy", {"Star Wars: Legacy", "", 0, ""}},
      {"Star Wars: Legacy:2.5", {"Star Wars: Legacy", "2.5", 0, ""}},
      {"Omnibus:1-3", {"Omnibus", "1-3", 0, ""}},
      {"Ends with colon:", {"Ends with colon:", "", 0, ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SeriesFromText(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace pellimore
