#include "text/document_version.h"

#include <gtest/gtest.h>

#include <string>

namespace pellimore {
namespace {

TEST(DocumentVersion, ParsesAndWritesTheCanonicalForm) {
  const struct {
    const char* text;
    char mark;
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
    const auto version = DocumentVersion::Parse(c.canonical, '.');
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->Display(c.mark, c.group), c.display);
  }
  EXPECT_EQ(DocumentVersion().Canonical(), "1.0");
}

}  // namespace
}  // namespace pellimore
