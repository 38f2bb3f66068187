/*
 * Checks the schema checker against a small valid book, against copies of it that each break one
 * schema rule or well-formedness, against a missing schema file, and against the verdicts recorded
 * for corpus books. All tests share one checker built from the data folder's schema file. Each
 * test passes document bytes to Check and inspects the SchemaReport it returns: its wellFormed
 * flag, Valid(), and its problems with their kind, line and message. SchemaVerdict turns a report
 * into the short text the corpus table records, such as "valid", "not well-formed" or "5 schema
 * problems".
 */
#include "writing/schema_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "support/test_support.h"

namespace pellimore {
namespace {

namespace fs = std::filesystem;

// The function-local static loads the schema only on the first call, and every later call in the
// run reuses it. If the constructor throws, as it does for a missing file, the static stays
// unbuilt and the next call tries again.
const SchemaChecker& Checker() {
  static const SchemaChecker checker(FilePath(PELLIMORE_DATA_DIR) / FilePath(kSchemaFile));
  return checker;
}

// A small valid book; each case replaces one piece of it.
constexpr std::string_view kValidBook =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
    "<FictionBook xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\">\r\n"
    "<description>\r\n <title-info>\r\n   <genre>sf</genre>\r\n"
    "   <author>\r\n     <first-name>Ivan</first-name>\r\n     <last-name>Petrov</last-name>\r\n   "
    "</author>\r\n"
    "   <book-title>\xCF\xF0\xE8\xEC\xE5\xF0</book-title>\r\n   <lang>ru</lang>\r\n"
    "   <sequence name=\"Saga\" number=\"2\"/>\r\n </title-info>\r\n"
    " <document-info>\r\n   <author>\r\n     <nickname>maker</nickname>\r\n   </author>\r\n"
    "   <date value=\"2008-02-01\">2008</date>\r\n   <id>ID-1</id>\r\n   <version>1.0</version>\r\n"
    " </document-info>\r\n</description>\r\n<body><section><p>Text</p></section></body>\r\n</"
    "FictionBook>\r\n";

// Only the first match of from is replaced, so from must occur in kValidBook where the case means
// it to. EXPECT_NE puts an absent from into the failure message.
std::string Replaced(std::string_view from, std::string_view to) {
  std::string book(kValidBook);
  const std::size_t at = book.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return book.replace(at, from.size(), to);
}

TEST(SchemaCheck, GroupsTheKnownReasons) {
  EXPECT_TRUE(Checker().Check(kValidBook).Valid());
  EXPECT_EQ(SchemaVerdict(Checker().Check(kValidBook)), "valid");
  const struct {
    const char* name;
    std::string book;
    SchemaProblemKind kind;
    int line;
  } cases[] = {
      {"series number 2.5", Replaced("number=\"2\"", "number=\"2.5\""), SchemaProblemKind::SeriesNumber, 12},
      {"date value with a time", Replaced("2008-02-01", "2008-02-01T10:00:00"), SchemaProblemKind::DateValue,
       18},
      {"genre outside the list", Replaced("<genre>sf</genre>", "<genre>sf_unknown</genre>"),
       SchemaProblemKind::Genre, 5},
      {"lang before the title",
       Replaced("   <book-title>\xCF\xF0\xE8\xEC\xE5\xF0</book-title>\r\n   <lang>ru</lang>",
                "   <lang>ru</lang>\r\n   <book-title>x</book-title>"),
       SchemaProblemKind::Order, 10},
      {"id missing: the version stands in its place", Replaced("   <id>ID-1</id>\r\n", ""),
       SchemaProblemKind::Order, 19},
      {"unknown attribute", Replaced("<genre>", "<genre colour=\"red\">"), SchemaProblemKind::Other, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SchemaReport report = Checker().Check(c.book);
    EXPECT_TRUE(report.wellFormed);
    ASSERT_FALSE(report.problems.empty());
    EXPECT_EQ(report.problems[0].kind, c.kind) << report.problems[0].message;
    EXPECT_EQ(report.problems[0].line, c.line);
    // The genre's long list of allowed codes is cut short.
    EXPECT_LT(report.problems[0].message.size(), 400u);
  }
}

TEST(SchemaCheck, MalformedXmlAndUndeclaredPrefixes) {
  const SchemaReport broken = Checker().Check(Replaced("</title-info>", "</title>"));
  EXPECT_FALSE(broken.wellFormed);
  EXPECT_EQ(SchemaVerdict(broken), "not well-formed");
  ASSERT_EQ(broken.problems.size(), 1u);
  EXPECT_EQ(broken.problems[0].line, 13);
  EXPECT_FALSE(Checker().Check("").wellFormed);

  // Only the xlink prefix is bound in kValidBook, so "l:href" uses a prefix that is not bound. The
  // document still parses as well-formed, but the check counts it as invalid.
  const SchemaReport prefix = Checker().Check(Replaced("<p>Text</p>", "<p><a l:href=\"#n\">1</a></p>"));
  EXPECT_TRUE(prefix.wellFormed);
  EXPECT_FALSE(prefix.Valid());
}

TEST(SchemaCheck, AMissingSchemaIsNamed) {
  // Reaching ADD_FAILURE means the constructor returned. The error message must name the path that
  // could not be loaded.
  try {
    SchemaChecker checker(FilePath("/nonexistent/FictionBook.xsd"));
    ADD_FAILURE() << "loaded";
  } catch (const std::runtime_error& failure) {
    EXPECT_NE(std::string(failure.what()).find("/nonexistent/FictionBook.xsd"), std::string::npos);
  }
}

// The corpus records which books are valid and which are not well-formed.
TEST(SchemaCheck, AgreesWithTheCorpus) {
  const fs::path books = fs::path(PELLIMORE_CORPUS_DIR) / "books";
  if (!fs::is_directory(books)) GTEST_SKIP() << "no corpus at " << books;
  const std::map<std::string, std::string> recorded = {
      {"fictionup_markdown_example_en.fb2", "valid"},
      {"gribov_fb21_demo_cp1251.fb2", "valid"},
      {"gribov_fb21_demo_cp1251.fb2.zip", "valid"},
      {"rglazkov_complex_header.fb2", "valid"},
      {"tolstoy_karenina_cover_cp1251.fb2", "valid"},
      {"fblib_malformed_unclosed_title_info.fb2", "not well-formed"},
      {"fbreader_minihelp_ru_koi8r.fb2", "not well-formed"},
      {"fbreader_minihelp_zh_bom.fb2", "not well-formed"},
      {"dumas_twenty_years_after_cp1251.fb2", "1 schema problem"},
      {"kaznelson_test_book_2015.fb2", "5 schema problems"},
      {"gribov_example_war_and_peace.fb2", "6 schema problems"},
      {"alan_caucasian_village_out_of_order.fb2", "104 schema problems"},
  };
  // Every file in the folder is checked, not only the recorded ones. Any book missing from the
  // table only needs to be invalid, for whatever reason.
  for (const auto& entry : fs::directory_iterator(books)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const SchemaReport report = Checker().Check(SavedBookBytes(FilePath(entry.path().string())));
    const auto known = recorded.find(name);
    if (known != recorded.end()) {
      EXPECT_EQ(SchemaVerdict(report), known->second);
    } else {
      EXPECT_FALSE(report.Valid());  // every other book is recorded as invalid
    }
  }
  // The reasons real books fail for.
  const auto kinds = [&](const char* name) {
    // Collects the distinct kinds of problem, so repeated problems of one kind count once.
    std::set<SchemaProblemKind> found;
    for (const SchemaProblem& problem :
         Checker().Check(SavedBookBytes(FilePath((books / name).string()))).problems)
      found.insert(problem.kind);
    return found;
  };
  EXPECT_EQ(kinds("dumas_twenty_years_after_cp1251.fb2"),
            std::set<SchemaProblemKind>{SchemaProblemKind::Genre});
  EXPECT_TRUE(kinds("kaznelson_test_book_2015.fb2").count(SchemaProblemKind::DateValue));
}

}  // namespace
}  // namespace pellimore
