/*
 * Checks MaskedDate on text from a masked edit field: day, month and year separated by the given
 * separator. Leading blanks are allowed in the day and month, the year must have four digits, and
 * impossible dates are rejected. FromIso accepts only a zero-padded YYYY-MM-DD value. Iso writes
 * that value back unchanged, and Display pads the year to four digits.
 */
#include "text/masked_date.h"

#include <gtest/gtest.h>

#include <string>

namespace pellimore {
namespace {

TEST(MaskedDate, ParsesTheFieldText) {
  const struct {
    const char* text;
    char separator;
    // " 5. 3.2007" is accepted, but "1 .02.2008" is rejected: a blank may only stand before a
    // digit. "01.01.0000" fails because year zero is not a date.
    const char* iso;  // nullptr: not a date
  } cases[] = {
      {"05.03.2007", '.', "2007-03-05"}, {"31.12.1999", '.', "1999-12-31"},
      {" 5. 3.2007", '.', "2007-03-05"}, {"29.02.2008", '.', "2008-02-29"},
      {"31/12/1999", '/', "1999-12-31"}, {"01.01.0001", '.', "0001-01-01"},
      {"31.02.2007", '.', nullptr},      {"29.02.2007", '.', nullptr},
      {"31.11.1999", '.', nullptr},      {"00.05.2007", '.', nullptr},
      {"32.01.2007", '.', nullptr},      {"15.13.2007", '.', nullptr},
      {"15.00.2007", '.', nullptr},      {"01.01.0000", '.', nullptr},
      {"  .  .    ", '.', nullptr},      {"", '.', nullptr},
      {"01.02.08", '.', nullptr},        {"01.02.  08", '.', nullptr},
      {"1 .02.2008", '.', nullptr},      {"31/12/1999", '.', nullptr},
      {"01.02.2008.", '.', nullptr},     {"-1.02.2008", '.', nullptr},
      {"001.02.2008", '.', nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto date = MaskedDate::Parse(c.text, c.separator);
    if (!c.iso) {
      EXPECT_FALSE(date.has_value());
      continue;
    }
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->Iso(), c.iso);
  }
}

TEST(MaskedDate, ReadsAndShowsTheDocumentValue) {
  const struct {
    const char* value;
    char separator;
    const char* display;  // nullptr: not a date value
  } cases[] = {
      {"2007-03-05", '.', "05.03.2007"}, {"2007-03-05", '/', "05/03/2007"},
      {"0987-01-02", '.', "02.01.0987"}, {"2007-3-5", '.', nullptr},
      {"2007-02-30", '.', nullptr},      {"0000-01-01", '.', nullptr},
      {"2007-03", '.', nullptr},         {"", '.', nullptr},
      {"2007-03-05-01", '.', nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Unpadded parts ("2007-3-5"), extra parts and impossible days are all rejected.
    const auto date = MaskedDate::FromIso(c.value);
    if (!c.display) {
      EXPECT_FALSE(date.has_value());
      continue;
    }
    ASSERT_TRUE(date.has_value());
    // Display pads every part: "0987-01-02" shows as "02.01.0987".
    EXPECT_EQ(date->Display(c.separator), c.display);
    EXPECT_EQ(date->Iso(), c.value);
  }
}

}  // namespace
}  // namespace pellimore
