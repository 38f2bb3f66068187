#include "text/codepage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace pellimore {
namespace {

class CodePageTest : public ::testing::Test {
 protected:
  const CodePage cp1251{1251};
};

TEST_F(CodePageTest, Cp1251ToUtf8) {
  const struct {
    const char* bytes;
    const char* utf8;
  } cases[] = {
      {"plain ASCII 123", "plain ASCII 123"},
      {"\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
      {"\xC0\xDF\xE0\xFF\xA8\xB8", "АЯаяЁё"},
      {"\x88\x96\xB9", "€–№"},
      {"\xB2\xB3\xAF\xBF\xAA\xBA\xA5\xB4", "ІіЇїЄєҐґ"},
      {"a\x98z", "a\xEF\xBF\xBDz"},  // 0x98 is undefined in 1251
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(WorkingToUtf8(cp1251, c.bytes), c.utf8);
  }
}

TEST_F(CodePageTest, Utf8ToCp1251CharacterByCharacter) {
  const struct {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"Привет, мир!", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!"},
      {"Ёлка €", "\xA8\xEB\xEA\xE0 \x88"},
      {"café", "caf?"},  // é is not in 1251
      {"日本", "??"},    // one "?" per character, not per byte
      {"a😀b", "a?b"},    // 4-byte characters
      {"😀😀", "??"},
      {"\xEF\xBF\xBD", "?"},                  // U+FFFD itself
      {"\xFF", "?"},                          // never a lead byte
      {"a\xC3", "a?"},                        // cut off at the end
      {"\xE2\x82x", "?x"},                    // cut off before another character
      {"\xC0\xAF", "??"},                     // overlong lead and a stray continuation
      {"\xE0\x80\xAF", "???"},                // overlong three-byte form
      {"\xED\xA0\x80", "???"},                // a surrogate
      {"\xF4\x90\x80\x80", "????"},           // beyond U+10FFFF
      {"\x80\xBF", "??"},                     // stray continuations
      {"\xD0\xAF\xFF\xD0\xAF", "\xDF?\xDF"},  // the rest of the text stays
      {"\xF0\x9F\x98", "?"},                  // a cut four-byte character
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToWorking(cp1251, c.utf8), c.bytes);
  }
}

TEST_F(CodePageTest, EveryDefinedByteRoundTripsInEveryWindowsPage) {
  for (int page : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
    SCOPED_TRACE(page);
    const CodePage working(page);
    EXPECT_EQ(working.Number(), page);
    for (int b = 1; b < 256; ++b) {
      const std::string byte(1, static_cast<char>(b));
      const std::string utf8 = WorkingToUtf8(working, byte);
      if (utf8 == "\xEF\xBF\xBD") continue;  // undefined in this page
      EXPECT_EQ(Utf8ToWorking(working, utf8), byte) << "byte " << b;
    }
  }
}

TEST_F(CodePageTest, OtherPagesConvertTheirOwnLetters) {
  const CodePage greek(1253);
  EXPECT_EQ(WorkingToUtf8(greek, "\xC1\xE1\xD9\xF9"), "ΑαΩω");
  EXPECT_EQ(Utf8ToWorking(greek, "Ωмега"), "\xD9????");  // Cyrillic is not in 1253
  EXPECT_EQ(Utf8ToWorking(CodePage(1252), "café Привет"), "caf\xE9 ??????");
  // 1258 writes letters without a byte of their own as a base letter and a combining mark.
  const CodePage vietnamese(1258);
  EXPECT_EQ(Utf8ToWorking(vietnamese, "ế"), "\xEA\xEC");
  EXPECT_EQ(Utf8ToWorking(vietnamese, "ŵ"), "?");
}

TEST_F(CodePageTest, UnknownOrMultiBytePagesAreRejected) {
  for (int page : {0, -5, 99999, 932, 936, 949, 950}) {
    SCOPED_TRACE(page);
    EXPECT_THROW(CodePage{page}, std::invalid_argument);
  }
  EXPECT_NO_THROW(CodePage{866});  // an OEM single-byte page
  EXPECT_EQ(WorkingToUtf8(CodePage(866), "\x80"), "А");
}

TEST_F(CodePageTest, LowerCaseFollowsTheWorkingPage) {
  const struct {
    int page;
    const char* text;
    const char* lower;
  } cases[] = {
      {1251, "\xC0\xC1\xC2\xDF\xA8 ABCZ", "\xE0\xE1\xE2\xFF\xB8 abcz"},  // АБВЯЁ ABCZ
      {1251, "\xE0\xFF\xB8 az 09 .,!", "\xE0\xFF\xB8 az 09 .,!"},        // already small
      {1251, "\x80\x81\x8A\xA1\xA3\xA5\xAA\xAF\xB2", "\x90\x83\x9A\xA2\xBC\xB4\xBA\xBF\xB3"},
      {1252, "\xC0\xC9\xD6\x8A\x8C\x9F", "\xE0\xE9\xF6\x9A\x9C\xFF"},  // ÀÉÖŠŒŸ
      {1252, "\xD7\xDF", "\xD7\xDF"},                                  // × and ß stay
      {1253, "\xC1\xD3\xD9\xA2", "\xE1\xF3\xF9\xDC"},                  // ΑΣΩΆ
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(LowerCase(CodePage(c.page), c.text), c.lower);
  }
  EXPECT_EQ(LowerCaseByte(cp1251, '\xC9'), '\xE9');  // Й
  EXPECT_EQ(LowerCaseByte(cp1251, 'Q'), 'q');
  EXPECT_EQ(LowerCaseByte(cp1251, '\x98'), '\x98');  // undefined bytes stay
}

TEST_F(CodePageTest, AsciiLowerLeavesOtherBytesAlone) {
  EXPECT_EQ(AsciiLower("XML \xC0\xC1 Body-Tag"), "xml \xC0\xC1 body-tag");
  EXPECT_EQ(AsciiLower(""), "");
}

TEST_F(CodePageTest, LargeTextsConvertInOneCall) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += "Line \xCF\xF0\xE8\xE2\xE5\xF2 <p>\r\n";
  const std::string utf8 = WorkingToUtf8(cp1251, bytes);
  EXPECT_EQ(utf8.size(), bytes.size() + 200000 * 6);
  EXPECT_EQ(Utf8ToWorking(cp1251, utf8), bytes);
}

// In the Unicode mode ASCII and the Russian letters are lowered sixteen or thirty-two bytes at a
// time, the rest character by character: each character is placed at every offset of a run of
// either kind, so that it meets the blocks' edges at every position, also at the very end. Every
// way is checked that the processor runs.
class Utf8LowerCaseTest : public testing::TestWithParam<LowerCaseWay> {
 protected:
  void SetUp() override {
    if (!ProcessorRuns(GetParam())) GTEST_SKIP() << "the processor lacks these registers";
  }
};

TEST_P(Utf8LowerCaseTest, LowersEveryCharacterWhereverItStands) {
  const struct {
    std::string character;
    std::string lowered;
  } cases[] = {
      {"A", "a"},       {"Z", "z"},
      {"@", "@"},       {"[", "["},
      {"Ж", "ж"},  // D0 90..9F
      {"Я", "я"},  // D0 A0..AF, small in D1
      {"Ё", "ё"},  // D0 80..8F, small in D1
      {"Ѐ", "ѐ"},       {"Џ", "џ"},
      {"я", "я"},       {"џ", "џ"},
      {"Ѡ", "ѡ"},  // from U+0460 on the pairs lie side by side
      {"Ґ", "ґ"},       {"«", "«"},
      {"À", "à"},       {"Ω", "ω"},  // the ohm sign: three bytes, its small letter two
      {"—", "—"},       {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // Deseret: four bytes
      {"\x80", "\x80"}, {"\xD0", "\xD0"},
      {"\xD1", "\xD1"}, {"\xE2\x80", "\xE2\x80"},
  };
  std::string capitals;
  std::string smalls;
  for (int i = 0; i < 20; ++i) {
    capitals += "П";
    smalls += "п";
  }
  const struct {
    std::string text;
    std::string lowered;
  } tails[] = {{"", ""}, {"ABC", "abc"}, {"П", "п"}, {capitals + "XY" + capitals, smalls + "xy" + smalls}};
  for (const auto& c : cases) {
    for (std::size_t offset = 0; offset <= 33; ++offset) {
      for (const bool cyrillic : {false, true}) {
        const std::string lead = std::string(offset, 'Q') + (cyrillic ? capitals : "");
        const std::string loweredLead = std::string(offset, 'q') + (cyrillic ? smalls : "");
        for (const auto& tail : tails) {
          EXPECT_EQ(Utf8LowerCase(lead + c.character + tail.text, GetParam()),
                    loweredLead + c.lowered + tail.lowered)
              << "offset " << offset << " lead " << lead.size() << " tail " << tail.text.size();
        }
      }
    }
  }
  EXPECT_EQ(Utf8LowerCase("", GetParam()), "");
  EXPECT_EQ(LowerCase(CodePage(CodePage::kUtf8), capitals + "Ω"), smalls + "ω") << "the widest way";
}

INSTANTIATE_TEST_SUITE_P(EveryWay, Utf8LowerCaseTest,
                         testing::Values(LowerCaseWay::OneByOne, LowerCaseWay::Sse2, LowerCaseWay::Avx2));

// Each sequence is placed at every offset of an ASCII run, so that it meets the eight-byte steps
// of the scan at every position, also at the very end of the text.
TEST(WellFormedUtf8Test, JudgesEverySequenceWhereverItStands) {
  const struct {
    std::string sequence;
    bool wellFormed;
  } cases[] = {
      {"\xD0\x9F", true},      {"\xE2\x82\xAC", true},  {"\xF0\x9F\x98\x80", true},
      {"\xC2\x80", true},      {"\xDF\xBF", true},      {"\xD0", false},
      {"\x80", false},         {"\xC0\x80", false},     {"\xC1\xBF", false},
      {"\xE0\x80\x80", false}, {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false},
      {"\xD0\x41", false},     {"\xE2\x82", false},     {"\xFF", false},
  };
  std::string cyrillic;
  for (int i = 0; i < 20; ++i) cyrillic += "\xD0\x9F";
  for (const auto& c : cases) {
    for (std::size_t offset = 0; offset <= 17; ++offset) {
      for (const std::string& lead : {std::string(offset, 'a'), std::string(offset, 'a') + cyrillic}) {
        for (const char* tail : {"", "abc", "\xD0\x9F"}) {
          const std::string text = lead + c.sequence + tail;
          EXPECT_EQ(IsWellFormedUtf8(text), c.wellFormed) << "offset " << offset << " lead " << lead.size();
        }
      }
    }
  }
  EXPECT_TRUE(IsWellFormedUtf8(""));
  EXPECT_TRUE(IsWellFormedUtf8(std::string(100, 'x')));
}

TEST(FindMissingCharactersTest, CountsWhatTheCodePageLacksWhereverItStands) {
  const CodePage cp1251(1251);
  const struct {
    std::string text;
    std::size_t count;
    std::string first;
  } cases[] = {
      {"plain ascii", 0, ""},
      {"Привет, мир €", 0, ""},
      {"Ωmega", 1, "U+03A9"},
      {"a Ω b ω", 2, "U+03A9"},
      {"\xD0", 1, "a malformed sequence"},
      {"x\xFFy Ω", 2, "a malformed sequence"},
      {"смайл 😀 и ещё Ω", 2, "U+1F600"},
  };
  for (const auto& c : cases) {
    for (const std::string& lead : {std::string(), std::string(17, ' '), std::string("дом ")}) {
      const MissingCharacters missing = FindMissingCharacters(cp1251, lead + c.text);
      EXPECT_EQ(missing.count, c.count) << c.text << " after " << lead.size();
      EXPECT_EQ(missing.first, c.first) << c.text << " after " << lead.size();
    }
  }
}

}  // namespace
}  // namespace pellimore
