/*
 * Tests the cover helpers. CoverPictureId takes the local picture id from a coverpage image tag.
 * FindCoverPicture finds the binary element with that id and returns its content type and decoded
 * bytes. DecodeBase64 is checked on its own. A corpus test runs the lookup on real books when the
 * corpus folder exists.
 */
#include "reading/cover.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace pellimore {
namespace {

// Only an href starting with '#' yields an id, with the '#' dropped. Either quote kind, spaces
// around '=' and other attributes placed first are all accepted. Any other href, or none, gives an
// empty id.
TEST(Cover, PictureIdOfTheCoverTag) {
  EXPECT_EQ(CoverPictureId("<image l:href=\"#cover.jpg\"/>"), "cover.jpg");
  EXPECT_EQ(CoverPictureId("<image xlink:href = '#c 1.png' />"), "c 1.png");
  EXPECT_EQ(CoverPictureId("<image l:type=\"simple\" l:href=\"#c\"/>"), "c");
  EXPECT_EQ(CoverPictureId("<image l:href=\"http://x/c.jpg\"/>"), "");  // not in the book
  EXPECT_EQ(CoverPictureId("<image/>"), "");
  EXPECT_EQ(CoverPictureId(""), "");
}

// Line breaks are skipped and '=' padding ends the data. Decoding stops at the first character
// outside the alphabet, since "garbage" alone would still decode to more bytes.
TEST(Cover, Base64WithLineBreaksAndPadding) {
  EXPECT_EQ(DecodeBase64("TWFu"), "Man");
  EXPECT_EQ(DecodeBase64("TW\r\nE=\n"), "Ma");
  EXPECT_EQ(DecodeBase64("TQ=="), "M");
  EXPECT_EQ(DecodeBase64("  "), "");
  EXPECT_EQ(DecodeBase64("TWFu!garbage"), "Man");
}

// The id text inside the body paragraph does not count: only binary elements are matched. Their
// attributes may come in any order, and their Base64 may be split across lines.
TEST(Cover, FindsTheBinaryByItsId) {
  const std::string book =
      "<FictionBook><body><p>id=\"c.jpg\"</p></body>\n"
      "<binary id=\"other\" content-type=\"image/png\">QUFB</binary>\n"
      "<binary content-type=\"image/jpeg\" id=\"c.jpg\">\nTWFu\nTWFu\n</binary></FictionBook>";
  const std::optional<CoverPicture> cover = FindCoverPicture(book, "c.jpg");
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->contentType, "image/jpeg");
  EXPECT_EQ(cover->data, "ManMan");
  EXPECT_FALSE(FindCoverPicture(book, "missing.jpg"));
  EXPECT_FALSE(FindCoverPicture(book, ""));
  // An unclosed binary at the end of a cut file gives what it holds.
  EXPECT_EQ(FindCoverPicture("<binary id=\"c\">TWFu", "c")->data, "Man");
}

// A cover in a real book, and one that links to a picture the book lacks.
TEST(Cover, CorpusBooks) {
  // Uses the same corpus location as the corpus tests and skips when it is absent.
  const std::filesystem::path books = std::filesystem::path(PELLIMORE_CORPUS_DIR) / "books";
  if (!std::filesystem::is_directory(books)) GTEST_SKIP() << "no corpus at " << books;
  const auto cover = [&](const char* name, const char* id) {
    return FindCoverPicture(testing::ReadFileBytes((books / name).string()), id);
  };
  const std::optional<CoverPicture> karenina = cover("tolstoy_karenina_cover_cp1251.fb2", "cover.jpg");
  ASSERT_TRUE(karenina);
  EXPECT_EQ(karenina->contentType, "image/jpeg");
  // FF D8 FF opens JPEG data, so the decoded bytes are the real picture and not text.
  EXPECT_EQ(karenina->data.substr(0, 3), "\xFF\xD8\xFF");
  EXPECT_FALSE(cover("gribov_example_commented_nodecl.fb2", "cover.jpg"));
}

}  // namespace
}  // namespace pellimore
