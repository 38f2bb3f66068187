#include "text/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace pellimore {
namespace {

// Byte by byte, the way the scan is meant to answer.
std::size_t LoneBreakByteByByte(const std::string& text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') return i;
    if (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return i;
    if (c == '\n' && (i == 0 || text[i - 1] != '\r')) return i;
  }
  return text.size();
}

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

TEST(FirstLoneLineBreakOrNul, FindsWhatIsNotACrLfPairAtEveryPlaceOfABlock) {
  const std::string marks[] = {"\r\n", "\r", "\n", std::string(1, '\0'), "\n\r", "\r\r\n", "\r\n\n"};
  // Each mark at each place of the first blocks of sixty-four and sixteen bytes, so that pairs
  // straddle a block's edge.
  for (const std::string& mark : marks) {
    for (std::size_t at = 0; at < 150; ++at) {
      for (const std::size_t length : {at + mark.size(), at + mark.size() + 1, std::size_t{160}}) {
        if (length < at + mark.size()) continue;
        std::string text(length, 'x');
        text.replace(at, mark.size(), mark);
        text.insert(0, "\r\n");
        for (const std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{2}, at + 2}) {
          SCOPED_TRACE(testing::Message() << "mark " << testing::PrintToString(mark) << " at " << at
                                          << " length " << length << " from " << from);
          EXPECT_EQ(FirstLoneLineBreakOrNul(text, from), LoneBreakByteByByte(text, from));
        }
      }
    }
  }
  EXPECT_EQ(FirstLoneLineBreakOrNul(""), 0u);
  EXPECT_EQ(FirstLoneLineBreakOrNul(std::string(100, 'a') + "\r\n"), 102u);
}

}  // namespace
}  // namespace pellimore
