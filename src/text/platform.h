#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/codepage.h"

namespace pellimore {

// What the program takes from the operating system besides files: the short date format and the
// decimal mark. Start-up reads them from the locale into the Platform value; tests build their own.

struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const CalendarDate&) const = default;
};

// A short date format is a pattern of d, dd, M, MM, yy, yyyy and separator characters,
// for example "dd.MM.yyyy" or "M/d/yy".

// The first separator character of a short date format ("." for "dd.MM.yyyy"; "." when none).
char DateSeparator(std::string_view pattern);
std::string FormatShortDate(std::string_view pattern, const CalendarDate& date);
// Reads a date written in the short date format: fields in the pattern's order, day and month of
// one or two digits, the year of one to four (one or two digits mean 1950..2049), the pattern's
// separators, blanks allowed before a number and at the end. Nothing for an impossible date, a
// missing field or any other text.
std::optional<CalendarDate> ParseShortDate(std::string_view pattern, std::string_view text);
// The short date pattern of a strftime date format: %d dd, %e d, %m MM, %y yy, %Y yyyy, %D, %F;
// other conversions are dropped, other characters kept ("%d.%m.%Y" gives "dd.MM.yyyy").
std::string ShortDateFormatFromStrftime(std::string_view format);
// The short date format of the process locale (LC_ALL, LC_TIME, LANG), from its D_FMT;
// "dd.MM.yyyy" when the locale gives no day, month and year.
std::string SystemShortDateFormat();

// The decimal mark of the process locale (LC_ALL, LC_NUMERIC, LANG); '.' when it has none.
char SystemDecimalMark();

// What the core takes from the user's system, as one value: the workspace owns it and passes it
// to the routines that need it.
struct Platform {
  CodePage codePage;  // the working code page
  // The single-byte page an "ANSI" save of the Unicode working mode writes when the book names none.
  CodePage ansiSavePage{1251};
  std::string shortDateFormat = "dd.MM.yyyy";
  char decimalMark = '.';

  char DateSeparator() const { return pellimore::DateSeparator(shortDateFormat); }
  // The encoding name of the working code page, which a new declaration names: it follows the
  // page, so that the name and the bytes written cannot differ ("utf-8" in the Unicode mode).
  std::string SystemEncodingName() const;
};

// The user's system as a Platform: the working code page asked for, else the default one (the
// Unicode mode on a UTF-8 locale, else the system's ANSI page), and the short date format and
// decimal mark of the process locale. A page the core cannot work in (a multi-byte one such as 932)
// gives 1252; documents are still declared in the page their bytes are really in.
Platform SystemPlatform(std::optional<int> codePage = std::nullopt);

// Whether a date is a real calendar day of the years 1 to 9999.
bool IsValidDate(const CalendarDate& date);

}  // namespace pellimore
