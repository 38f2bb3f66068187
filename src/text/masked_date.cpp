/*
 * Parses and prints the masked date field's value. Parse and FromIso both cut the text at exactly
 * two separators with SplitThree, read each part with Number and hand the three numbers to
 * Checked, which keeps only a real calendar day; Display and Iso print the stored date with
 * zero-padded fields.
 */
#include "text/masked_date.h"

#include <charconv>
#include <cstdio>

namespace pellimore {

namespace {

// Digits only, blanks allowed before them, at most maxDigits characters in all.
std::optional<int> Number(std::string_view text, std::size_t maxDigits, bool blanksAllowed) {
  // The width is checked before blanks are dropped, so blanks count toward it: " 5" fits two
  // digits, "  5" does not.
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  if (blanksAllowed) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reads a leading minus for int, hence the explicit refusal; a trailing blank stops
  // it early and fails the end check.
  if (error != std::errc() || end != text.data() + text.size() || text.front() == '-') return std::nullopt;
  return value;
}

// Splits "a<sep>b<sep>c" into its three parts.
bool SplitThree(std::string_view text, char separator, std::string_view (&parts)[3]) {
  const std::size_t first = text.find(separator);
  if (first == std::string_view::npos) return false;
  const std::size_t second = text.find(separator, first + 1);
  // Fewer or more than two separators fail.
  if (second == std::string_view::npos || text.find(separator, second + 1) != std::string_view::npos)
    return false;
  parts[0] = text.substr(0, first);
  parts[1] = text.substr(first + 1, second - first - 1);
  parts[2] = text.substr(second + 1);
  return true;
}

std::optional<MaskedDate> Checked(std::optional<int> year, std::optional<int> month, std::optional<int> day) {
  if (!year || !month || !day) return std::nullopt;
  const CalendarDate date{*year, *month, *day};
  if (!IsValidDate(date)) return std::nullopt;
  return MaskedDate(date);
}

}  // namespace

std::optional<MaskedDate> MaskedDate::Parse(std::string_view text, char separator) {
  std::string_view parts[3];
  // Day comes first and the year must be four characters with no blanks: "5.3.2007" passes,
  // "05.03.07" does not.
  if (!SplitThree(text, separator, parts) || parts[2].size() != 4) return std::nullopt;
  return Checked(Number(parts[2], 4, false), Number(parts[1], 2, true), Number(parts[0], 2, true));
}

std::optional<MaskedDate> MaskedDate::FromIso(std::string_view value) {
  std::string_view parts[3];
  // Widths are exact: "2007-3-05" is refused.
  if (!SplitThree(value, '-', parts) || parts[0].size() != 4 || parts[1].size() != 2 || parts[2].size() != 2)
    return std::nullopt;
  return Checked(Number(parts[0], 4, false), Number(parts[1], 2, false), Number(parts[2], 2, false));
}

std::string MaskedDate::Display(char separator) const {
  char text[16];
  std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", m_date.day, separator, m_date.month, separator,
                m_date.year);
  return text;
}

std::string MaskedDate::Iso() const {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", m_date.year, m_date.month, m_date.day);
  return text;
}

}  // namespace pellimore
