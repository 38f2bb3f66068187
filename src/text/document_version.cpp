/*
 * Reads and writes a version number kept as whole hundredths. Parse normalises the text in
 * ReadNumber, converts it with from_chars and rounds it to an integer; Canonical and Display
 * rebuild the decimal form from that integer alone.
 */
#include "text/document_version.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pellimore {

namespace {

// Keeps value times 100 well inside long long for llround.
constexpr double kLargestVersion = 1e15;

std::optional<double> ReadNumber(std::string_view text, char mark) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return std::nullopt;
  const std::size_t end = text.find_last_not_of(' ') + 1;
  std::string number(text.substr(begin, end - begin));
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  // With another mark a point is refused, so "1.5" under "," fails here and Parse reads it again
  // with "."; only the first mark becomes the point.
  if (mark != '.') {
    if (number.find('.') != std::string::npos) return std::nullopt;
    const std::size_t at = number.find(mark);
    if (at != std::string::npos) number[at] = '.';
  }
  const char* first = number.data();
  const char* last = number.data() + number.size();
  if (first == last || *first == '+') return std::nullopt;
  double value = 0;
  const auto [ptr, error] = std::from_chars(first, last, value, std::chars_format::general);
  // from_chars also reads "inf" and "nan"; isfinite refuses them.
  if (error != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Digits(long long value) { return std::to_string(value); }

}  // namespace

std::optional<DocumentVersion> DocumentVersion::Parse(std::string_view text, char decimalMark) {
  std::optional<double> value = ReadNumber(text, decimalMark);
  if (!value && decimalMark != '.') value = ReadNumber(text, '.');
  if (!value || std::fabs(*value) >= kLargestVersion) return std::nullopt;
  // "1,5" with "," gives 1.5 and so 150 hundredths; "1e2" gives 10000.
  return DocumentVersion(std::llround(*value * 100.0));
}

DocumentVersion DocumentVersion::ParseOrDefault(std::string_view text, char decimalMark) {
  return Parse(text, decimalMark).value_or(DocumentVersion());
}

std::string DocumentVersion::Canonical() const {
  const long long cents = std::llabs(m_hundredths) % 100;
  std::string text = m_hundredths < 0 ? "-" : "";
  text += Digits(std::llabs(m_hundredths) / 100) + "." + Digits(cents / 10);
  // The second decimal is written only when nonzero: 150 gives "1.5", 100 "1.0", 225 "2.25", -5
  // "-0.05".
  if (cents % 10 != 0) text += Digits(cents % 10);
  return text;
}

std::string DocumentVersion::Display(char decimalMark, char groupSeparator) const {
  std::string whole = Digits(std::llabs(m_hundredths) / 100);
  // Separators go in from the right so earlier positions stay put: "1234567" gets one at 4, then
  // one at 1, giving "1,234,567".
  for (auto i = static_cast<long long>(whole.size()) - 3; i > 0; i -= 3)
    whole.insert(static_cast<std::size_t>(i), 1, groupSeparator);
  const long long cents = std::llabs(m_hundredths) % 100;
  std::string text = m_hundredths < 0 ? "-" : "";
  text += whole + decimalMark + Digits(cents / 10) + Digits(cents % 10);
  return text;
}

}  // namespace pellimore
