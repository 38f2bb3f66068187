#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/platform.h"

namespace pellimore {

// The value of the masked date field: a real calendar day with a four-digit year. The field shows
// it day first with the date separator ("05.03.2007"); the document holds it as "2007-03-05".
class MaskedDate {
 public:
  explicit MaskedDate(const CalendarDate& date) : m_date(date) {}

  // The field's text: day and month of one or two digits (a blank before a single digit), the
  // separator, a four-digit year. Nothing for a missing or blank part, an impossible day (31.02)
  // or the year 0000.
  static std::optional<MaskedDate> Parse(std::string_view text, char separator);
  // A document's date value "yyyy-mm-dd"; nothing unless it is a real day written so.
  static std::optional<MaskedDate> FromIso(std::string_view value);

  std::string Display(char separator) const;  // "05.03.2007"
  std::string Iso() const;                    // "2007-03-05"
  const CalendarDate& date() const { return m_date; }

 private:
  CalendarDate m_date;
};

}  // namespace pellimore
