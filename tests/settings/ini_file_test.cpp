/*
 * Tests IniFile, the in-memory INI text that settings are read from and written to, mostly through
 * tables of cases. Reading is checked for case-insensitive section and key names, trimming, quote
 * stripping, duplicate keys, comments and each line-break style. Integer reading is checked for
 * decimal, hexadecimal and malformed forms, with ReadBool following the integer. Writing is
 * checked to change only the one entry, keep the file's own line breaks, and give back every
 * awkward value on reading. ReadIniFileReporting is tested on UTF-8, byte-order-marked and UTF-16
 * files, and a file that had any mark is written back as UTF-8 with the UTF-8 mark.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace pellimore {
namespace {

// One read probe: the file text, the section and key asked for, and the value expected. The same
// row also drives the HasEntry check, which must be true exactly when expected is set.
struct ReadCase {
  const char* text;
  const char* section;
  const char* name;
  const char* expected;  // nullptr: absent, the default "<none>" comes back
};

TEST(IniFileTest, ReadsTextValues) {
  // A 4096-character value checks that a long line comes back whole.
  const std::string longValue(4096, 'x');
  const std::string longFile = "[main]\nLibPath=" + longValue + "\n";
  // Quotes are stripped only when both ends match, so "open and "mixed' stay as written. A doubled
  // pair inside quotes leaves one quoted layer. Only the first '=' splits name from value, the
  // first of two equal keys wins, and a key before any section or behind ';' is not found.
  const ReadCase cases[] = {
      {"[main]\r\nLibPath=/books\r\n", "main", "LibPath", "/books"},
      {"[MAIN]\nlibpath=/books\n", "Main", "LIBPATH", "/books"},
      {"[main]\nLibPath =  /books  \n", "main", "LibPath", "/books"},
      {"[main]\nLibPath=\"  padded  \"\n", "main", "LibPath", "  padded  "},
      {"[main]\nLibPath='quoted'\n", "main", "LibPath", "quoted"},
      {"[main]\nLibPath=\"\"twice\"\"\n", "main", "LibPath", "\"twice\""},
      {"[main]\nLibPath=\"open\n", "main", "LibPath", "\"open"},
      {"[main]\nLibPath=\"mixed'\n", "main", "LibPath", "\"mixed'"},
      {"[main]\nLibPath=a=b\n", "main", "LibPath", "a=b"},
      {"[main]\nLibPath=\n", "main", "LibPath", ""},
      {"[main]\nLibPath=first\nLibPath=second\n", "main", "LibPath", "first"},
      {"[main]\n[other]\nLibPath=x\n", "main", "LibPath", nullptr},
      {"LibPath=before any section\n[main]\n", "main", "LibPath", nullptr},
      {"[main]\n;LibPath=comment\n", "main", "LibPath", nullptr},
      {"[main]\nLibPath=no line end", "main", "LibPath", "no line end"},
      {"[main]\rLibPath=lone CR\r", "main", "LibPath", "lone CR"},
      {"", "main", "LibPath", nullptr},
      {longFile.c_str(), "main", "LibPath", longValue.c_str()},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Built straight from the text, so no file or encoding is involved here.
    const IniFile file(c.text);
    EXPECT_EQ(file.ReadString(c.section, c.name, "<none>"), c.expected ? c.expected : "<none>");
    EXPECT_EQ(file.HasEntry(c.section, c.name), c.expected != nullptr);
  }
}

TEST(IniFileTest, ReadsIntegersAndBooleans) {
  struct Case {
    const char* value;
    int integer;  // read with the default 42
  };
  // Hexadecimal is taken after 0x, 0X or $, and $FFFFFFFF gives -1. An empty value, a bare prefix,
  // a decimal point, trailing letters, a blank after the sign, a bad hex digit or 99999999999 all
  // give the default 42. Blanks around the value and surrounding quotes are removed first, so " 12
  // " reads 12 and "3" in quotes reads 3.
  const Case cases[] = {
      {"7", 7},    {"-3", -3},        {"+5", 5},           {" 12 ", 12}, {"0x2", 2},   {"0X1f", 31},
      {"$1F", 31}, {"$FFFFFFFF", -1}, {"0x", 42},          {"$", 42},    {"yes", 42},  {"7abc", 42},
      {"", 42},    {"1.5", 42},       {"99999999999", 42}, {"\"3\"", 3}, {"0x1G", 42}, {"- 1", 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const IniFile file(std::string("[main]\nn=") + c.value + "\n");
    EXPECT_EQ(file.ReadInteger("main", "n", 42), c.integer);
    // The expected bool is true unless the integer is 0; the bool default here is also true, so
    // every unparsable value reads true.
    EXPECT_EQ(file.ReadBool("main", "n", true), c.integer != 0);
  }
  // Zero is the only false value shown, 2 reads true, and an absent key returns the default
  // passed.
  EXPECT_FALSE(IniFile("[main]\nn=0\n").ReadBool("main", "n", true));
  EXPECT_TRUE(IniFile("[main]\nn=2\n").ReadBool("main", "n", false));
  EXPECT_FALSE(IniFile("").ReadBool("main", "n", false));
}

TEST(IniFileTest, WritingChangesOnlyTheEntryWritten) {
  struct Case {
    const char* before;
    const char* section;
    const char* name;
    const char* value;
    const char* after;
  };
  // An existing key is replaced in place under the spelling written, so A replaces a in [main]
  // asked for as MAIN. A new key goes after the last entry of its section, before the blank line
  // that precedes the next one. A missing section is added at the end, after any unknown line. The
  // file's own line break is used, CR LF for an empty file, and a last line without a break gets
  // one.
  const Case cases[] = {
      {"", "main", "a", "1", "[main]\r\na=1\r\n"},
      {"[main]\r\na=1\r\nb=2\r\n", "MAIN", "A", "9", "[main]\r\nA=9\r\nb=2\r\n"},
      {"; kept\n[main]\na=1\n\n[docAuth]\nx=1\n", "main", "b", "2",
       "; kept\n[main]\na=1\nb=2\n\n[docAuth]\nx=1\n"},
      {"[main]\na=1\nunknown line\n", "docAuth", "fname", "Ann",
       "[main]\na=1\nunknown line\n[docAuth]\nfname=Ann\n"},
      {"[main]\na=1", "main", "b", "2", "[main]\na=1\nb=2\n"},
      {"[main]\r\na=1\r\n", "main", "a", "", "[main]\r\na=\r\n"},
      {"[main]\n", "main", "a", " padded ", "[main]\na=\" padded \"\n"},
      {"[main]\n", "main", "a", "\"quoted\"", "[main]\na=\"\"quoted\"\"\n"},
      {"[main]\n", "main", "a", "'x", "[main]\na=\"'x\"\n"},
      {"[main]\n", "main", "a", "mid\"dle", "[main]\na=mid\"dle\n"},
      {"[main]\na=1\n", "main", "a", "two\nlines\r\n[evil]\r\nb=1", "[main]\na=two lines  [evil]  b=1\n"},
  };
  // A value with a blank at either end or a leading quote is written in double quotes; a quote in
  // the middle stays bare. Each CR and LF inside a value becomes a space, so the value stays on
  // one line and cannot start a section.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    IniFile file(c.before);
    file.WriteString(c.section, c.name, c.value);
    EXPECT_EQ(file.Text(), c.after);
  }
}

TEST(IniFileTest, WrittenValuesReadBackAsWritten) {
  // Each value must survive a write and a read: blanks at either end, values that are or hold
  // quotes, an '=', a bracketed text, two blanks, a long value and a leading tab.
  const std::string values[] = {"",      " lead",  "trail ", "\"both\"", "'single'", "\"",
                                "'",     "a \" b", "=",      "[x]",      "  ",       std::string(4096, 'y'),
                                "\t tab"};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    IniFile file;
    file.WriteString("main", "v", value);
    // A new IniFile is built from the text, so only what was written is read back.
    EXPECT_EQ(IniFile(file.Text()).ReadString("main", "v", "<none>"), value);
  }
  IniFile numbers;
  numbers.WriteInteger("main", "n", -17);
  numbers.WriteBool("main", "b", true);
  // WriteBool stores 1 for true, and a file built from nothing uses CR LF.
  EXPECT_EQ(numbers.Text(), "[main]\r\nn=-17\r\nb=1\r\n");
}

TEST(IniFileTest, DeletingRemovesOnlyThatLine) {
  IniFile file("[main]\na=1\nb=2\n");
  // Deleting matches the key without regard to case, and deleting an absent key changes nothing.
  file.DeleteEntry("main", "A");
  file.DeleteEntry("main", "missing");
  EXPECT_EQ(file.Text(), "[main]\nb=2\n");
}

// UTF-16 with a byte order mark, little- or big-endian, of an ASCII text.
std::string Utf16(std::string_view text, bool littleEndian) {
  // Each ASCII byte becomes a two-byte unit with a zero byte, after the character for
  // little-endian and before it for big-endian.
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : text) {
    bytes += littleEndian ? c : '\0';
    bytes += littleEndian ? '\0' : c;
  }
  return bytes;
}

TEST(IniFileTest, FilesWithAByteOrderMarkOrInUtf16ReadAndWriteBackOneSection) {
  const std::string text = "[main]\r\nLibPath=/books\r\n";
  const std::string bom = "\xEF\xBB\xBF";
  // An odd byte count, or UTF-16 without its mark, cannot be decoded; such a file gets a problem
  // and is not read further.
  const struct {
    const char* what;
    std::string bytes;
    std::string written;  // the text after writing tabIndex; empty: the file is not read
  } cases[] = {
      {"UTF-8", text, text + "tabIndex=1\r\n"},
      {"UTF-8 with BOM", bom + text, bom + text + "tabIndex=1\r\n"},
      {"UTF-16LE with BOM", Utf16(text, true), bom + text + "tabIndex=1\r\n"},
      {"UTF-16BE with BOM", Utf16(text, false), bom + text + "tabIndex=1\r\n"},
      {"UTF-16 of odd length", Utf16(text, true) + "x", ""},
      {"UTF-16 without BOM", Utf16(text, true).substr(2), ""},
  };
  testing::TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IniFileRead read = ReadIniFileReporting(folder.Write("Pellimore.ini", c.bytes));
    // problem is empty exactly when the file was read; its text is printed if the check fails.
    EXPECT_EQ(read.problem.Empty(), !c.written.empty()) << read.problem.Utf8();
    if (c.written.empty()) continue;
    EXPECT_EQ(read.file.ReadString("main", "LibPath", ""), "/books");
    read.file.WriteInteger("main", "tabIndex", 1);
    EXPECT_EQ(read.file.Text(), c.written);
  }
  // A missing file reports no problem, while a folder at the path is reported with a fixed
  // message.
  EXPECT_TRUE(ReadIniFileReporting(folder / "missing.ini").problem.Empty());
  EXPECT_EQ(ReadIniFileReporting(folder.Folder()).problem.Utf8(), "it is no regular file");
}

}  // namespace
}  // namespace pellimore
