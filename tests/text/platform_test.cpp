/*
 * Checks the short-date patterns: formatting and parsing with dd, d, MM, M, yy and yyyy, and
 * finding the separator. It also checks turning a strftime format into such a pattern and reading
 * the date format and decimal mark from the locale named by LC_ALL. Further tests cover the code
 * page SystemPlatform picks, the Platform defaults and IsValidDate's calendar bounds.
 * PlatformLocaleTest saves LC_ALL before each test and restores it afterwards, because setenv
 * changes the whole process.
 */
#include "text/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace pellimore {
namespace {

class ShortDateTest : public ::testing::Test {};

// dd and MM pad to two digits, d and M do not, yyyy pads to four ("0987"), and yy keeps the last
// two digits: 2007 gives "07".
TEST_F(ShortDateTest, FormatFollowsThePattern) {
  const struct {
    const char* pattern;
    CalendarDate date;
    const char* text;
  } cases[] = {
      {"dd.MM.yyyy", {2007, 3, 5}, "05.03.2007"}, {"dd.MM.yyyy", {1999, 12, 31}, "31.12.1999"},
      {"d.M.yyyy", {2007, 3, 5}, "5.3.2007"},     {"M/d/yy", {2007, 3, 5}, "3/5/07"},
      {"MM/dd/yy", {2000, 11, 25}, "11/25/00"},   {"yyyy-MM-dd", {2007, 3, 5}, "2007-03-05"},
      {"dd.MM.yyyy", {987, 1, 2}, "02.01.0987"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FormatShortDate(c.pattern, c.date), c.text);
  }
}

// Parsing accepts unpadded and blank-padded parts and a trailing blank. A two-digit year also
// passes a yyyy pattern and a four-digit year a yy pattern. 1900-02-29 fails because a century
// year is a leap year only when divisible by 400.
TEST_F(ShortDateTest, ParseReadsRealDatesOnly) {
  const struct {
    const char* pattern;
    const char* text;
    std::optional<CalendarDate> date;
  } cases[] = {
      {"dd.MM.yyyy", "05.03.2007", CalendarDate{2007, 3, 5}},
      {"dd.MM.yyyy", "5.3.2007", CalendarDate{2007, 3, 5}},
      {"dd.MM.yyyy", " 5. 3.2007", CalendarDate{2007, 3, 5}},  // the masked edit's blanks
      {"dd.MM.yyyy", "05.03.2007 ", CalendarDate{2007, 3, 5}},
      {"dd.MM.yyyy", "29.02.2008", CalendarDate{2008, 2, 29}},
      {"dd.MM.yyyy", "29.02.2000", CalendarDate{2000, 2, 29}},
      {"dd.MM.yyyy", "05.03.07", CalendarDate{2007, 3, 5}},
      {"dd.MM.yyyy", "05.03.99", CalendarDate{1999, 3, 5}},
      {"dd.MM.yyyy", "29.02.2007", std::nullopt},
      {"dd.MM.yyyy", "29.02.1900", std::nullopt},
      {"dd.MM.yyyy", "31.04.2007", std::nullopt},
      {"dd.MM.yyyy", "31.02.2007", std::nullopt},
      {"dd.MM.yyyy", "00.05.2007", std::nullopt},
      {"dd.MM.yyyy", "32.01.2007", std::nullopt},
      {"dd.MM.yyyy", "15.13.2007", std::nullopt},
      {"dd.MM.yyyy", "15.00.2007", std::nullopt},
      {"dd.MM.yyyy", "01.01.0000", std::nullopt},
      {"dd.MM.yyyy", "05.03.2007x", std::nullopt},
      {"dd.MM.yyyy", "05.03.12345", std::nullopt},
      {"dd.MM.yyyy", "005.03.2007", std::nullopt},
      {"dd.MM.yyyy", "05.03.", std::nullopt},
      {"dd.MM.yyyy", "05/03/2007", std::nullopt},
      {"dd.MM.yyyy", "  .  .    ", std::nullopt},
      {"dd.MM.yyyy", "", std::nullopt},
      {"dd.MM.yyyy", "-5.03.2007", std::nullopt},
      {"M/d/yy", "3/5/07", CalendarDate{2007, 3, 5}},
      {"M/d/yy", "12/31/1999", CalendarDate{1999, 12, 31}},
      {"M/d/yy", "31/12/1999", std::nullopt},
      {"yyyy-MM-dd", "2007-03-05", CalendarDate{2007, 3, 5}},
      {"yyyy-MM-dd", "2007-03-05-", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " \"" + c.text + "\"");
    EXPECT_EQ(ParseShortDate(c.pattern, c.text), c.date);
  }
}

// The round trip pins down the two-digit year window: "49" must come back as 2049 and "70" as
// 1970.
TEST_F(ShortDateTest, FormattedDatesParseBack) {
  for (const char* pattern : {"dd.MM.yyyy", "d.M.yyyy", "MM/dd/yy", "yyyy-MM-dd"}) {
    SCOPED_TRACE(pattern);
    for (CalendarDate date :
         {CalendarDate{2024, 2, 29}, CalendarDate{1970, 1, 1}, CalendarDate{2049, 12, 31}}) {
      EXPECT_EQ(ParseShortDate(pattern, FormatShortDate(pattern, date)), date);
    }
  }
}

// The separator is the first character that is not a pattern letter; a pattern without one gives
// '.'.
TEST_F(ShortDateTest, DateSeparatorIsTheFirstSeparator) {
  const struct {
    const char* pattern;
    char separator;
  } cases[] = {{"dd.MM.yyyy", '.'}, {"M/d/yy", '/'}, {"yyyy-MM-dd", '-'}, {"ddMMyyyy", '.'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(DateSeparator(c.pattern), c.separator);
  }
}

// %e becomes an unpadded day, and %F and %D expand to their full patterns. The E modifier is
// ignored, %A is dropped but its following space stays, %% gives a literal %, and a lone % gives
// nothing.
TEST(ShortDateFormatFromStrftimeTest, ConvertsDateConversions) {
  const struct {
    const char* format;
    const char* pattern;
  } cases[] = {
      {"%d.%m.%Y", "dd.MM.yyyy"},
      {"%m/%d/%y", "MM/dd/yy"},
      {"%e.%m.%Y", "d.MM.yyyy"},
      {"%F", "yyyy-MM-dd"},
      {"%D", "MM/dd/yy"},
      {"%Y-%m-%d", "yyyy-MM-dd"},
      {"%d/%m/%Ey", "dd/MM/yy"},
      {"%A %d.%m.%Y", " dd.MM.yyyy"},
      {"%d%%", "dd%"},
      {"", ""},
      {"%", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(ShortDateFormatFromStrftime(c.format), c.pattern);
  }
}

// Sets locale variables for one test and puts the old values back.
class PlatformLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // getenv returns null when LC_ALL is unset, which is kept apart from an empty value.
    const char* value = std::getenv("LC_ALL");
    if (value) m_saved = value;
  }
  void TearDown() override {
    if (m_saved) {
      setenv("LC_ALL", m_saved->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }

 private:
  // nullopt means LC_ALL was unset, so TearDown removes the variable instead of setting it.
  std::optional<std::string> m_saved;
};

TEST_F(PlatformLocaleTest, SystemValuesComeFromTheLocale) {
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(SystemShortDateFormat(), "MM/dd/yy");
  EXPECT_EQ(SystemDecimalMark(), '.');
  // A locale that cannot be loaded falls back to the defaults, day first with a point.
  setenv("LC_ALL", "xx_NOWHERE", 1);  // not installed anywhere
  EXPECT_EQ(SystemShortDateFormat(), "dd.MM.yyyy");
  EXPECT_EQ(SystemDecimalMark(), '.');
}

TEST_F(PlatformLocaleTest, SystemPlatformTakesTheAskedPageOrFallsBackToASingleBytePage) {
  setenv("LC_ALL", "C", 1);
  const Platform asked = SystemPlatform(1251);
  EXPECT_EQ(asked.codePage.Number(), 1251);
  EXPECT_EQ(asked.shortDateFormat, "MM/dd/yy");
  EXPECT_EQ(asked.decimalMark, '.');
  // Code page 932 is multi-byte, so SystemPlatform falls back to the single-byte page 1252.
  EXPECT_EQ(SystemPlatform(932).codePage.Number(), 1252);  // multi-byte: the core cannot work in it
}

TEST(PlatformTest, DefaultsToDayFirstDatesAndAPoint) {
  const Platform platform;
  EXPECT_EQ(platform.shortDateFormat, "dd.MM.yyyy");
  EXPECT_EQ(platform.decimalMark, '.');
}

// Years run from 1 to 9999, and February 29 exists only in leap years: 2100 is not one.
TEST(IsValidDateTest, CalendarBoundaries) {
  EXPECT_TRUE(IsValidDate({1, 1, 1}));
  EXPECT_TRUE(IsValidDate({9999, 12, 31}));
  EXPECT_TRUE(IsValidDate({2024, 2, 29}));
  EXPECT_FALSE(IsValidDate({2023, 2, 29}));
  EXPECT_FALSE(IsValidDate({2100, 2, 29}));
  EXPECT_FALSE(IsValidDate({0, 1, 1}));
  EXPECT_FALSE(IsValidDate({10000, 1, 1}));
  EXPECT_FALSE(IsValidDate({2007, 6, 31}));
  EXPECT_FALSE(IsValidDate({2007, 1, 0}));
  EXPECT_FALSE(IsValidDate({2007, 0, 1}));
}

}  // namespace
}  // namespace pellimore
