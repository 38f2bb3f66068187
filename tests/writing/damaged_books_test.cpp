// Books with one character of damage, as collections hold them by the thousand: every save either
// refuses or keeps the source's whole body.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/damaged_book.h"
#include "support/test_platform.h"
#include "support/test_support.h"

namespace pellimore {
namespace {

namespace fs = std::filesystem;
using testing::Damage;
using testing::SaveOutcome;

// Counts of saves by outcome. Lost saves are reported as test failures instead of being counted,
// and NotChecked saves are counted nowhere.
struct Tally {
  int refused = 0;
  int kept = 0;
};

// Saves `count` damages of book spread evenly over its markup bytes (taken out), and as many
// quotes and "<" put in at places spread over the whole book; fails on any save that loses body.
Tally SaveDamages(const fs::path& book, int count, testing::TempFolder& temp) {
  const std::string bytes = testing::ReadFileBytes(book.string());
  // The offsets MarkupBytes returns are the only places where bytes are taken out; insertions use
  // offsets across the whole book.
  const std::vector<std::size_t> markup = testing::MarkupBytes(bytes);
  const FilePath path = temp / ("damaged" + book.extension().string());
  Tally tally;
  const auto check = [&](std::size_t at, Damage damage) {
    switch (testing::SaveDamaged(testing::TestPlatform(), path, testing::Damaged(bytes, at, damage))) {
      case SaveOutcome::Refused:
        ++tally.refused;
        break;
      case SaveOutcome::Kept:
        ++tally.kept;
        break;
      case SaveOutcome::Lost:
        ADD_FAILURE() << book.filename() << ": damage " << static_cast<int>(damage) << " at byte " << at
                      << " lost part of the body";
        break;
      case SaveOutcome::NotChecked:
        break;
    }
  };
  // When a book has no markup bytes, the loop never runs, so even the insertions are skipped and
  // the tally stays zero.
  for (int i = 0; i < count && !markup.empty(); ++i) {
    // Spreads the removals evenly over the markup. With 100 markup bytes and count 20, i = 3 picks
    // markup[300 / 20] = markup[15].
    check(markup[markup.size() * static_cast<std::size_t>(i) / static_cast<std::size_t>(count)],
          Damage::Remove);
    // Spreads insertions over the whole book. With 1000 bytes and count 20, i = 3 gives offset
    // 150. Even i inserts a quote and odd i inserts "<", so count 20 gives 10 of each.
    const std::size_t anywhere = bytes.size() * static_cast<std::size_t>(i) / static_cast<std::size_t>(count);
    check(anywhere, i % 2 == 0 ? Damage::InsertQuote : Damage::InsertOpen);
  }
  return tally;
}

// Each minimal case must be refused, and afterwards the file at the path must still hold exactly
// the damaged text.
TEST(DamagedBooks, TheSmallestCasesAreRefused) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"quote left open in the header",
       "<description><title-info><author id=\"x><first-name>A</first-name></author>\n"
       "<book-title>T</book-title></title-info></description><body><p>alpha</p><p>beta</p></body>"},
      {"quote left open in the body",
       "<FictionBook><description/><body><p>a <a l:href=\"#n1>1</a> b</p>\n<p>c "
       "\"d\"</p></body></FictionBook>"},
      {"comment never closed",
       "<FictionBook><description/><body><p>a</p><!-- note\n<p>b</p></body></FictionBook>"},
      {"comment closed only by a later one",
       "<FictionBook><description/><body><p>a</p><!-- one\n<p>b</p><!-- two --></body></FictionBook>"},
      {"a declaration whose quote is left open",
       "<!xml version=\"1.0 encoding=\"utf-8\"?>\n<FictionBook><description/><body><p>a</p></body>"
       "<binary id=\"x\">AAAA</binary></FictionBook>"},
      {"no body, a section under the root",
       "<FictionBook><description><title-info><book-title>T</book-title></title-info></description>\n"
       "<section><p>text</p></section></FictionBook>"},
  };
  testing::TempFolder temp;
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(testing::SaveDamaged(testing::TestPlatform(), temp / "book.fb2", text), SaveOutcome::Refused);
    // Proves that a refusal writes nothing over the damaged file.
    EXPECT_EQ(testing::ReadFileBytes(temp / "book.fb2"), text);
  }
}

// Odd but harmless markup must be saved with its body whole.
TEST(DamagedBooks, SoundBooksAreKeptWhole) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"header sections without a description",
       "<FictionBook><title-info><book-title>T</book-title></title-info></FictionBook>"},
      {"a declaration holding \"<\"",
       "<FictionBook><description/><body><p><![CDATA[a < b]]></p></body></FictionBook>"},
      {"a value without a name", "<FictionBook><description/><body><p =\"x>y\">a</p></body></FictionBook>"},
      {"a server script", "<FictionBook><description/><body><p>a<% x %>b</p></body></FictionBook>"},
      {"empty markup",
       "<FictionBook><description/><body><p>a<>b</p>\n<!-->c<!--->\n</body><></FictionBook><>"},
  };
  testing::TempFolder temp;
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(testing::SaveDamaged(testing::TestPlatform(), temp / "book.fb2", text), SaveOutcome::Kept);
  }
}

// A sample of every corpus book; tools/damage_sweep goes over every markup byte.
TEST(DamagedBooks, EveryCorpusBookRefusesOrKeepsItsBody) {
  // Skips rather than fails when the corpus folder is absent.
  const fs::path books = fs::path(PELLIMORE_CORPUS_DIR) / "books";
  if (!fs::is_directory(books)) GTEST_SKIP() << "no corpus at " << books;
  testing::TempFolder temp;
  Tally total;
  for (const auto& entry : fs::directory_iterator(books)) {
    if (entry.path().extension() != ".fb2") continue;
    SCOPED_TRACE(entry.path().filename().string());
    // Twenty iterations per book give up to 40 saves: 20 removals and 20 insertions.
    const Tally tally = SaveDamages(entry.path(), 20, temp);
    total.refused += tally.refused;
    total.kept += tally.kept;
  }
  // Both outcomes occur: the sample damages markup that matters and markup that does not.
  EXPECT_GT(total.refused, 0);
  EXPECT_GT(total.kept, 0);
}

}  // namespace
}  // namespace pellimore
