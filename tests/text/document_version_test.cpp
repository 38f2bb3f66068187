/*
 * Checks that DocumentVersion::Parse reads a version number written with a chosen decimal mark,
 * keeps at most two decimals and writes it back in one canonical form with a point. It also checks
 * that Display shows two decimals with grouped thousands, and that a process locale using a
 * decimal comma changes none of these results. The CommaLocale helper swaps both the C and the C++
 * global locale for the length of one test and puts them back when it is destroyed.
 */
#include "text/document_version.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

namespace pellimore {
namespace {

TEST(DocumentVersion, ParsesAndWritesTheCanonicalForm) {
  const struct {
    const char* text;
    char mark;
    // For rejected texts the loop also checks that ParseOrDefault falls back to 1.0.
    const char* canonical;  // nullptr: not a version
  } cases[] = {
      {"1", '.', "1.0"},       {"1.25", '.', "1.25"},  {"2.5", '.', "2.5"},    {"1.234", '.', "1.23"},
      {"1.999", '.', "2.0"},   {"0.996", '.', "1.0"},  {" 3.1 ", '.', "3.1"},  {"+2", '.', "2.0"},
      {"-1.5", '.', "-1.5"},   {"-0.001", '.', "0.0"}, {"1e1", '.', "10.0"},   {"2.5E-1", '.', "0.25"},
      {".5", '.', "0.5"},      {"1.", '.', "1.0"},     {"10.10", '.', "10.1"}, {"1000000", '.', "1000000.0"},
      {"2,5", ',', "2.5"},     {"2.5", ',', "2.5"},    {"3,75", ',', "3.75"},  {"2,5", '.', nullptr},
      {"v2", '.', nullptr},    {"", '.', nullptr},     {"   ", '.', nullptr},  {"1.0\r\n", '.', nullptr},
      {"1.2.3", '.', nullptr}, {"inf", '.', nullptr},  {"nan", '.', nullptr},  {"1e999", '.', nullptr},
      {"1e15", '.', nullptr},  {"0x10", '.', nullptr}, {"12 3", '.', nullptr}, {"++1", '.', nullptr},
  };
  // Canonical rounds to two decimals and drops trailing zeros but keeps one decimal: "1.999"
  // rounds to 2.00 and is written "2.0". With mark ',' both "2,5" and "2.5" are read, but with
  // mark '.' "2,5" is rejected.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " mark " + c.mark);
    const auto version = DocumentVersion::Parse(c.text, c.mark);
    if (!c.canonical) {
      EXPECT_FALSE(version.has_value());
      EXPECT_EQ(DocumentVersion::ParseOrDefault(c.text, c.mark).Canonical(), "1.0");
      continue;
    }
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->Canonical(), c.canonical);
  }
}

// Display always writes two decimals and groups the integer digits in threes with the given
// separator: "1234567.89" with ',' and ' ' becomes "1 234 567,89".
TEST(DocumentVersion, DisplaysTwoDecimalsWithGroupedThousands) {
  const struct {
    const char* canonical;
    char mark;
    char group;
    const char* display;
  } cases[] = {
      {"1.0", '.', ',', "1.00"},        {"2.25", ',', ' ', "2,25"},
      {"1234.5", '.', ',', "1,234.50"}, {"1234567.89", ',', ' ', "1 234 567,89"},
      {"-2.5", '.', ',', "-2.50"},      {"-1234", ',', ' ', "-1 234,00"},
      {"999", '.', ',', "999.00"},      {"0.05", '.', ',', "0.05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.canonical);
    // The canonical strings are written with a point, so they are parsed with '.' whatever mark
    // Display is given.
    const auto version = DocumentVersion::Parse(c.canonical, '.');
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->Display(c.mark, c.group), c.display);
  }
  // A default-constructed version equals the ParseOrDefault fallback, 1.0.
  EXPECT_EQ(DocumentVersion().Canonical(), "1.0");
}

// The process locale of a user whose numbers are written "2,5" (the window's toolkit takes the
// whole locale from the environment): the C locale where one is installed, and the C++ locale,
// which always can be given a comma. Versions read and write the same all the same.
class CommaLocale {
 public:
  // Both previous locales are saved before anything is changed, so the destructor can restore
  // exactly what the test found.
  CommaLocale() : m_cLocale(std::setlocale(LC_NUMERIC, nullptr)), m_cppLocale(std::locale()) {
    // The names are tried in order and the loop stops at the first one installed; if none is
    // installed, the C numeric locale stays as it was and only the C++ locale gets the comma.
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8", "de_DE", "ru_RU"}) {
      if (std::setlocale(LC_NUMERIC, name) != nullptr) break;
    }
    // The new locale takes ownership of the facet, so it is not deleted here.
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  }
  ~CommaLocale() {
    std::setlocale(LC_NUMERIC, m_cLocale.c_str());
    std::locale::global(m_cppLocale);
  }
  // Copying is deleted so that the restore in the destructor runs only once.
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

 private:
  // A decimal comma and a point as the thousands separator, grouped in threes, are the reverse of
  // what version texts use, so any parse or format that silently follows the locale would fail.
  struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  // The name is copied into a string because the pointer returned by setlocale may be overwritten
  // by the next setlocale call.
  std::string m_cLocale;
  std::locale m_cppLocale;
};

// Each result must match what the classic locale gives.
TEST(DocumentVersion, ReadsAndWritesTheSameUnderACommaLocale) {
  const CommaLocale comma;
  EXPECT_EQ(DocumentVersion::ParseOrDefault("2.5", '.').Canonical(), "2.5");
  EXPECT_EQ(DocumentVersion::ParseOrDefault("1.25", ',').Canonical(), "1.25");
  EXPECT_EQ(DocumentVersion::ParseOrDefault("3,75", ',').Canonical(), "3.75");
  EXPECT_FALSE(DocumentVersion::Parse("2,5", '.').has_value());
  const auto large = DocumentVersion::Parse("1234567.89", '.');
  ASSERT_TRUE(large.has_value());
  EXPECT_EQ(large->Canonical(), "1234567.89");
  EXPECT_EQ(large->Display('.', ','), "1,234,567.89");
  EXPECT_EQ(large->Display(',', ' '), "1 234 567,89");
}

}  // namespace
}  // namespace pellimore
