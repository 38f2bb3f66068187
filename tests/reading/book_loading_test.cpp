/*
 * Tests loading a book's bytes from a plain .fb2 file or from the first book entry of a zip or
 * .fbz archive, together with the line helpers SplitLines, JoinLines and the CrLfText family.
 * LoadBookBytes fills the workspace header (file name, archive name, file date), the status panels
 * and the source record. It throws runtime_error whose text names the path and whose LoadFailure
 * kind is read back with LoadFailureOf. ReloadCurrentBookBytes and TakeCurrentBookBytes read the
 * current book again, from a HeaderRecord or from bytes kept at opening. The helpers at the top
 * build archives with libzip or by hand, and BookLoadingTest pins the time zone and fills the
 * workspace with an earlier book, so each test can see which fields a load replaces.
 */
#include "reading/book_loading.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "reading/description_reader.h"
#include "support/test_support.h"
#include "text/platform.h"

namespace pellimore {
namespace {

using namespace std::string_literals;

// One archive entry for WriteZip; deflate switches its data from stored to deflated.
struct ZipEntrySpec {
  std::string name;
  std::string bytes;
  std::time_t mtime = 0;  // 0: libzip's default
  bool deflate = false;
};

// Writes an archive with the entries in the given order, stored without compression (unless told)
// so a test can find an entry's bytes in the file.
FilePath WriteZip(const FilePath& path, const std::vector<ZipEntrySpec>& entries) {
  int error = 0;
  // ZIP_TRUNCATE replaces any file already at the path, so a test can rewrite an archive of the
  // same name.
  zip_t* zip = zip_open(path.CStr(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) throw std::runtime_error("zip_open failed");
  for (const ZipEntrySpec& entry : entries) {
    // The source does not own the buffer and libzip reads it only at zip_close, so the entries
    // must outlive this function's loop, which the caller's vector ensures.
    zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
    const zip_int64_t index = zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) throw std::runtime_error("zip_file_add failed");
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                             entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    // The entry time is set only for nonzero mtime, so tests that pass 0 get whatever time libzip
    // writes.
    if (entry.mtime != 0) zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), entry.mtime, 0);
  }
  // Failures can show here as well as above, because libzip writes the archive only on close.
  if (zip_close(zip) != 0) throw std::runtime_error("zip_close failed");
  return path;
}

// A book's lines as the reader sees them: its bytes split at every line break.
Lines LoadLines(const FilePath& path, Workspace& workspace) {
  // Splits whatever LoadBookBytes returns, so tests compare lines free of line-break style while
  // the workspace fields are filled as a side effect.
  return SplitLines(LoadBookBytes(path, workspace));
}

std::string ReadBytes(const FilePath& path) {
  std::ifstream in(path.Bytes(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds a time_t from local calendar fields in the fixture's TZ; tm_isdst -1 lets mktime decide
// daylight saving, so the hour given is the local hour and the expected date strings depend on
// local time, not UTC.
std::time_t LocalTime(int year, int month, int day, int hour) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

void SetModificationTime(const FilePath& path, std::time_t time) {
  // Access and modification times are both set, with whole seconds only.
  const timespec times[2] = {{time, 0}, {time, 0}};
  // An ASSERT in a void helper returns from this helper only, not from the calling test.
  ASSERT_EQ(utimensat(AT_FDCWD, path.CStr(), times, 0), 0);
}

// A fixed time zone and short date format, and a workspace whose fields hold an earlier book.
class BookLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old TZ is saved so TearDown can restore it; Moscow time makes the expected dates
    // independent of the machine's zone.
    if (const char* tz = std::getenv("TZ")) m_savedTz = tz;
    setenv("TZ", "Europe/Moscow", 1);
    tzset();
    // Fields of an earlier book: tests check that a load replaces them or, on failure, clears the
    // header while the first status panel keeps its old text.
    workspace.header.CurrentFileName = FilePath("/old/book.fb2");
    workspace.header.CurrentZipName = FilePath("/old/book.zip");
    workspace.header.CurrentFileDate = testing::Text("01.01.2001");
    workspace.statusPanels[0] = "/old/book.zip";
  }
  void TearDown() override {
    // TZ is restored or removed, and tzset is called again so later tests in the process see the
    // original zone.
    if (m_savedTz) {
      setenv("TZ", m_savedTz->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  // Loads a path that must fail with a message naming it; the lines loaded meanwhile.
  Lines LoadFailingNaming(const FilePath& path) {
    // The lines stay empty when the load throws, so the caller can check that nothing was
    // returned.
    Lines lines;
    try {
      lines = LoadLines(path, workspace);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
      // The exception text must contain the full path bytes.
      EXPECT_NE(std::string(error.what()).find(path.Bytes()), std::string::npos) << error.what();
    }
    return lines;
  }

  // State after a load that gave nothing: the header fields emptied, but the status panel still
  // showing the archive set in SetUp.
  void ExpectNothingLoaded(const Lines& lines) {
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(workspace.header.CurrentFileName.Empty());
    EXPECT_TRUE(workspace.header.CurrentZipName.Empty());
    EXPECT_EQ(workspace.header.CurrentFileDate.Bytes(), "");
    EXPECT_EQ(workspace.statusPanels[0].Utf8(), "/old/book.zip");
  }

  testing::TempFolder folder;
  // Each fixture instance builds its own workspace, so tests share no header state.
  Workspace workspace = pellimore::testing::TestWorkspace();

 private:
  // Left empty when TZ was unset before the test, which TearDown tells apart from an empty value.
  std::optional<std::string> m_savedTz;
};

TEST(SplitLinesTest, BreaksAtCrLfLoneCrAndLoneLf) {
  // Each break is CRLF, a lone CR or a lone LF, and a final break adds no empty line. For example
  // "a\r\r\nb" is a lone CR and then a CRLF, giving a, empty, b, while "a\n\rb" is LF then CR, two
  // breaks rather than one pair. A NUL byte ends the whole text, so "\0abc" gives no lines.
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {"a\r", {"a"}},
      {"a\0b\nc"s, {"a"}},
      {"line\r\nsecond\0\r\nlost"s, {"line", "second"}},
      {"\0abc"s, {}},
  };
  for (const auto& c : cases) {
    // PrintToString escapes NUL and control bytes, so the failing case can be read in the trace.
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(SplitLines(c.text), c.lines);
  }
}

// JoinLines ends every line, the last included, with CRLF: no lines give an empty string and one
// empty line gives a lone CRLF.
TEST(SplitLinesTest, JoinEndsEveryLineWithCrLf) {
  EXPECT_EQ(JoinLines({}), "");
  EXPECT_EQ(JoinLines({""}), "\r\n");
  EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(JoinLines(SplitLines("one\ntwo\rthree")), "one\r\ntwo\r\nthree\r\n");
}

// CrLfText, IsCrLfText and MakeCrLfText must agree with the two-step JoinLines(SplitLines(text))
// for every sample, including one cut by a NUL byte.
TEST(SplitLinesTest, CrLfTextIsSplitAndJoinInOnePass) {
  const std::string texts[] = {"",         "a",          "a\r\n",     "a\n\nb", "a\r\rb\r",
                               "\r\n\r\n", "a\r\nb\n\r", "x\0y\r\n"s, "\n",     "a\r\n\n"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string expected = JoinLines(SplitLines(text));
    EXPECT_EQ(CrLfText(text), expected);
    // IsCrLfText holds just when normalising changes nothing; "a\r\n" is already normal, "a\n\nb"
    // is not.
    EXPECT_EQ(IsCrLfText(text), text == expected);
    std::string inPlace = text;
    MakeCrLfText(inPlace);
    EXPECT_EQ(inPlace, expected);
  }
}

// Line breaks and NUL bytes at every position of a text longer than one eight-byte step.
TEST(SplitLinesTest, CrLfTextFindsBreaksWhereverTheyStand) {
  for (const std::string& breakText : {"\r\n"s, "\n"s, "\r"s, "\n\r"s, "\0"s}) {
    for (std::size_t offset = 0; offset <= 20; ++offset) {
      // Each text is 22 bytes plus the break, with the break moved across every offset from 0 to
      // 20.
      const std::string text = std::string(offset, 'a') + breakText + std::string(20 - offset, 'b') + "\r\n";
      // The trace gives the break's length rather than its bytes, which would not print.
      SCOPED_TRACE(::testing::Message() << "offset " << offset << " break " << breakText.size());
      const std::string expected = JoinLines(SplitLines(text));
      EXPECT_EQ(CrLfText(text), expected);
      EXPECT_EQ(IsCrLfText(text), text == expected);
    }
  }
}

TEST_F(BookLoadingTest, PlainBookFile) {
  const struct {
    const char* name;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"lf.fb2", "<a>\n<b>\n", {"<a>", "<b>"}},
      {"crlf.fb2", "<a>\r\n<b>", {"<a>", "<b>"}},
      {"cr.fb2", "<a>\r<b>\r", {"<a>", "<b>"}},
      {"nul.fb2", "<a>\r\n<b\0>\r\n<c>"s, {"<a>", "<b"}},
      {"empty.fb2", "", {}},
      {"Capitals.FB2", "<a>", {"<a>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FilePath path = folder.Write(c.name, c.bytes);
    const Lines lines = LoadLines(path, workspace);
    EXPECT_EQ(lines, c.lines);
    // A plain book sets CurrentFileName to the path, empties CurrentZipName and shows the path in
    // the first status panel.
    EXPECT_EQ(workspace.header.CurrentFileName, path);
    EXPECT_TRUE(workspace.header.CurrentZipName.Empty());
    // The date is checked against FileDateText rather than a fixed string because the file was
    // just written.
    EXPECT_EQ(workspace.header.CurrentFileDate.Bytes(),
              FileDateText(path, workspace.platform.shortDateFormat));
    EXPECT_EQ(workspace.statusPanels[0].Utf8(), path.Bytes());
  }
}

TEST_F(BookLoadingTest, PlainFileDateFollowsTheShortDateFormat) {
  const FilePath path = folder.Write("dated.fb2", "<a/>");
  // The test workspace's short date format turns 5 March 2007 into 05.03.2007, while M/d/yy gives
  // 3/5/07.
  SetModificationTime(path, LocalTime(2007, 3, 5, 23));
  LoadBookBytes(path, workspace);
  EXPECT_EQ(workspace.header.CurrentFileDate.Bytes(), "05.03.2007");
  EXPECT_EQ(FileDateText(path, "M/d/yy"), "3/5/07");
  // FileDateText throws for a missing file instead of returning an empty date.
  EXPECT_THROW(FileDateText(folder.File("missing.fb2"), "M/d/yy"), std::runtime_error);
}

TEST_F(BookLoadingTest, OtherExtensionsGiveNothing) {
  // A .txt, a .fb2.bak, a name that is just fb2 and a name without extension load nothing and
  // clear the header, without throwing.
  for (const char* name : {"notes.txt", "book.fb2.bak", "fb2", "book"}) {
    SCOPED_TRACE(name);
    const FilePath path = folder.Write(name, "<FictionBook/>");
    const Lines lines = LoadLines(path, workspace);
    ExpectNothingLoaded(lines);
  }
}

TEST_F(BookLoadingTest, UnreadableBookFilesThrowNamingTheFile) {
  // A directory named like a book cannot be read, so like a missing file it throws a message
  // naming the path and leaves the header cleared.
  std::filesystem::create_directories(folder.File("folder.fb2").Bytes());
  for (const FilePath& path : {folder.File("missing.fb2"), folder.File("folder.fb2")}) {
    SCOPED_TRACE(path);
    ExpectNothingLoaded(LoadFailingNaming(path));
  }
}

TEST_F(BookLoadingTest, ArchiveGivesItsFirstBookEntry) {
  // Entries are taken in archive order: the text entry is skipped, the first .fb2 entry
  // (upper-case extension, inside a folder) is loaded, and the later one is ignored.
  const FilePath path =
      WriteZip(folder.File("library.zip"),
               {{"readme.txt", "not a book\n", 0},
                {"books/Tolstoj.FB2", "<FictionBook>\n<body/>\n", LocalTime(2009, 11, 7, 12)},
                {"second.fb2", "<other/>", 0}});
  const Lines lines = LoadLines(path, workspace);
  EXPECT_EQ(lines, (Lines{"<FictionBook>", "<body/>"}));
  // CurrentFileName joins the archive's folder with the entry's base name; the books/ folder
  // inside the archive is dropped.
  EXPECT_EQ(workspace.header.CurrentFileName, folder.Slashed() + "Tolstoj.FB2");
  EXPECT_EQ(workspace.header.CurrentZipName, path);
  // The date comes from the entry's modification time, not from the archive file.
  EXPECT_EQ(workspace.header.CurrentFileDate.Bytes(), "07.11.2009");
  EXPECT_EQ(workspace.statusPanels[0].Utf8(), path.Bytes());
}

TEST_F(BookLoadingTest, FbzIsReadAsAnArchive) {
  for (const char* name : {"book.fbz", "BOOK.FBZ"}) {
    SCOPED_TRACE(name);
    // .fbz in either case is opened as a zip archive.
    const FilePath path = WriteZip(folder.File(name), {{"inner.fb2", "<FictionBook/>\n", 0}});
    const Lines lines = LoadLines(path, workspace);
    EXPECT_EQ(lines, (Lines{"<FictionBook/>"}));
    EXPECT_EQ(workspace.header.CurrentFileName, folder.Slashed() + "inner.fb2");
    EXPECT_EQ(workspace.header.CurrentZipName, path);
  }
}

TEST_F(BookLoadingTest, ArchiveEntryDateIgnoresTheShortDateFormat) {
  workspace.platform.shortDateFormat = "M/d/yy";
  // Even with M/d/yy set, an entry date keeps two-digit day and month, so 3 February 2010 reads
  // 03.02.2010, not 2/3/10.
  const FilePath path = WriteZip(folder.File("dated.zip"), {{"b.fb2", "<a/>", LocalTime(2010, 2, 3, 12)}});
  LoadBookBytes(path, workspace);
  EXPECT_EQ(workspace.header.CurrentFileDate.Bytes(), "03.02.2010");
}

TEST_F(BookLoadingTest, ArchiveEntryNamesBecomeUtf8FileNames) {
  // A UTF-8 name stays as it is; a name in a single-byte code page is read as the working page.
  const FilePath utf8 = WriteZip(folder.File("names.ZIP"), {{"Толстой.fb2", "<a/>", 0}});
  const FilePath legacy =
      WriteZip(folder.File("legacy.zip"), {{"\xD2\xEE\xEB\xF1\xF2\xEE\xE9.fb2", "<a/>", 0}});
  // Both archives must give the same CurrentFileName and the same lines.
  for (const FilePath& path : {utf8, legacy}) {
    SCOPED_TRACE(path);
    const Lines lines = LoadLines(path, workspace);
    EXPECT_EQ(workspace.header.CurrentFileName, folder.Slashed() + "Толстой.fb2");
    EXPECT_EQ(lines, Lines{"<a/>"});
  }
}

TEST_F(BookLoadingTest, ArchiveWithoutBookEntryGivesNothing) {
  // No entry here counts as a book: a .fb2.txt, a name that is just fb2, and a folder entry ending
  // in .fb2/.
  const FilePath withoutBook =
      WriteZip(folder.File("nobook.zip"),
               {{"a.txt", "text", 0}, {"b.fb2.txt", "text", 0}, {"fb2", "x", 0}, {"x.fb2/", "", 0}});
  // An archive with no entries at all: only the end-of-directory record.
  const FilePath empty = folder.Write("empty.zip", "PK\x05\x06"s + std::string(18, '\0'));
  for (const FilePath& path : {withoutBook, empty}) {
    SCOPED_TRACE(path);
    // Unlike a plain file with another extension, an archive without a book entry throws, and
    // ReadFirstBookEntry reports found false.
    ExpectNothingLoaded(LoadFailingNaming(path));
    EXPECT_FALSE(ReadFirstBookEntry(path).found);
  }
}

// Little-endian fields of a hand-made archive.
void PutLe(std::string& bytes, std::uint64_t value, int size) {
  // Appends the low size bytes of value, least significant first; PutLe(s, 0x1234, 2) appends 0x34
  // and then 0x12.
  for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void SetLe(std::string& bytes, std::size_t at, std::uint64_t value, int size) {
  // Overwrites size bytes from offset at in the same order; the caller keeps at + size within the
  // string.
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A stored archive of one entry b.fb2 (its CRC given) whose sizes stand in zip64 extra fields, the
// uncompressed one claiming claimedSize.
std::string Zip64Archive(const std::string& book, std::uint32_t crc, std::uint64_t claimedSize) {
  const std::string name = "b.fb2";
  // Built first because its length goes into both headers: tag 1 and length 16, then the claimed
  // uncompressed size and the real compressed size of 8 bytes each, equal for stored data.
  const auto extra = [&] {
    std::string field;
    PutLe(field, 1, 2);
    PutLe(field, 16, 2);
    PutLe(field, claimedSize, 8);
    PutLe(field, book.size(), 8);
    return field;
  }();
  std::string local;
  // Local header fields: version 45, no flags, stored method, zero time, the given CRC, and both
  // 32-bit sizes at 0xFFFFFFFF so that readers take the sizes from the extra field.
  for (const auto& [value, size] : std::vector<std::pair<std::uint64_t, int>>{{0x04034b50, 4},
                                                                              {45, 2},
                                                                              {0, 2},
                                                                              {0, 2},
                                                                              {0, 4},
                                                                              {crc, 4},
                                                                              {0xFFFFFFFF, 4},
                                                                              {0xFFFFFFFF, 4},
                                                                              {name.size(), 2},
                                                                              {extra.size(), 2}}) {
    PutLe(local, value, size);
  }
  // The stored data is the book bytes themselves, placed after the name and the extra field.
  local += name + extra + book;
  std::string central;
  // The central record repeats those fields; comment length, disk, attributes and local-header
  // offset are zero, since the local header starts the file.
  for (const auto& [value, size] : std::vector<std::pair<std::uint64_t, int>>{{0x02014b50, 4},
                                                                              {45, 2},
                                                                              {45, 2},
                                                                              {0, 2},
                                                                              {0, 2},
                                                                              {0, 4},
                                                                              {crc, 4},
                                                                              {0xFFFFFFFF, 4},
                                                                              {0xFFFFFFFF, 4},
                                                                              {name.size(), 2},
                                                                              {extra.size(), 2},
                                                                              {0, 2},
                                                                              {0, 2},
                                                                              {0, 2},
                                                                              {0, 4},
                                                                              {0, 4}}) {
    PutLe(central, value, size);
  }
  central += name + extra;
  std::string end;
  // End record: one entry on this disk and in all, then the central directory's size and its
  // offset, which equals the local part's length because the directory follows it.
  for (const auto& [value, size] : std::vector<std::pair<std::uint64_t, int>>{
           {0x06054b50, 4}, {0, 2}, {0, 2}, {1, 2}, {1, 2}, {central.size(), 4}, {local.size(), 4}, {0, 2}}) {
    PutLe(end, value, size);
  }
  return local + central + end;
}

TEST_F(BookLoadingTest, BooksThatCannotBeReadSayWhy) {
  // 2000 x characters make the stored data long enough that a byte 100 past the first xxxx still
  // lies inside the entry.
  const std::string book = "<FictionBook><body><p>" + std::string(2000, 'x') + "</p></body></FictionBook>";
  const std::string good = ReadBytes(WriteZip(folder.File("good.zip"), {{"b.fb2", book, 0}}));
  const std::size_t central = good.find("PK\x01\x02"s);
  ASSERT_NE(central, std::string::npos);
  const auto changed = [&good](std::size_t at, std::uint64_t value, int size) {
    std::string bytes = good;
    SetLe(bytes, at, value, size);
    return bytes;
  };
  std::uint32_t crc = 0;
  // Reads the CRC from offset 16 of the central record, least significant byte first, so
  // Zip64Archive can reuse a correct checksum.
  for (int i = 3; i >= 0; --i) crc = (crc << 8) | static_cast<unsigned char>(good[central + 16 + i]);
  std::string corrupted = good;
  corrupted[corrupted.find("xxxx") + 100] = 'y';  // the entry's CRC no longer matches
  // A directory and two FIFOs carry archive and book extensions: paths that exist but are not
  // regular files.
  std::filesystem::create_directories(folder.File("folder.zip").Bytes());
  ASSERT_EQ(mkfifo(folder.File("fifo.fb2").Bytes().c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(folder.File("fifo.zip").Bytes().c_str(), 0600), 0);
  const FilePath locked = folder.Write("locked.fb2", book);
  std::filesystem::permissions(locked.Bytes(), std::filesystem::perms::none);
  // Root ignores file permissions, so the no-permission case is skipped when running as root.
  const bool mayReadAnything = geteuid() == 0;

  // seenFromThePath is nullopt where the path looks readable and only reading the content shows
  // the failure.
  const struct {
    const char* what;
    FilePath path;
    LoadFailure failure;
    std::optional<LoadFailure> seenFromThePath;
  } cases[] = {
      {"missing", folder.File("missing.zip"), LoadFailure::Missing, LoadFailure::Missing},
      {"folder", folder.File("folder.zip"), LoadFailure::NotAFile, LoadFailure::NotAFile},
      {"FIFO book", folder.File("fifo.fb2"), LoadFailure::NotAFile, LoadFailure::NotAFile},
      {"FIFO archive", folder.File("fifo.zip"), LoadFailure::NotAFile, LoadFailure::NotAFile},
      {"no permission", locked, LoadFailure::NoPermission, LoadFailure::NoPermission},
      {"truncated", folder.Write("truncated.zip", good.substr(0, good.size() / 2)),
       LoadFailure::DamagedArchive, std::nullopt},
      {"not a zip", folder.Write("not-a-zip.zip", "<FictionBook/>"), LoadFailure::DamagedArchive,
       std::nullopt},
      {"header only", folder.Write("header-only.zip", "PK\x03\x04 no archive at all"),
       LoadFailure::DamagedArchive, std::nullopt},
      {"CRC", folder.Write("corrupted.zip", corrupted), LoadFailure::DamagedArchive, std::nullopt},
      // libzip calls these "No such file".
      {"lying 32-bit size", folder.Write("lying-size.zip", changed(central + 24, 0xFFFFFFFF, 4)),
       LoadFailure::DamagedArchive, std::nullopt},
      {"corrupt central directory", folder.Write("central.zip", changed(central + 42, 0xFFFFFFFF, 4)),
       LoadFailure::DamagedArchive, std::nullopt},
      {"zip64 size of 2^62", folder.Write("zip64.zip", Zip64Archive(book, crc, std::uint64_t{1} << 62)),
       LoadFailure::DamagedArchive, std::nullopt},
      {"no book entry", WriteZip(folder.File("nobook.zip"), {{"a.txt", "text", 0}}), LoadFailure::NotABook,
       std::nullopt},
      {"malformed UTF-16", folder.Write("odd.fb2", "\xFF\xFE<\0?"), LoadFailure::NotABook, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.failure == LoadFailure::NoPermission && mayReadAnything) continue;
    // PathLoadFailure needs no workspace and classifies the path alone.
    EXPECT_EQ(PathLoadFailure(c.path), c.seenFromThePath);
    try {
      // A fresh workspace for each case keeps one failure from leaving fields behind for the next.
      Workspace fresh = pellimore::testing::TestWorkspace();
      LoadBookBytes(c.path, fresh);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.path.Bytes()), std::string::npos) << error.what();
      EXPECT_EQ(LoadFailureOf(error), c.failure) << error.what();
      // A damaged archive must be reported as such, with no trace of the libzip wording.
      if (c.failure == LoadFailure::DamagedArchive) {
        EXPECT_NE(std::string(error.what()).find("damaged archive"), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()).find("No such file"), std::string::npos) << error.what();
      }
    }
  }
  // A sound zip64 archive reads.
  Workspace fresh = pellimore::testing::TestWorkspace();
  // With the claimed size equal to the real one the hand-built zip64 archive reads, so the failure
  // above comes from the claimed size alone.
  EXPECT_EQ(LoadBookBytes(folder.Write("zip64-good.zip", Zip64Archive(book, crc, book.size())), fresh), book);
}

TEST_F(BookLoadingTest, AnEntryWhoseSizeDoesNotMatchIsADamagedArchive) {
  const std::string book = "<FictionBook><body><p>" + std::string(300, 'x') + "</p></body></FictionBook>";
  std::string bytes = ReadBytes(WriteZip(folder.File("sizes.zip"), {{"b.fb2", book, 0}}));
  // The central directory's uncompressed size (offset 24 of its record) says one byte more.
  const std::size_t central = bytes.find("PK\x01\x02"s);
  ASSERT_NE(central, std::string::npos);
  // Both uncompressed sizes go up by one, the local one at offset 22, so the headers agree with
  // each other but not with the data: the 347-byte book is claimed as 348.
  bytes[central + 24] = static_cast<char>(bytes[central + 24] + 1);
  bytes[bytes.find("PK\x03\x04"s) + 22] = bytes[central + 24];
  const FilePath path = folder.Write("sizes-wrong.zip", bytes);
  try {
    LoadBookBytes(path, workspace);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("damaged archive"), std::string::npos) << error.what();
  }
}

TEST_F(BookLoadingTest, ReadingAgainRefusesATextThatANulByteCuts) {
  // ReloadCurrentBookBytes refuses a text holding a NUL anywhere and names its offset. In the
  // UTF-16 case the offset is counted in the converted text: "<a" comes before U+0000, so it
  // stands at offset 2.
  const std::string book = "<FictionBook><body><p>" + std::string(100000, 'x') + "</p></body></FictionBook>";
  const struct {
    const char* what;
    std::string bytes;
    std::string reason;  // empty when the bytes are read
  } cases[] = {
      {"whole", book, ""},
      {"NUL near the start", book.substr(0, 30) + '\0' + book.substr(30), "a NUL byte at offset 30"},
      {"NUL after the first 64 KiB", book.substr(0, 70000) + '\0' + book.substr(70000),
       "a NUL byte at offset 70000"},
      {"NUL as the last byte", book + '\0', "a NUL byte at offset " + std::to_string(book.size())},
      {"UTF-16 holding U+0000", std::string("\xFF\xFE<\0a\0\0\0b\0", 10), "a NUL byte at offset 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A bare HeaderRecord naming only the file; no workspace is involved.
    HeaderRecord header;
    header.CurrentFileName = folder.Write("again.fb2", c.bytes);
    try {
      const std::string bytes = ReloadCurrentBookBytes(header);
      EXPECT_EQ(c.reason, "");
      EXPECT_EQ(bytes, c.bytes);
    } catch (const std::runtime_error& error) {
      EXPECT_NE(c.reason, "");
      // The message holds "whole: " followed by the reason.
      EXPECT_NE(std::string(error.what()).find("whole: " + c.reason), std::string::npos) << error.what();
    }
  }
}

TEST_F(BookLoadingTest, TextsThatCannotBeReadWhole) {
  const std::string book =
      "<?xml version=\"1.0\"?>\n<FictionBook><description/><body><p>x</p></body></FictionBook>\n";
  // A text that opens but cannot be read whole still loads, while malformed UTF-16 does not open
  // and leaves CurrentFileName empty.
  const struct {
    const char* what;
    std::string bytes;
    bool opens;
    std::string reason;  // what workspace.source.notReadWhole or the failure holds
  } cases[] = {
      {"whole", book, true, ""},
      {"NUL in the body", book.substr(0, 70) + '\0' + book.substr(70), true, "a NUL byte at offset 70"},
      {"NUL in the header", book.substr(0, 45) + '\0' + book.substr(45), true, "a NUL byte at offset 45"},
      {"random bytes", "\x13\x88garbage\xFF<x>", true, "it holds no FictionBook document"},
      {"empty", "", true, "it holds no FictionBook document"},
      {"comment and doctype first", "<!-- c --><!DOCTYPE x [<!ENTITY a 'b'>]>\n<fb:FictionBook/>", true, ""},
      // UTF-16 and UTF-32 are read as UTF-8; malformed ones are refused.
      {"UTF-16 big-endian without BOM", std::string("\0<\0?\0x\0m", 8), true, "it holds no FictionBook"},
      {"UTF-32 little-endian", std::string("<\0\0\0?\0\0\0", 8), true, "it holds no FictionBook"},
      {"UTF-16 of odd length", "\xFF\xFE<\0?", false, "UTF-16 text that is not well formed"},
      {"UTF-16 with a lone surrogate", std::string("\xFF\xFE<\0\x00\xD8?\0", 8), false, "UTF-16 text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FilePath path = folder.Write("case.fb2", c.bytes);
    Workspace fresh = pellimore::testing::TestWorkspace();
    if (c.opens) {
      LoadBookBytes(path, fresh);
      EXPECT_EQ(fresh.header.CurrentFileName, path);
      // Only the reason's prefix is compared, since some messages go on past the text a case
      // gives.
      EXPECT_EQ(fresh.source.notReadWhole.Utf8().substr(0, c.reason.size()), c.reason);
      // The third status panel is filled exactly when a reason exists.
      EXPECT_EQ(fresh.statusPanels[2].Utf8().empty(), c.reason.empty()) << fresh.statusPanels[2].Utf8();
      ASSERT_TRUE(fresh.source.stamp.has_value());
      // The stamp records the size of the bytes on disk, not of any converted text.
      EXPECT_EQ(fresh.source.stamp->size, static_cast<std::int64_t>(c.bytes.size()));
    } else {
      try {
        LoadBookBytes(path, fresh);
        ADD_FAILURE() << "no exception";
      } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
      }
      EXPECT_TRUE(fresh.header.CurrentFileName.Empty());
    }
  }
}

TEST_F(BookLoadingTest, Utf16And32BooksAreReadAsUtf8) {
  const std::u16string book16 =
      u"<?xml version=\"1.0\" "
      u"encoding=\"UTF-16\"?>\n<FictionBook><body><p>\u0401\u0436</p></body></FictionBook>\n";
  std::string le("\xFF\xFE");
  std::string be;
  // Builds little- and big-endian byte strings from the same characters; le starts with its FF FE
  // mark.
  for (char16_t c : book16) {
    le += static_cast<char>(c & 0xFF);
    le += static_cast<char>(c >> 8);
    be += static_cast<char>(c >> 8);
    be += static_cast<char>(c & 0xFF);
  }
  // The expected UTF-8 keeps the encoding declaration as written and uses the CRLF breaks CrLfText
  // produces.
  const std::string utf8 =
      "<?xml version=\"1.0\" "
      "encoding=\"UTF-16\"?>\r\n<FictionBook><body><p>\u0401\u0436</p></body></FictionBook>\r\n";
  // With and without a byte order mark: the NUL bytes of the first characters tell the order.
  for (const std::string& bytes : {le, "\xFE\xFF" + be, le.substr(2), be}) {
    Workspace fresh = pellimore::testing::TestWorkspace();
    // The first load and ReloadCurrentBookBytes must both give the same UTF-8 text, with nothing
    // reported as not read whole.
    EXPECT_EQ(CrLfText(LoadBookBytes(folder.Write("wide.fb2", bytes), fresh)), utf8);
    EXPECT_EQ(fresh.source.notReadWhole.Utf8(), "");
    HeaderRecord header;
    header.CurrentFileName = folder.File("wide.fb2");
    EXPECT_EQ(CrLfText(ReloadCurrentBookBytes(header)), utf8);
  }
}

TEST_F(BookLoadingTest, BooksLargerThanTheLimitAreRefusedBeforeReading) {
  // A sparse file and an archive entry that claims the size: neither is read or inflated.
  const FilePath big = folder.File("big.fb2");
  {
    std::ofstream out(big.Bytes(), std::ios::binary);
    out << "<FictionBook/>";
  }
  // The file grows past kMaxBookSize without data being written, so the refusal can only come from
  // the size on disk.
  std::filesystem::resize_file(big.Bytes(), kMaxBookSize + 1);
  try {
    LoadBookBytes(big, workspace);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    // The message gives the limit as 256 MiB, matching kMaxBookSize.
    EXPECT_NE(std::string(error.what()).find("larger than 256 MiB"), std::string::npos) << error.what();
    EXPECT_EQ(LoadFailureOf(error), LoadFailure::TooLarge);
  }

  // Deflated bytes that could inflate to the size claimed, as a zip bomb's do.
  std::string random(300'000, '\0');
  // A fixed seed keeps the random, hard-to-compress data the same on every run.
  std::mt19937 generator(17);
  for (char& c : random) c = static_cast<char>(generator());
  std::string bytes = ReadBytes(WriteZip(folder.File("small.zip"), {{"b.fb2", random, 0, true}}));
  // Writes kMaxBookSize + 1 as a little-endian 32-bit size at an offset: 22 in the local header
  // and 24 in the central record, so both claim the oversized length while the real deflated data
  // stays small.
  const auto claim = [&bytes](std::size_t at) {
    const std::uint32_t size = kMaxBookSize + 1;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  };
  claim(bytes.find("PK\x03\x04"s) + 22);
  claim(bytes.find("PK\x01\x02"s) + 24);
  const FilePath archive = folder.Write("claims-big.zip", bytes);
  try {
    LoadBookBytes(archive, workspace);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("larger than 256 MiB"), std::string::npos) << error.what();
    EXPECT_EQ(LoadFailureOf(error), LoadFailure::TooLarge);
  }
}

TEST_F(BookLoadingTest, ReloadReadsTheSameBookWithoutChangingFields) {
  const FilePath archive = WriteZip(folder.File("r.zip"), {{"r.fb2", "<zipped/>\n", 0}});
  const FilePath plain = folder.Write("p.fb2", "<plain/>\r\n<x/>");

  HeaderRecord header;
  header.CurrentZipName = archive;
  header.CurrentFileName = plain;  // the archive wins when both are set
  Lines lines{"stale"};
  // Reloading gives the archive entry's lines and leaves the header fields as they were.
  lines = SplitLines(ReloadCurrentBookBytes(header));
  EXPECT_EQ(lines, Lines{"<zipped/>"});
  EXPECT_EQ(header.CurrentZipName, archive);

  // With the archive name cleared, the plain file is read instead.
  header.CurrentZipName = {};
  lines = SplitLines(ReloadCurrentBookBytes(header));
  EXPECT_EQ(lines, (Lines{"<plain/>", "<x/>"}));
  EXPECT_EQ(header.CurrentFileName, plain);
}

TEST_F(BookLoadingTest, TheBytesKeptAtOpeningServeOnceAndOnlyWhileTheFileIsUnchanged) {
  const std::string book = "<FictionBook><description/><body><p>first</p></body></FictionBook>\n";
  const FilePath path = folder.Write("k.fb2", book);
  // GetDescription keeps the bytes it read in source.keptBytes.
  GetDescription(workspace, path);
  ASSERT_EQ(workspace.source.keptBytes, book);
  // TakeCurrentBookBytes hands the kept bytes over once and empties them; the next call reads the
  // file again.
  EXPECT_EQ(TakeCurrentBookBytes(workspace), book);
  EXPECT_TRUE(workspace.source.keptBytes.empty());
  EXPECT_EQ(TakeCurrentBookBytes(workspace), book);  // read again

  GetDescription(workspace, path);
  const std::string changed = "<FictionBook><description/><body><p>changed later</p></body></FictionBook>\n";
  folder.Write("k.fb2", changed);
  // Bytes kept at opening are ignored once the file has changed, so the new content is returned.
  EXPECT_EQ(TakeCurrentBookBytes(workspace), changed);

  // A rewrite of the same size within the same second is a change too: the stamp keeps nanoseconds.
  const auto stampAt = [&path](long nanoseconds) {
    const timespec times[2] = {{1'600'000'000, nanoseconds}, {1'600'000'000, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.CStr(), times, 0), 0);
  };
  // Both versions have the same length and the same seconds, differing only in nanoseconds, 100
  // against 200.
  stampAt(100);
  GetDescription(workspace, path);
  const std::string sameSize = "<FictionBook><description/><body><p>CHANGED LATER</p></body></FictionBook>\n";
  folder.Write("k.fb2", sameSize);
  stampAt(200);
  // KeptCurrentBookBytes gives null once the stamp no longer matches the file.
  EXPECT_EQ(KeptCurrentBookBytes(workspace), nullptr);
  EXPECT_EQ(TakeCurrentBookBytes(workspace), sameSize);
}

TEST_F(BookLoadingTest, ReloadOfAMissingBookGivesNoLines) {
  HeaderRecord header;
  Lines lines;
  // With no names, a missing file or a missing archive, ReloadCurrentBookBytes returns no bytes
  // instead of throwing as LoadBookBytes does.
  lines = SplitLines(ReloadCurrentBookBytes(header));
  EXPECT_TRUE(lines.empty());
  header.CurrentFileName = folder.File("gone.fb2");
  lines = SplitLines(ReloadCurrentBookBytes(header));
  EXPECT_TRUE(lines.empty());
  header.CurrentZipName = folder.File("gone.zip");
  lines = SplitLines(ReloadCurrentBookBytes(header));
  EXPECT_TRUE(lines.empty());
}

TEST_F(BookLoadingTest, CorpusArchiveHoldsTheSameBookAsThePlainFile) {
  const std::filesystem::path books = std::filesystem::path(PELLIMORE_CORPUS_DIR) / "books";
  // Skipped unless the corpus directory holds the sample archive.
  if (!std::filesystem::exists(books / "gribov_fb21_demo_cp1251.fb2.zip")) GTEST_SKIP() << "no corpus";
  const FilePath archive((books / "gribov_fb21_demo_cp1251.fb2.zip").string());
  const FilePath plain((books / "gribov_fb21_demo_cp1251.fb2").string());

  const Lines fromArchive = LoadLines(archive, workspace);
  // The entry's name differs from the archive's, and the date 16.08.2007 comes from the entry.
  EXPECT_EQ(workspace.header.CurrentFileName.Bytes(), books.string() + "/test2.1.fb2");
  EXPECT_EQ(workspace.header.CurrentFileDate.Bytes(), "16.08.2007");
  const Lines fromFile = LoadLines(plain, workspace);
  // The archive and its plain copy must give equal lines.
  EXPECT_EQ(fromArchive, fromFile);
  EXPECT_GT(fromFile.size(), 100u);
  EXPECT_EQ(fromFile.front().rfind("<?xml", 0), 0u);

  // A .fbz is a zipped FictionBook too.
  const Lines fromFbz = LoadLines(FilePath((books / "file_format_sample.fbz").string()), workspace);
  EXPECT_EQ(workspace.header.CurrentFileName.Bytes(), books.string() + "/sample.fb2");
  EXPECT_GT(fromFbz.size(), 10u);
}

}  // namespace
}  // namespace pellimore
