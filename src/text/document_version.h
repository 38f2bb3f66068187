#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellimore {

// The document version number, held to two decimals. One type for the reader, the writer and the
// version edit, so the number is parsed and written the same way everywhere.
class DocumentVersion {
 public:
  DocumentVersion() = default;  // 1.0, the version of a new document

  // A decimal number with an optional sign and exponent, spaces allowed around it (no other
  // blanks), read first with decimalMark and then with "." as the mark; rounded to two decimals.
  // Nothing for any other text, and for numbers beyond 10^15.
  static std::optional<DocumentVersion> Parse(std::string_view text, char decimalMark);
  // text parsed as above, or 1.0.
  static DocumentVersion ParseOrDefault(std::string_view text, char decimalMark);

  // The record's and the document's form: one or two decimals, a point as mark ("1.0", "2.25").
  std::string Canonical() const;
  // The version edit's form: thousands grouped, always two decimals ("1,234.50", "-2,50").
  std::string Display(char decimalMark, char groupSeparator) const;

  long long hundredths() const { return m_hundredths; }
  bool operator==(const DocumentVersion&) const = default;

 private:
  explicit DocumentVersion(long long hundredths) : m_hundredths(hundredths) {}
  long long m_hundredths = 100;
};

}  // namespace pellimore
