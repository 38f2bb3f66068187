/*
 * Tests the conversion of text into lower-case Latin and the helpers that turn such text into file
 * names. Transliterate is checked in the working code page 1251, on the same byte values in page
 * 1252, and in UTF-8 mode, where each character is placed after ASCII runs of many lengths. The
 * file-name helpers (space replacement, capitalizing, removing characters) are each checked on
 * edge cases and then chained on a transliterated title.
 */
#include "text/translit.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_platform.h"
#include "text/codepage.h"

namespace pellimore {
namespace {

// The tests run with the working code page 1251: texts are written in UTF-8 and converted.
std::string Cp1251(const char* utf8) { return Utf8ToWorking(testing::TestCodePage(), utf8); }

// Fixes the code page to the test page so that cases pass only text; because it hides
// pellimore::Transliterate inside this namespace, the tests that need another page name the
// library function in full.
std::string Transliterate(std::string_view text) {
  return pellimore::Transliterate(testing::TestCodePage(), text);
}

// Upper and lower case give the same Latin, and one letter may give several or none: "Щука" gives
// sh+u+k+a = "shuka", and a lone hard sign gives an empty string; Latin letters are lowered and
// digits and punctuation are copied.
TEST(TransliterateTest, CyrillicToLatin) {
  const struct {
    const char* text;
    const char* latin;
  } cases[] = {
      {"Толстой Л.Н. Война и Мир", "tolstoj l.n. vojna i mir"},
      {"Щука", "shuka"},
      {"Объявление", "objavlenie"},
      {"Юля", "julja"},
      {"Ёжик", "ezhik"},
      {"ЁЛКА", "elka"},
      {"Хоцкий", "hockij"},
      {"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", "abvgdeezhzijklmnoprstufhcchshshyejuja"},
      {"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "abvgdeezhzijklmnoprstufhcchshshyejuja"},
      {"ABC xyz 123 .,;!", "abc xyz 123 .,;!"},
      {"Ъ", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    // Prints the UTF-8 source with any failure, so the failing case can be told apart.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Transliterate(Cp1251(c.text)), c.latin);
  }
}

TEST(TransliterateTest, LettersOutsideTheTableStayLowerCased) {
  // Ukrainian Ї, І and Є are lowered (0xBF, 0xB3, 0xBA) and copied; tab and no-break space stay.
  EXPECT_EQ(Transliterate(Cp1251("Їжак Іван Єва")), "\xBFzhak \xB3van \xBAva");
  // The input is passed as raw bytes without conversion, so tab and byte 0xA0 reach the function
  // exactly as written.
  EXPECT_EQ(Transliterate("a\t\xA0z"), "a\t\xA0z");
}

// The result shows the lookup works on byte values after lowering, whatever the page: 0xC0 lowers
// to 0xE0 and gives "a", and 0xFF gives "ja".
TEST(TransliterateTest, SameByteValuesInAnotherPage) {
  // À (0xC0) is lowered to à (0xE0), the byte of Cyrillic а.
  EXPECT_EQ(pellimore::Transliterate(CodePage(1252), "\xC0\xFF"), "aja");
}

// In the Unicode mode ASCII is lowered eight bytes at a time and a two-byte character looked up
// whole: each character is placed at every offset of an ASCII run, also at the very end.
TEST(TransliterateTest, UnicodeModeWhereverACharacterStands) {
  // Selects the UTF-8 mode; two-byte letters outside the table (Ґ, Ѡ, À, Ω) come out unchanged
  // here, not lowered, and so do four-byte sequences, a lone continuation byte, a lead byte with
  // nothing after it and a cut three-byte sequence.
  const CodePage unicode(CodePage::kUtf8);
  const struct {
    const char* character;
    const char* latin;
  } cases[] = {
      {"Q", "q"},
      {"Ж", "zh"},
      {"Я", "ja"},
      {"Ё", "e"},
      {"Ъ", ""},
      {"Ґ", "ґ"},
      {"Ѡ", "ѡ"},
      {"À", "À"},
      {"Ω", "Ω"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\x80", "\x80"},
      {"\xD0", "\xD0"},
      {"\xE2\x80", "\xE2\x80"},
  };
  // The tails check that reading resumes correctly after the character: nothing, plain ASCII, and
  // more Cyrillic.
  const struct {
    const char* text;
    const char* latin;
  } tails[] = {{"", ""}, {"XYZ", "xyz"}, {"Щука", "shuka"}};
  for (const auto& c : cases) {
    // Offsets 0 to 17 cover more than two eight-byte blocks, so the character starts at each
    // position in a block and also straddles block borders; with the empty tail it is the last
    // bytes of the input.
    for (std::size_t offset = 0; offset <= 17; ++offset) {
      for (const auto& tail : tails) {
        // For example, offset 3, "Ж" and tail "XYZ" give the input "WWWЖXYZ" and expect
        // "wwwzhxyz".
        EXPECT_EQ(pellimore::Transliterate(unicode, std::string(offset, 'W') + c.character + tail.text),
                  std::string(offset, 'w') + c.latin + tail.latin)
            << "offset " << offset << " tail " << tail.text;
      }
    }
  }
}

// Each ASCII space becomes one underscore, so runs of spaces stay runs of the same length; tab and
// byte 0xA0 are left alone.
TEST(FileNameTest, SpacesToUnderscores) {
  EXPECT_EQ(SpacesToUnderscores("tolstoj l.n. vojna i mir"), "tolstoj_l.n._vojna_i_mir");
  EXPECT_EQ(SpacesToUnderscores("  a  "), "__a__");
  // The literal is split after \xA0 so that the following "c" is not read as part of the hex
  // escape.
  EXPECT_EQ(SpacesToUnderscores("a\tb\xA0"
                                "c"),
            "a\tb\xA0"
            "c");
  EXPECT_EQ(SpacesToUnderscores(""), "");
}

// Only a leading a to z is raised: "zed" checks the top of the range and "{", the next ASCII byte
// after z, stays, as do digits and bytes above 0x7F such as 0xE0.
TEST(FileNameTest, CapitalizeFirstRaisesAsciiOnly) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"", ""},
      {"abc", "Abc"},
      {"Abc", "Abc"},
      {"a", "A"},
      {"1abc", "1abc"},
      {"\xE0"
       "bc",
       "\xE0"
       "bc"},
      {"zed", "Zed"},
      {"{x", "{x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CapitalizeFirst(c.text), c.result);
  }
}

// The first letter after each underscore is raised; trailing underscores are dropped ("a_b_" gives
// "A_B"), a leading run shrinks to one ("__a" gives "_A"), inner runs stay ("a__b"), only
// underscores give an empty string, and a dot does not start a word ("L.n.").
TEST(FileNameTest, CapitalizeWords) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"tolstoj_l.n._vojna_i_mir", "Tolstoj_L.n._Vojna_I_Mir"},
      {"a_b", "A_B"},
      {"a_", "A"},
      {"_a", "_A"},
      {"__a", "_A"},
      {"a__b", "A__B"},
      {"a_b_", "A_B"},
      {"abc", "Abc"},
      {"_", ""},
      {"__", ""},
      {"", ""},
      {"1_x", "1_X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CapitalizeWords(c.text), c.result);
  }
}

// Transliterate, then spaces to underscores, then capitalizing gives "tolstoj l.n. ..." to
// "tolstoj_l.n._..." to "Tolstoj_L.n._...".
TEST(FileNameTest, TransliteratedTemplateChain) {
  const std::string latin = Transliterate(Cp1251("Толстой Л.Н. Война и Мир"));
  EXPECT_EQ(CapitalizeWords(SpacesToUnderscores(latin)), "Tolstoj_L.n._Vojna_I_Mir");
}

TEST(FileNameTest, RemoveBadFileChars) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"a?b:c*d|e", "abcde"},
      {"?:<>\"*\\/|", ""},
      {"C:\\books/x<y>\"z\"", "Cbooksxyz"},
      {"??::", ""},
      {"a\tb\x01"
       "c. d'e",
       "a\tb\x01"
       "c. d'e"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RemoveBadFileChars(c.text), c.result);
  }
}

// Only colons are removed, each of them; other characters removed by RemoveBadFileChars, such as
// ?, stay.
TEST(FileNameTest, RemoveColons) {
  EXPECT_EQ(RemoveColons("C:"), "C");
  EXPECT_EQ(RemoveColons("a::b:"), "ab");
  EXPECT_EQ(RemoveColons("a?b"), "a?b");
  EXPECT_EQ(RemoveColons(""), "");
}

}  // namespace
}  // namespace pellimore
