#include "text/text_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "support/test_platform.h"
#include "text/codepage.h"

namespace pellimore {
namespace {

// Nothing becomes a path, a header text or a message without saying so, and none of them becomes
// another kind.
static_assert(!std::is_convertible_v<std::string, FilePath>);
static_assert(!std::is_convertible_v<std::string_view, FilePath>);
static_assert(!std::is_convertible_v<const char*, FilePath>);
static_assert(!std::is_convertible_v<std::string, HeaderText>);
static_assert(!std::is_convertible_v<std::string_view, HeaderText>);
static_assert(!std::is_convertible_v<const char*, HeaderText>);
static_assert(!std::is_convertible_v<std::string, UserMessage>);
static_assert(!std::is_convertible_v<std::string_view, UserMessage>);
static_assert(!std::is_convertible_v<const char*, UserMessage>);
static_assert(!std::is_convertible_v<HeaderText, FilePath>);
static_assert(!std::is_convertible_v<HeaderText, UserMessage>);
static_assert(!std::is_convertible_v<FilePath, UserMessage>);
static_assert(!std::is_convertible_v<FilePath, std::string_view>);
static_assert(!std::is_convertible_v<UserMessage, std::string_view>);
static_assert(std::is_convertible_v<const char (&)[4], UserMessage>);
static_assert(!std::is_constructible_v<MessageError, std::string>);  // a thrown message is one

// A temporary gives no view of its bytes that would outlive it.
template <class T>
concept ViewsItself = requires {
  std::declval<T>().View();
};
static_assert(ViewsItself<const FilePath&>);
static_assert(!ViewsItself<FilePath>);
static_assert(std::is_convertible_v<const HeaderText&, std::string_view>);
static_assert(!std::is_convertible_v<HeaderText, std::string_view>);

// A path is joined only with a path or a literal: header text goes in through FileNameFromText.
template <class T>
concept JoinsAPath = requires(const FilePath& path, const T& more) {
  path / more;
  path + more;
};
static_assert(JoinsAPath<FilePath> && JoinsAPath<char[4]>);
static_assert(!JoinsAPath<HeaderText> && !JoinsAPath<std::string> && !JoinsAPath<std::string_view>);

TEST(TextKindsTest, AFileNameTakesHeaderTextFromTheWorkingEncoding) {
  const std::string cp1251 = Utf8ToWorking(testing::TestCodePage(), "Война и мир");
  EXPECT_EQ(FileNameFromText(testing::TestCodePage(), HeaderText(cp1251)).Bytes(), "Война и мир");
  const CodePage unicode(65001);
  EXPECT_EQ(FileNameFromText(unicode, HeaderText(std::string("書 Łódź"))).Bytes(), "書 Łódź");
}

TEST(TextKindsTest, MessageKeepsThePathsBytes) {
  // A file name in another system's encoding stays as the file system gives it: the window decodes
  // the message as the file system's bytes and shows the same name it lists.
  const FilePath path("/books/\xC2\xEE\xE9\xED\xE0.fb2");
  const UserMessage message = "Cannot open \"" + PathMessage(path) + "\"";
  EXPECT_EQ(message.Utf8(), "Cannot open \"/books/\xC2\xEE\xE9\xED\xE0.fb2\"");
  EXPECT_EQ(UserMessage::FromUtf8("Permission denied").Utf8(), "Permission denied");
}

TEST(TextKindsTest, AThrownMessageComesBackWhole) {
  const UserMessage thrown = "Cannot read \"" + PathMessage(FilePath("/books/\xC2\xEE.fb2")) + "\"";
  try {
    throw MessageError(thrown);
  } catch (const std::exception& error) {
    EXPECT_EQ(MessageOf(error), thrown);
  }
}

TEST(TextKindsTest, PathsJoinCompareAndHash) {
  const FilePath folder("/library/");
  EXPECT_EQ((folder + FilePath("book") + ".fb2").Bytes(), "/library/book.fb2");
  EXPECT_EQ((FilePath("/library") / "a" / FilePath("b.fb2")).Bytes(), "/library/a/b.fb2");
  EXPECT_EQ((folder / "book.fb2").Bytes(), "/library/book.fb2");
  EXPECT_EQ((FilePath() / "book.fb2").Bytes(), "book.fb2");
  EXPECT_LT(FilePath("/a/B.fb2"), FilePath("/a/b.fb2"));  // byte order: two different books
  const std::unordered_set<FilePath> seen{FilePath("/a/b.fb2"), FilePath("/a/B.fb2"), FilePath("/a/b.fb2")};
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace pellimore
