/*
 * Turns locale settings into the Platform value and reads and writes dates in a short date format.
 * SplitPattern cuts a pattern into field runs and literal characters; FormatShortDate prints each
 * piece and ParseShortDate walks the same pieces over the text, matching literals and reading
 * numbers. The system format comes from the locale's strftime date format through
 * ShortDateFormatFromStrftime, with a fixed default when that leaves out a field.
 */
#include "text/platform.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "text/charset.h"
#include "text/locale_env.h"

namespace pellimore {

namespace {

constexpr char kDefaultDateFormat[] = "dd.MM.yyyy";
constexpr char kDefaultDateSeparator = '.';

bool IsFieldLetter(char c) { return c == 'd' || c == 'M' || c == 'y'; }

// One piece of a date pattern: a field (a run of d, M or y) or one literal character.
struct PatternPiece {
  char field = 0;  // 'd', 'M', 'y', or 0 for a literal
  std::size_t width = 0;
  char literal = 0;
};

// Each run of one field letter becomes one piece with its length: "dd.MM.yyyy" gives d2, '.', M2,
// '.', y4; "dM" gives two pieces.
std::vector<PatternPiece> SplitPattern(std::string_view pattern) {
  std::vector<PatternPiece> pieces;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (!IsFieldLetter(c)) {
      pieces.push_back({0, 0, c});
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < pattern.size() && pattern[end] == c) ++end;
    pieces.push_back({c, end - i, 0});
    i = end;
  }
  return pieces;
}

std::string Padded(int value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
  return buffer;
}

std::string FormatField(const PatternPiece& piece, const CalendarDate& date) {
  switch (piece.field) {
    case 'd':
      return Padded(date.day, piece.width >= 2 ? 2 : 1);
    case 'M':
      return Padded(date.month, piece.width >= 2 ? 2 : 1);
    default:
      // Two or fewer y print the last two digits (2007 gives "07"); three or more print four.
      return piece.width <= 2 ? Padded(date.year % 100, 2) : Padded(date.year, 4);
  }
}

// Years written with one or two digits fall into 1950..2049.
int ExpandShortYear(int year) { return year < 50 ? 2000 + year : 1900 + year; }

// Reads up to maxDigits digits after optional blanks; false when there is no digit.
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t maxDigits, int& value,
                std::size_t& digits) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  value = 0;
  digits = 0;
  // Stops after maxDigits even when more digits follow, so "123" in a day field reads 12 and
  // leaves "3" for the next literal, which then fails.
  while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  return digits > 0;
}

// The short date pattern for one strftime conversion letter; empty for letters without one.
std::string_view PatternOfConversion(char conversion) {
  switch (conversion) {
    case 'd':
      return "dd";
    case 'e':
      return "d";
    case 'm':
      return "MM";
    case 'y':
      return "yy";
    case 'Y':
      return "yyyy";
    case 'D':
      return "MM/dd/yy";
    case 'F':
      return "yyyy-MM-dd";
    case '%':
      return "%";
    default:
      return {};
  }
}

}  // namespace

char DateSeparator(std::string_view pattern) {
  for (char c : pattern) {
    if (!IsFieldLetter(c)) return c;
  }
  return kDefaultDateSeparator;
}

std::string FormatShortDate(std::string_view pattern, const CalendarDate& date) {
  std::string out;
  for (const PatternPiece& piece : SplitPattern(pattern)) {
    if (piece.field == 0) {
      out += piece.literal;
    } else {
      out += FormatField(piece, date);
    }
  }
  return out;
}

std::optional<CalendarDate> ParseShortDate(std::string_view pattern, std::string_view text) {
  CalendarDate date;
  bool haveDay = false, haveMonth = false, haveYear = false;
  std::size_t pos = 0;
  for (const PatternPiece& piece : SplitPattern(pattern)) {
    if (piece.field == 0) {
      // Blanks may precede a non-blank separator; a blank separator in the pattern must match one
      // blank itself, though ReadNumber skips any further blanks before the next number.
      if (piece.literal != ' ') {
        while (pos < text.size() && text[pos] == ' ') ++pos;
      }
      if (pos >= text.size() || text[pos] != piece.literal) return std::nullopt;
      ++pos;
      continue;
    }
    int value = 0;
    std::size_t digits = 0;
    if (!ReadNumber(text, pos, piece.field == 'y' ? 4 : 2, value, digits)) return std::nullopt;
    if (piece.field == 'd') {
      date.day = value;
      haveDay = true;
    } else if (piece.field == 'M') {
      date.month = value;
      haveMonth = true;
    } else {
      // Only one or two year digits are expanded: "07" gives 2007, "49" 2049, "50" 1950; three or
      // four digits are taken as written.
      date.year = digits <= 2 ? ExpandShortYear(value) : value;
      haveYear = true;
    }
  }
  while (pos < text.size() && text[pos] == ' ') ++pos;
  // Every field must have appeared, so a pattern without a year never parses; a later field of the
  // same letter overwrites the earlier one.
  if (pos != text.size() || !haveDay || !haveMonth || !haveYear || !IsValidDate(date)) return std::nullopt;
  return date;
}

std::string ShortDateFormatFromStrftime(std::string_view format) {
  std::string pattern;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      pattern += format[i];
      continue;
    }
    ++i;
    while (i < format.size() &&
           (format[i] == 'E' || format[i] == 'O' || format[i] == '-' || format[i] == '_' ||
            format[i] == '0' || format[i] == '^' || format[i] == '#')) {
      ++i;  // flags and modifiers do not change the pattern
    }
    // A trailing "%" adds nothing, and neither does an unknown conversion letter.
    if (i < format.size()) pattern += PatternOfConversion(format[i]);
  }
  return pattern;
}

std::string SystemShortDateFormat() {
  const std::string pattern =
      ShortDateFormatFromStrftime(LocaleDateFormat(LocaleNameFromEnvironment("LC_TIME")));
  // A format without all three fields, such as one built only of unknown conversions, falls back
  // to the default.
  const bool complete = pattern.find('d') != std::string::npos && pattern.find('M') != std::string::npos &&
                        pattern.find('y') != std::string::npos;
  return complete ? pattern : kDefaultDateFormat;
}

char SystemDecimalMark() {
  const std::string radix = LocaleRadixChar(LocaleNameFromEnvironment("LC_NUMERIC"));
  // A radix of more than one byte, or none, gives '.'.
  return radix.size() == 1 ? radix[0] : '.';
}

bool IsValidDate(const CalendarDate& date) {
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) return false;
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian leap years: 2000 is one, 1900 is not.
  const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  const int days = date.month == 2 && leap ? 29 : kDaysInMonth[date.month - 1];
  return date.day <= days;
}

Platform SystemPlatform(std::optional<int> codePage) {
  Platform platform;
  try {
    // The constructor throws for a page the core cannot work in; the catch covers both an
    // asked-for page and the default one.
    platform.codePage = CodePage(codePage.value_or(DefaultWorkingCodePage()));
  } catch (const std::invalid_argument&) {
    platform.codePage = CodePage(1252);
  }
  platform.shortDateFormat = SystemShortDateFormat();
  platform.decimalMark = SystemDecimalMark();
  return platform;
}

std::string Platform::SystemEncodingName() const {
  if (codePage.IsUnicode()) return "utf-8";
  // Qualified because the member of the same name hides the free function inside this member.
  return pellimore::SystemEncodingName(EncodingFromCodePage(codePage.Number()));
}

}  // namespace pellimore
