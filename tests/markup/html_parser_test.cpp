/*
 * Tests THTMLParser mostly through Tokenize, which renders each item as a short line such as "tag
 * a {href=x}" and collects the reports. The first test expects a buffer to be split into items
 * only when it holds an html, body or script marker. The other listing tests prefix "<body>"
 * through ExpectFragmentTokens and drop that tag before comparing. The remaining tests use the
 * parser directly: items are views into Content(), Parse starts afresh, and a missing or throwing
 * error callback is handled. Walk, with and without a stretch callback, must hand on the same
 * items as Parse.
 */
#include "markup/html_parser.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "markup/token_listing.h"

namespace pellimore {
namespace {

using namespace std::string_literals;
using markup_testing::Tokenize;
using markup_testing::TokenListing;

// label names the case in failure traces. items and reports are compared as whole vectors, so the
// empty default for reports means no report at all is expected.
struct TokenCase {
  const char* label;
  std::string document;
  std::vector<std::string> items;
  std::vector<std::string> reports = {};
};

// SCOPED_TRACE attaches the label to both checks, since the vectors alone do not show which case
// failed.
void ExpectTokens(const TokenCase& c, const TokenListing& listing) {
  SCOPED_TRACE(c.label);
  EXPECT_EQ(listing.items, c.items);
  EXPECT_EQ(listing.reports, c.reports);
}

// Fragments tokenized after a "<body>" start tag, which makes the document worth tokenizing;
// the expectations leave that first tag out.
void ExpectFragmentTokens(const std::vector<TokenCase>& cases) {
  for (const TokenCase& c : cases) {
    TokenListing listing = Tokenize("<body>" + c.document);
    // An ASSERT returns from this whole helper, so a case with no items also skips the cases after
    // it.
    ASSERT_FALSE(listing.items.empty()) << c.label;
    EXPECT_EQ(listing.items.front(), "tag body") << c.label;
    // Dropping the body tag lets each expected list start at the fragment's own first item.
    listing.items.erase(listing.items.begin());
    ExpectTokens(c, listing);
  }
}

// "a<BODY>" becomes two items because body in any case is a marker. "< body><bod><htm>" stays one
// text, since a blank before the name or a shortened name is no marker. "<bodyx/>" is tokenized
// because the marker may begin a longer name.
TEST(HTMLParserTest, TokenizesOnlyDocumentsWithAMarker) {
  const std::vector<TokenCase> cases = {
      {"empty buffer", "", {}},
      {"tags without a marker stay one text", "<p>a</p>\r\n<br/>", {"text \"<p>a</p>\r\n<br/>\""}},
      {"unclosed markup without a marker is no error", "<p a=\"x", {"text \"<p a=\"x\""}},
      {"a near miss is no marker", "< body><bod><htm>", {"text \"< body><bod><htm>\""}},
      {"html in any case", "<HtMl>", {"tag HtMl"}},
      {"body in any case", "a<BODY>", {"text \"a\"", "tag BODY"}},
      {"script in any case", "<SCRIPT>x</script>", {"tag SCRIPT", "text \"x\"", "tag /script"}},
      {"the marker may start a longer name", "<bodyx/>", {"tag bodyx/"}},
      {"a marker inside a comment counts",
       "<p>x</p><!--<body>-->",
       {"tag p", "text \"x\"", "tag /p", "comment \"<body>\""}},
      {"text before the first tag keeps its line break",
       "hello\r\n<body>",
       {"text \"hello\r\n\"", "tag body"}},
  };
  // Cases here are tokenized as written, with no body prefix, because the marker itself is under
  // test.
  for (const TokenCase& c : cases) ExpectTokens(c, Tokenize(c.document));
}

// Text runs end at each "<" and keep line breaks, entities, NUL and high bytes as written. "<>"
// yields no item at all, so "a<>b" gives two separate texts, "a" and "b".
TEST(HTMLParserTest, SplitsTagsAndTextRuns) {
  ExpectFragmentTokens({
      {"paragraph with CR LF", "<p>a</p>\r\n", {"tag p", "text \"a\"", "tag /p", "text \"\r\n\""}},
      {"line breaks between tags are a text of their own",
       "<p>\r\n</p>\n\n<p>",
       {"tag p", "text \"\r\n\"", "tag /p", "text \"\n\n\"", "tag p"}},
      {"text at the end of the buffer", "<p>rest", {"tag p", "text \"rest\""}},
      {"end tag", "</author>", {"tag /author"}},
      {"a < in text starts a tag", "x<y z>w", {"text \"x\"", "tag y {z}", "text \"w\""}},
      {"<> yields no item", "a<>b", {"text \"a\"", "text \"b\""}},
      {"entities are left as written",
       "<p>&amp;&#1040;&lt;</p>",
       {"tag p", "text \"&amp;&#1040;&lt;\"", "tag /p"}},
      {"NUL bytes are plain text", "a\0b<p>"s, {"text \"a\0b\""s, "tag p"}},
      {"bytes above 127 are plain text",
       "\xC0\xFF<p \xE0=\"\xE1\">",
       {"text \"\xC0\xFF\"", "tag p {\xE0=\xE1}"}},
  });
}

// In "<a b c=\"1\">" the words before "=" join into the one name "b c". In "<a b=\"1\" c d >" the
// trailing words form one bare attribute "c d". Quotes are stripped from each end separately, so
// x="1' y='2" becomes the single value 1' y='2.
TEST(HTMLParserTest, ReadsTagNamesAndAttributes) {
  ExpectFragmentTokens({
      {"double quotes", "<a href=\"#n1\" type=\"note\">", {"tag a {href=#n1} {type=note}"}},
      {"apostrophes and blanks around =",
       "<a href = '#n1'  type\t=\r\n'note'>",
       {"tag a {href=#n1} {type=note}"}},
      {"unquoted values run to the next blank",
       "<td colspan=2 align=left>",
       {"tag td {colspan=2} {align=left}"}},
      {"an apostrophe-quoted value may hold a double quote", "<a x='1\"' y=\"2\">", {"tag a {x=1\"} {y=2}"}},
      {"quote kinds are taken off each end on their own", "<a x=\"1' y='2\">", {"tag a {x=1' y='2}"}},
      {"empty quoted value", "<a x=\"\" y>", {"tag a {x=} {y}"}},
      {"= at the end gives an empty value", "<a x=>", {"tag a {x=}"}},
      {"blanks after = at the end give an empty value", "<a x=  >", {"tag a {x=}"}},
      {"a > inside quotes belongs to the value",
       "<a title=\"1>2\" b='>'>t",
       {"tag a {title=1>2} {b=>}", "text \"t\""}},
      {"name split from its attributes by CR LF", "<a\r\nhref=\"x\">", {"tag a {href=x}"}},
      {"only blanks after the name", "<p\r\n>", {"tag p"}},
      {"the words after the last = are one bare attribute", "<a b=\"1\" c d >", {"tag a {b=1} {c d}"}},
      {"words before an = are one name", "<a b c=\"1\">", {"tag a {b c=1}"}},
      {"a blank before the name gives an empty name", "< p>", {"tag  {p}"}},
      {"case is kept", "<Image L:HREF=\"#Pic\">", {"tag Image {L:HREF=#Pic}"}},
  });
}

// A slash that touches a quoted value joins it. The value "#cover"/ loses its leading quote, but
// it ends in "/", not a quote, so it is kept as #cover"/. A slash after a blank becomes a nameless
// attribute "/".
TEST(HTMLParserTest, KeepsTheSlashOfSelfClosingTags) {
  ExpectFragmentTokens({
      {"slash right after the name", "<empty-line/>", {"tag empty-line/"}},
      {"slash right after a quoted value", "<image l:href=\"#cover\"/>", {"tag image {l:href=#cover\"/}"}},
      {"slash right after an apostrophe-quoted value",
       "<image l:href='#cover'/>",
       {"tag image {l:href=#cover'/}"}},
      {"slash after a blank is one more attribute",
       "<image l:href=\"#cover\" />",
       {"tag image {l:href=#cover} {/}"}},
      {"slash after a bare name", "<br />", {"tag br {/}"}},
  });
}

// A "?" tail behaves like the self-closing slash, staying in the last value or becoming its own
// attribute. CDATA gets no special reading: "<![CDATA[a > b]]>" ends at the first ">" and leaves "
// b]]>" as text.
TEST(HTMLParserTest, ReadsDeclarationsAsTags) {
  ExpectFragmentTokens({
      {"XML declaration keeps the tail in its last value",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n",
       {"tag ?xml {version=1.0} {encoding=utf-8\"?}", "text \"\r\n\""}},
      {"declaration with apostrophes",
       "<?xml version='1.0' encoding='windows-1251'?>",
       {"tag ?xml {version=1.0} {encoding=windows-1251'?}"}},
      {"declaration with a blank before ?",
       "<?xml encoding=\"koi8-r\" ?>",
       {"tag ?xml {encoding=koi8-r} {?}"}},
      {"document type", "<!DOCTYPE html>", {"tag !DOCTYPE {html}"}},
      {"CDATA ends at the first > outside quotes", "<![CDATA[a > b]]>", {"tag ![CDATA[a", "text \" b]]>\""}},
      {"CDATA without blanks", "<![CDATA[x<y]]>", {"tag ![CDATA[x<y]]"}},
      {"<! without two hyphens is a tag", "<!-x y>", {"tag !-x {y}"}},
  });
}

// A comment ends at the first "-->" after "<!--", and "<!-->" and "<!--->" are complete empty
// comments. A server script needs a "%>" that starts after "<%", so "<%>%>" holds ">".
TEST(HTMLParserTest, ReadsCommentsAndServerScripts) {
  ExpectFragmentTokens({
      {"comment keeps its blanks", "<!--  a\r\nb  -->", {"comment \"  a\r\nb  \""}},
      {"empty comment", "<!---->", {"comment \"\""}},
      {"<!--> is a complete empty comment", "<!-->x", {"comment \"\"", "text \"x\""}},
      {"<!---> is a complete empty comment", "<!--->x", {"comment \"\"", "text \"x\""}},
      {"a comment ends at the first -->",
       "<!-- a -- b --> c -->",
       {"comment \" a -- b \"", "text \" c -->\""}},
      {"markup and > inside a comment", "<!-- <p a=\"> -->", {"comment \" <p a=\"> \""}},
      {"a comment inside a script is script text",
       "<script><!--x--></script>",
       {"tag script", "text \"<!--x-->\"", "tag /script"}},
      {"server script", "<% x = 1 %>t", {"script \" x = 1 \"", "text \"t\""}},
      {"empty server script", "<%%>", {"script \"\""}},
      {"server script holding >", "<%a > b%>", {"script \"a > b\""}},
      {"<%> does not close itself", "<%>%>", {"script \">\""}},
  });
}

// After a script or style start tag, everything up to the matching end tag, in any case, is one
// text. "<script/>" is not a script, because its name includes the slash. With no end tag, the
// content yields no item and the report names the missing end tag and the rest of the buffer.
TEST(HTMLParserTest, KeepsScriptAndStyleContentAsOneText) {
  ExpectFragmentTokens({
      {"script content with <",
       "<script>if (a<b) x();</script>",
       {"tag script", "text \"if (a<b) x();\"", "tag /script"}},
      {"end tag in any case",
       "<SCRIPT type=\"t\">a<b</Script >",
       {"tag SCRIPT {type=t}", "text \"a<b\"", "tag /Script"}},
      {"empty script", "<script></script><p>", {"tag script", "tag /script", "tag p"}},
      {"style content", "<style>p<q {}</STYLE>", {"tag style", "text \"p<q {}\"", "tag /STYLE"}},
      {"self-closing script name is not script", "<script/>a<b>", {"tag script/", "text \"a\"", "tag b"}},
      {"unclosed script",
       "<p>x<script>a<b",
       {"tag p", "text \"x\"", "tag script"},
       {"</script> not match: a<b"}},
      {"script at the end of the buffer",
       "<script src=\"a.js\">",
       {"tag script {src=a.js}"},
       {"</script> not match: "}},
      {"unclosed style", "<style>x", {"tag style"}, {"</style> not match: x"}},
  });
}

// "> not found" ends tokenizing but keeps the earlier items. "key not defined in tag" drops only
// the nameless pair, keeps the tag and its other attributes, and tokenizing goes on.
TEST(HTMLParserTest, ReportsProblems) {
  ExpectFragmentTokens({
      {"unclosed quote keeps the earlier items",
       "<p>a</p><a href=\"x>b",
       {"tag p", "text \"a\"", "tag /p"},
       {"> not found: <a href=\"x>b"}},
      {"< at the end", "ab<", {"text \"ab\""}, {"> not found: <"}},
      {"unclosed comment", "<!-- x >", {}, {"> not found: <!-- x >"}},
      {"unclosed server script", "<% x >", {}, {"> not found: <% x >"}},
      {"= without a name", "<a =\"x\">t", {"tag a", "text \"t\""}, {"key not defined in tag: <a =\"x\">"}},
      {"pair without a name is skipped, the others stay",
       "<a b=\"1\" = \"2\" c=3>",
       {"tag a {b=1} {c=3}"},
       {"key not defined in tag: <a b=\"1\" = \"2\" c=3>"}},
  });
}

TEST(HTMLParserTest, ItemsAreViewsIntoTheBuffer) {
  THTMLParser parser;
  parser.Content() = "<body><p class=\"x\">text</p><!--c--><%s%>";
  parser.Parse();
  const std::string& content = parser.Content();
  // The six items are body, p, the text "text", /p, the comment c and the script s.
  ASSERT_EQ(parser.Count(), 6u);
  for (const THTMLItem& item : parser.Items()) {
    EXPECT_GE(item.View.data(), content.data());
    EXPECT_LE(item.View.data() + item.View.size(), content.data() + content.size());
  }
  // Offsets traced: "<body><" takes bytes 0 to 6, so the p tag's view starts at 7. The value x
  // follows p class=" at 16, and after "\">" the text starts at 19.
  EXPECT_EQ(parser.Item(1).View.data(), content.data() + 7);
  ASSERT_EQ(parser.Item(1).Params.size(), 1u);
  EXPECT_EQ(parser.Item(1).Params[0].Value->data(), content.data() + 16);
  EXPECT_EQ(parser.Item(2).View.data(), content.data() + 19);
}

TEST(HTMLParserTest, ParseStartsFromACleanState) {
  THTMLParser parser;
  std::vector<std::string> reports;
  parser.SetOnError([&](std::string_view message, std::string_view) { reports.emplace_back(message); });
  parser.Content() = "<body><script>x";
  parser.Parse();
  // Two items, body and script: the unclosed script content gives no item, only the report.
  EXPECT_EQ(parser.Count(), 2u);
  EXPECT_EQ(reports, std::vector<std::string>{"</script> not match"});

  // The last tag name of the earlier run must not make this text a script.
  parser.Content() = "a<b<body>";
  parser.Parse();
  ASSERT_EQ(parser.Count(), 2u);
  EXPECT_EQ(markup_testing::DescribeItem(parser.Item(0)), "text \"a\"");
  // The body marker is present, so the buffer is tokenized. The tag runs from the first "<" to the
  // only ">", which gives the name b<body.
  EXPECT_EQ(markup_testing::DescribeItem(parser.Item(1)), "tag b<body");
  EXPECT_EQ(reports.size(), 1u);
}

// Without SetOnError the nameless pair is still skipped and parsing continues. The three items are
// body, a with no params, and script; the unclosed script content is dropped without a report.
TEST(HTMLParserTest, ReportsWithoutCallbackAreDropped) {
  THTMLParser parser;
  parser.Content() = "<body><a =1><script>";
  parser.Parse();
  ASSERT_EQ(parser.Count(), 3u);
  EXPECT_TRUE(parser.Item(1).Params.empty());
}

// The exception must not leave Parse. The tag being read when it was thrown, <a =1>, is left out,
// and tokenizing resumes with <p>.
TEST(HTMLParserTest, ACallbackThatThrowsDropsOnlyThatTag) {
  THTMLParser parser;
  parser.SetOnError([](std::string_view, std::string_view) { throw std::runtime_error("no"); });
  parser.Content() = "<body><a =1><p>";
  parser.Parse();
  ASSERT_EQ(parser.Count(), 2u);
  EXPECT_EQ(parser.Item(1).Name, "p");
}

// The items before the body tag show that a marker anywhere makes the whole buffer tokenized. <a
// =1> and the trailing <q supply one report of each kind.
TEST(HTMLParserTest, WalkHandsOnTheItemsOfParseAndStopsWhereTold) {
  const std::string document = "<a x='1'>t<!--c--><body><p>b</p><a =1><q";
  THTMLParser parser;
  std::vector<std::string> reports;
  parser.SetOnError([&](std::string_view message, std::string_view) { reports.emplace_back(message); });
  parser.Content() = document;
  parser.Parse();
  std::vector<std::string> parsed;
  for (const THTMLItem& item : parser.Items()) parsed.push_back(markup_testing::DescribeItem(item));
  EXPECT_EQ(reports, (std::vector<std::string>{"key not defined in tag", "> not found"}));

  std::vector<std::string> walked;
  reports.clear();
  parser.Walk([&](const THTMLItem& item) {
    walked.push_back(markup_testing::DescribeItem(item));
    return true;
  });
  EXPECT_EQ(walked, parsed);
  // Walk tokenizes afresh, so both reports are made again rather than taken over from Parse.
  EXPECT_EQ(reports.size(), 2u);

  // Stopped at the body tag, the tokenizer reads no further: the body's problems go unreported.
  walked.clear();
  reports.clear();
  parser.Walk([&](const THTMLItem& item) {
    walked.push_back(markup_testing::DescribeItem(item));
    return item.Name != "body";
  });
  EXPECT_EQ(walked, (std::vector<std::string>{"tag a {x=1}", "text \"t\"", "comment \"c\"", "tag body"}));
  EXPECT_TRUE(reports.empty());
}

// With a stretch callback, runs of text and bare tags (no attributes, name filling the whole view)
// go out as one stretch of their written bytes, angle brackets included. "t<body><p>a</p>" is one
// stretch, while <a x='1'>, the comment and the script items go to the visitor. "<>" yields no
// item, so it splits "<p>y" from "z", and the trailing "<p" ends with the report.
TEST(HTMLParserTest, WalkWithStretchesHandsOnRunsOfTextAndBareTagsWhole) {
  THTMLParser parser;
  parser.Content() = "t<body><p>a</p><a x='1'>b</a><!--c--><script>x</script><p>y<>z<p";
  std::vector<std::string> walked;
  std::vector<std::string> reports;
  parser.SetOnError([&](std::string_view message, std::string_view) { reports.emplace_back(message); });
  parser.Walk(
      [&](const THTMLItem& item) {
        walked.push_back(markup_testing::DescribeItem(item));
        return true;
      },
      [&](std::string_view stretch) { walked.push_back("stretch " + std::string(stretch)); });
  EXPECT_EQ(walked, (std::vector<std::string>{"stretch t<body><p>a</p>", "tag a {x=1}", "stretch b</a>",
                                              "comment \"c\"", "tag script", "text \"x\"", "tag /script",
                                              "stretch <p>y", "stretch z"}));
  EXPECT_EQ(reports, std::vector<std::string>{"> not found"});
}

}  // namespace
}  // namespace pellimore
