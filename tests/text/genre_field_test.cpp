/*
 * Checks how a genre field is split at semicolons into trimmed entries, how the entries are joined
 * back with "; ", and how a genre list file is read into lines.
 */
#include "text/genre_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellimore {
namespace {

using Entries = std::vector<std::string>;

TEST(GenreField, SplitsIntoTheChosenEntries) {
  const struct {
    const char* field;
    // An empty field gives no entries, while blanks alone give one empty entry. A single trailing
    // semicolon adds no entry, inner spaces, duplicates and case are kept, and an empty entry
    // between semicolons stays.
    Entries entries;
  } cases[] = {
      {"", {}},
      {"sf", {"sf"}},
      {"  sf_history \t", {"sf_history"}},
      {"   ", {""}},
      {"sf_history;  det_classic ;", {"sf_history", "det_classic"}},
      {"a;;b", {"a", "", "b"}},
      {";a", {"", "a"}},
      {"a; a; A", {"a", "a", "A"}},
      {";", {""}},
      {"a; b c ;d", {"a", "b c", "d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(SplitGenreField(c.field), c.entries);
  }
}

TEST(GenreField, JoinsTheEntriesBack) {
  // A leading empty entry is dropped, but an empty entry in the middle still gets its separator.
  EXPECT_EQ(JoinGenreField({"sf_history", "det_classic"}), "sf_history; det_classic");
  EXPECT_EQ(JoinGenreField({"a", "", "b"}), "a; ; b");
  EXPECT_EQ(JoinGenreField({"", "a"}), "a");
  EXPECT_EQ(JoinGenreField({}), "");
  // Opening and closing with OK tidies the field without losing a genre.
  EXPECT_EQ(JoinGenreField(SplitGenreField("sf_history;  det_classic ;")), "sf_history; det_classic");
}

TEST(GenreField, ReadsTheListFileLineByLine) {
  using namespace std::string_literals;
  // CR LF, a lone CR and a lone LF each end a line, and lines that are empty or hold only blanks
  // are skipped.
  EXPECT_EQ(GenreListLines("sf\r\ndet\rlove\nprose"), (Entries{"sf", "det", "love", "prose"}));
  EXPECT_EQ(GenreListLines("sf\r\n\r\n  \ndet\r\n"), (Entries{"sf", "det"}));
  // The s suffix keeps the NUL byte inside the string; reading stops there, so "love" is lost.
  EXPECT_EQ(GenreListLines("sf\ndet\0love"s), (Entries{"sf", "det"}));
  EXPECT_EQ(GenreListLines(""), Entries{});
}

}  // namespace
}  // namespace pellimore
