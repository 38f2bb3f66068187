/*
 * Checks three byte sinks, each built over the sink it writes into, with a StringSink at the
 * bottom that gathers the output in a string. A CrLfSink must give exactly what CrLfText gives for
 * the whole text, however the text is cut into Write calls. A BufferedSink must pass every byte on
 * in order. A Utf8Sink must convert code page 1251 text of any length.
 */
#include "writing/document_sinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reading/book_loading.h"
#include "text/codepage.h"

namespace pellimore {
namespace {

using namespace std::string_literals;

// The text handed to a CR LF sink in pieces split at every place (and at two places), so that
// line ends and NUL bytes fall on every border between pieces.
std::vector<std::vector<std::string>> Splits(const std::string& text) {
  // The uncut text comes first. For a text of n bytes the loops then add n+1 two-piece cuts and
  // (n+1)(n+2)/2 three-piece cuts; for "a" that is 1 + 2 + 3 = 6 splits.
  std::vector<std::vector<std::string>> splits = {{text}};
  for (std::size_t a = 0; a <= text.size(); ++a) {
    splits.push_back({text.substr(0, a), text.substr(a)});
    for (std::size_t b = a; b <= text.size(); ++b) {
      // When a equals b the middle piece is empty, so an empty Write between two real pieces is
      // tested too.
      splits.push_back({text.substr(0, a), text.substr(a, b - a), text.substr(b)});
    }
  }
  return splits;
}

TEST(CrLfSink, WritesWhatCrLfTextGivesHoweverTheTextIsCut) {
  // The s suffix keeps the bytes after an embedded NUL, which a plain literal turned into
  // std::string would drop. In the last text each "sixteen bytes!!" is 15 bytes, so the first CR
  // sits at offset 15 and its LF at offset 16.
  const std::string texts[] = {"",
                               "a",
                               "a\r\n",
                               "a\n\nb",
                               "a\r\rb\r",
                               "\r\n\r\n",
                               "a\r\nb\n\r",
                               "x\0y\r\n"s,
                               "\n",
                               "\r",
                               "a\r\n\n",
                               "ab\r\0\ncd"s,
                               "\0"s,
                               "long line without a break at all, longer than one block of sixteen bytes",
                               "sixteen bytes!!\r\nsixteen bytes!!\nsixteen bytes!!\r"};
  for (const std::string& text : texts) {
    for (const std::vector<std::string>& pieces : Splits(text)) {
      std::string written;
      StringSink out(written);
      CrLfSink sink(out);
      for (const std::string& piece : pieces) sink.Write(piece);
      // Finish is called after the last piece and before the comparison, so output the sink gives
      // only at the end is checked as well.
      sink.Finish();
      // ASSERT stops at the first mismatch instead of reporting every split. The message gives the
      // text, the piece count and the first piece's length, so the failing cut can be rebuilt.
      ASSERT_EQ(written, CrLfText(text))
          << "text \"" << text << "\" in " << pieces.size() << " pieces, first " << pieces.front().size();
    }
  }
}

TEST(BufferedSink, HandsOnEverythingInOrder) {
  std::string written;
  StringSink out(written);
  // The pieces are sized around the 8 given here. "ab" and "cdefg" come to 7 bytes, the empty
  // piece adds nothing, and the 10- and 9-byte pieces are each longer than 8 alone.
  BufferedSink sink(out, 8);
  std::string expected;
  for (const std::string piece : {"ab", "cdefg", "", "hijklmnopq", "r", "stuvwxyz0", "1"}) {
    sink.Write(piece);
    expected += piece;
  }
  // Bytes still held by the sink only reach written after Flush.
  sink.Flush();
  EXPECT_EQ(written, expected);
}

TEST(Utf8Sink, ConvertsFromTheWorkingCodePage) {
  std::string written;
  StringSink out(written);
  Utf8Sink sink(CodePage(1251), out);
  // Each 0xC0 byte is expected to become one "А", which takes two bytes in UTF-8, so this part
  // alone gives 200000 output bytes.
  const std::string cyrillic(100000, '\xC0');  // longer than one conversion slice
  sink.Write("A\xC1\xE1 ");
  sink.Write(cyrillic);
  // The four input bytes give six output bytes: "A" and the space stay one byte each, and each
  // Cyrillic letter takes two.
  std::string expected = "AБб ";
  for (std::size_t i = 0; i < cyrillic.size(); ++i) expected += "А";
  // No Flush or Finish comes before this check, so converted text must already be in written when
  // Write returns.
  EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace pellimore
