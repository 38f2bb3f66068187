/*
 * Tests the tag helpers of the description reader: rebuilding a tokenized tag as text, predicting
 * whether it already stands as rebuilt, spotting self-closing tags, reading dates from date tags,
 * normalising version numbers and joining list items. OneTag runs THTMLParser over a single
 * written tag followed by a body marker, and each test works on the first item produced.
 */
#include <gtest/gtest.h>

#include "markup/html_parser.h"
#include "reader_fixtures.h"
#include "reading/description_reader.h"
#include "text/platform.h"

namespace pellimore {
namespace {

using testing::ReaderFixture;
using testing::W;

// Tokenizes one tag (a body marker makes the tokenizer run) and rebuilds it.
class OneTag {
 public:
  explicit OneTag(std::string_view markup) {
    m_parser.Content() = std::string(markup) + "<body>";
    m_parser.Parse();
  }
  // The written tag is item 0; the appended body tag comes after it.
  THTMLItem tag() const { return m_parser.Item(0); }

 private:
  THTMLParser m_parser;
};

// The rebuild removes line breaks and extra blanks inside the tag, drops spaces around '=' and
// wraps unquoted values in double quotes. It turns apostrophes into double quotes unless the value
// holds a double quote. A space before "/>" and a '>' inside a quoted value are kept.
TEST(TagToText, RebuildsWellFormedTags) {
  const struct {
    const char* written;
    const char* rebuilt;
  } cases[] = {
      {"<p>", "<p>"},
      {"</p>", "</p>"},
      {"<empty-line/>", "<empty-line/>"},
      {"<section\r\n>", "<section>"},
      {"<image l:href=\"#a.jpg\"/>", "<image l:href=\"#a.jpg\"/>"},
      {"<image l:href='#c.jpg'/>", "<image l:href=\"#c.jpg\"/>"},
      {"<image l:href=\"#a.jpg\" />", "<image l:href=\"#a.jpg\" />"},
      {"<image l:href=\"#a.jpg\" alt=\"\"/>", "<image l:href=\"#a.jpg\" alt=\"\"/>"},
      {"<a name=\"\">", "<a name=\"\">"},
      {"<a name = 'x'  id =\"1\">", "<a name=\"x\" id=\"1\">"},
      {"<td colspan=2>", "<td colspan=\"2\">"},
      {"<option selected>", "<option selected>"},
      {"<a title='say \"hi\"'>", "<a title='say \"hi\"'>"},
      {"<a href=\"x?a=1&amp;b=2\">", "<a href=\"x?a=1&amp;b=2\">"},
      {"<p id=\"a>b\">", "<p id=\"a>b\">"},
  };
  ReaderFixture f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    OneTag tag(c.written);
    EXPECT_EQ(TagToText(f.workspace, tag.tag()), c.rebuilt);
  }
}

TEST(TagStandsAsRebuilt, AgreesWithTheRebuild) {
  const char* const written[] = {
      "<p>",
      "</p>",
      "<empty-line/>",
      "<section\r\n>",
      "<p >",
      "<image l:href=\"#a.jpg\"/>",
      "<image l:href='#c.jpg'/>",
      "<image l:href=\"#a.jpg\" />",
      "<image l:href=\"#a.jpg\" alt=\"\"/>",
      "<a name=\"\">",
      "<a name = 'x'  id =\"1\">",
      "<a  name=\"x\">",
      "<a name=\"x\" >",
      "<td colspan=2>",
      "<option selected>",
      "<option selected checked>",
      "<a title='say \"hi\"'>",
      "<a title=\"it's\">",
      "<p id=\"a>b\">",
      "<a l:href=\"#n1\" type=\"note\">",
      "<a x=\"1\"/>",
      "<a x=\"1/\">",
      "<a x=\"\"/>",
      "<a x=\"1\"y=\"2\">",
      "<a x=\"1\" =\"2\">",
      "<a x=\"1\" y>",
      "<a x=\"1\"\ty=\"2\">",
      "<a x=\"\xEF\xF0\">",
      "<a x=\"1\" y=\"2\"/>",
      "<a x=\"1\" y=\"2\" />",
  };
  ReaderFixture f;
  for (const char* markup : written) {
    SCOPED_TRACE(markup);
    OneTag tag(markup);
    const THTMLItem item = tag.tag();
    // The tag stands as rebuilt when the rebuild without decoding reproduces exactly the text
    // between its angle brackets.
    const bool stands = TagToText(f.workspace, item, false) == "<" + std::string(item.View) + ">";
    // Only a value holding a double quote is left to the rebuild.
    const bool leftToRebuild = std::string_view(markup).find("\"hi\"") != std::string_view::npos;
    // TagStandsAsRebuilt must agree with that comparison for every form here, apart from the value
    // with a double quote.
    EXPECT_EQ(TagStandsAsRebuilt(item), stands && !leftToRebuild);
  }
}

TEST(TagToText, DecodesValuesOnlyWhenAsked) {
  ReaderFixture f;
  f.workspace.header.SourceIsUtf8 = true;
  OneTag tag("<sequence name=\"Мир\" number=\"1\"/>");
  // With a UTF-8 source the default rebuild converts the values into working-page bytes; passing
  // false keeps the source bytes.
  EXPECT_EQ(TagToText(f.workspace, tag.tag()), W("<sequence name=\"Мир\" number=\"1\"/>"));
  EXPECT_EQ(TagToText(f.workspace, tag.tag(), false), "<sequence name=\"Мир\" number=\"1\"/>");
}

// Only a tag ending in "/>", with or without a space before it, is self-closing; a slash inside a
// quoted value does not count.
TEST(IsSelfClosingTag, RecognisesEveryForm) {
  const struct {
    const char* written;
    bool selfClosing;
  } cases[] = {
      {"<br/>", true},
      {"<date value=\"x\"/>", true},
      {"<date value='x'/>", true},
      {"<date value=\"x\" />", true},
      {"<date value=\"x\">", false},
      {"</date>", false},
      {"<date>", false},
      {"<a href=\"http://x/\">", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    OneTag tag(c.written);
    EXPECT_EQ(IsSelfClosingTag(tag.tag()), c.selfClosing);
  }
}

// The lower-case value attribute, yyyy-mm-dd, becomes dd.mm.yyyy, and each part is at most its
// first four characters. For example, "12345-678901-23456" gives year 1234, month 6789 and day
// 2345, and "2007-03-05-09" gives day "05-0". Missing parts stay empty, as in "..2007", and a bare
// year yields nothing.
TEST(GetDateFromTag, ReadsTheValueAttribute) {
  const struct {
    const char* written;
    const char* date;
  } cases[] = {
      {"<date value=\"2007-03-05\">", "05.03.2007"},
      {"<date value=\"2007-03-05\"/>", "05.03.2007"},
      {"<date value='2007-03-05'/>", "05.03.2007"},
      {"<date value=\"2007\">", ""},
      {"<date value=\"2007-03\">", "..2007"},
      {"<date value=\"2007-03-\">", ".03.2007"},
      {"<date value=\"201-105-26\">", "26.105.201"},
      {"<date value=\"12345-678901-23456\">", "2345.6789.1234"},
      {"<date value=\"2007-03-05-09\">", "05-0.03.2007"},
      {"<date Value=\"2007-03-05\">", ""},
      {"<date xml:lang=\"ru\">", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    ReaderFixture f;
    f.workspace.meDateColour = DateColour::FromFile;
    OneTag tag(c.written);
    EXPECT_EQ(GetDateFromTag(f.workspace, tag.tag()), c.date);
    // Every tag here carries an attribute, and each one sets the colour back to Window, even when
    // no date results.
    EXPECT_EQ(f.workspace.meDateColour, DateColour::Window);
  }
}

// Without attributes the file's date is taken and the colour shows FromFile. A file date that is
// not a valid date gives an empty result and one log entry.
TEST(GetDateFromTag, TakesTheFileDateWithoutAttributes) {
  ReaderFixture f;
  OneTag tag("<date>");
  f.workspace.header.CurrentFileDate = testing::Text("07.03.2009");
  EXPECT_EQ(GetDateFromTag(f.workspace, tag.tag()), "07.03.2009");
  EXPECT_EQ(f.workspace.meDateColour, DateColour::FromFile);
  EXPECT_TRUE(f.workspace.LogList.empty());

  f.workspace.header.CurrentFileDate = testing::Text("2009-03-07");
  f.workspace.meDateColour = DateColour::Window;
  EXPECT_EQ(GetDateFromTag(f.workspace, tag.tag()), "");
  EXPECT_EQ(f.workspace.meDateColour, DateColour::FromFile);
  ASSERT_EQ(f.workspace.LogList.size(), 1u);
  EXPECT_EQ(f.workspace.LogList[0].Utf8(), "GetDateFromTag : '2009-03-07' is not a valid date");
}

// The whole trimmed text must parse as one number; it is then rounded to two decimals, a trailing
// zero dropped, keeping at least one decimal. For example, 1.234 gives 1.23 and 1.999 gives 2.0.
// Text with anything left over, a hexadecimal form, a non-finite value or an overflow gives "1.0".
TEST(NormaliseVersion, WritesOneOrTwoDecimals) {
  const struct {
    const char* text;
    const char* version;
  } cases[] = {
      {"1", "1.0"},
      {"1.25", "1.25"},
      {"2.5", "2.5"},
      {"1.234", "1.23"},
      {"1.999", "2.0"},
      {" 3.1 ", "3.1"},
      {"+2", "2.0"},
      {"-1.5", "-1.5"},
      {"1e1", "10.0"},
      {"2.5E-1", "0.25"},
      {".5", "0.5"},
      {"1.", "1.0"},
      {"v2", "1.0"},
      {"", "1.0"},
      {"1.0\r\n", "1.0"},
      {"2,5", "1.0"},
      {"1.2.3", "1.0"},
      {"inf", "1.0"},
      {"nan", "1.0"},
      {"1e999", "1.0"},
      {"0x10", "1.0"},
      {"12 3", "1.0"},
      {"1000000", "1000000.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NormaliseVersion(c.text, '.'), c.version);
  }
}

TEST(NormaliseVersion, TriesTheLocaleMarkFirst) {
  // With ',' as the locale mark, "2,5" parses by the locale and "2.5" by the point; both come out
  // written with a point.
  const std::string comma = NormaliseVersion("2,5", ',');
  const std::string point = NormaliseVersion("2.5", ',');
  EXPECT_EQ(comma, "2.5");
  EXPECT_EQ(point, "2.5");
}

TEST(ListSeparator, OnlyBetweenTwoTexts) {
  // The separator appears only when both texts are non-empty.
  EXPECT_EQ(ListSeparator("a", "b"), "; ");
  EXPECT_EQ(ListSeparator("", "b"), "");
  EXPECT_EQ(ListSeparator("a", ""), "");
  EXPECT_EQ(ListSeparator("", ""), "");
}

}  // namespace
}  // namespace pellimore
