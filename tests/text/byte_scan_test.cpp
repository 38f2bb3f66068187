/*
 * Checks FirstByte and FirstLoneLineBreakOrNul against plain searches. They are compared with
 * string_view::find and a byte-by-byte reference loop, at every position near the edges of vector
 * blocks. Each scan variant the processor supports is compared with the reference and with the
 * default choice. Both functions report text.size() when nothing is found.
 */
#include "text/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace pellimore {
namespace {

// Byte by byte, the way the scan is meant to answer.
std::size_t LoneBreakByteByByte(const std::string& text, std::size_t from) {
  // A stop is a NUL, a CR not followed by LF, or an LF not preceded by CR. The LF test looks at
  // the byte before from, so scanning "\r\n" from 1 finds nothing.
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') return i;
    if (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return i;
    if (c == '\n' && (i == 0 || text[i - 1] != '\r')) return i;
  }
  return text.size();
}

// A second '<' at 205 gives a later hit. From 206 or 210 nothing is left, and FirstByte answers
// text.size() where find gives npos.
TEST(FirstByte, FindsTheByteAtEveryPlaceNearAndFar) {
  for (std::size_t at = 0; at < 200; ++at) {
    std::string text(210, 'x');
    text[at] = '<';
    text[205] = '<';
    for (const std::size_t from :
         {std::size_t{0}, std::size_t{1}, at, at + 1, std::size_t{206}, std::size_t{210}}) {
      SCOPED_TRACE(testing::Message() << "at " << at << " from " << from);
      const std::size_t expected = std::string_view(text).find('<', from);
      EXPECT_EQ(FirstByte(text, '<', from), expected == std::string_view::npos ? text.size() : expected);
    }
  }
  EXPECT_EQ(FirstByte("", '<'), 0u);
}

// Each way of scanning that the processor runs, and the one chosen for it.
class FirstLoneLineBreakOrNulTest : public testing::TestWithParam<LineBreakScan> {
 protected:
  // Variants that the processor cannot run are skipped, not failed.
  void SetUp() override {
    if (!ProcessorRuns(GetParam())) GTEST_SKIP() << "the processor lacks these registers";
  }
  // Each explicit-variant result must also equal the default overload's, so the automatic choice
  // is checked on every input too.
  static std::size_t Scan(const std::string& text, std::size_t from) {
    const std::size_t found = FirstLoneLineBreakOrNul(text, from, GetParam());
    EXPECT_EQ(FirstLoneLineBreakOrNul(text, from), found);
    return found;
  }
};

TEST_P(FirstLoneLineBreakOrNulTest, FindsWhatIsNotACrLfPairAtEveryPlaceOfABlock) {
  const std::string marks[] = {"\r\n", "\r", "\n", std::string(1, '\0'), "\n\r", "\r\r\n", "\r\n\n"};
  // Each mark at each place of the first blocks of 128, 64, 32 and 16 bytes, so that pairs
  // straddle a block's edge, in texts that end at every place around the mark.
  for (const std::string& mark : marks) {
    for (std::size_t at = 0; at < 300; ++at) {
      for (const std::size_t length :
           {at + mark.size(), at + mark.size() + 1, at + mark.size() + 64, std::size_t{310}}) {
        std::string text(length, 'x');
        text.replace(at, mark.size(), mark);
        // The leading CRLF moves the mark to at + 2, and starting from 1 begins between that CR
        // and its LF.
        text.insert(0, "\r\n");
        for (const std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{2}, at + 2}) {
          SCOPED_TRACE(testing::Message() << "mark " << testing::PrintToString(mark) << " at " << at
                                          << " length " << length << " from " << from);
          EXPECT_EQ(Scan(text, from), LoneBreakByteByByte(text, from));
        }
      }
    }
  }
}

// Lines of 24 bytes end in CRLF, so a clean text scans to its end and a trailing lone CR stops
// exactly there. Starting at 1 skips a lone leading LF, and an LF put in at 4097 is found there.
TEST_P(FirstLoneLineBreakOrNulTest, PassesLongTextsOfPairsAndFindsWhatEndsThem) {
  std::string text;
  while (text.size() < 5000) text += "\xCF\xF0\xE8\xE2\xE5\xF2 <p>text</p>\r\n";
  EXPECT_EQ(Scan(text, 0), text.size());
  EXPECT_EQ(Scan(text + "\r", 0), text.size());
  EXPECT_EQ(Scan("\n" + text, 0), 0u);
  EXPECT_EQ(Scan("\n" + text, 1), text.size() + 1);
  std::string withLoneLf = text;
  withLoneLf.insert(4097, "\n");
  EXPECT_EQ(Scan(withLoneLf, 0), 4097u);
  EXPECT_EQ(Scan("", 0), 0u);
}

// Each test runs once per scan kind; kinds the processor lacks are skipped in SetUp.
INSTANTIATE_TEST_SUITE_P(EveryWay, FirstLoneLineBreakOrNulTest,
                         testing::Values(LineBreakScan::Narrow, LineBreakScan::Avx2, LineBreakScan::Avx512));

}  // namespace
}  // namespace pellimore
