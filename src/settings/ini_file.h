#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/text_kinds.h"

namespace pellimore {

// An INI text held as its lines, so that writing an entry changes that entry and nothing else.
// Section and entry names compare without regard to ASCII letter case; the first section and
// the first entry of a name count, as Windows' profile functions take them. Lines before the
// first section and lines that are neither a section nor an entry are kept and never read.
class IniFile {
 public:
  IniFile() = default;
  // A text that starts with a UTF-8 byte order mark keeps it when written back.
  explicit IniFile(std::string_view text);

  // The value with blanks at both ends and one pair of enclosing quotation marks (" or ')
  // dropped; the default when the entry is absent.
  std::string ReadString(std::string_view section, std::string_view name, std::string_view fallback) const;
  // Decimal, or hexadecimal after "0x", "0X" or "$"; the default for anything else.
  int ReadInteger(std::string_view section, std::string_view name, int fallback) const;
  // An integer where any value other than 0 is true.
  bool ReadBool(std::string_view section, std::string_view name, bool fallback) const;
  bool HasEntry(std::string_view section, std::string_view name) const;
  // The sections' names, and a section's entries as name and value, in file order.
  std::vector<std::string> Sections() const;
  std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;

  // Replaces the entry where it stands, or appends it after the last entry of its section, or
  // appends the section with the entry at the end. A value that starts or ends with a blank or
  // a quotation mark is written quoted so that it reads back as it was; line breaks in a value
  // become blanks, so a value never adds lines.
  void WriteString(std::string_view section, std::string_view name, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view name, int value);
  void WriteBool(std::string_view section, std::string_view name, bool value);
  // Removes the entry's line when there is one.
  void DeleteEntry(std::string_view section, std::string_view name);

  // The whole text: kept lines as they were, new lines ending as the file's first line does
  // (CR LF for a file that had none).
  std::string Text() const;

 private:
  struct Line {
    std::string text;
    std::string end;  // "\r\n", "\n", "\r" or empty for a last line without one
  };
  struct Span {
    std::size_t header;  // the section's line
    std::size_t end;     // one past its last line
  };

  bool FindSection(std::string_view section, Span& span) const;
  // The line of the entry in the section, or npos.
  std::size_t FindEntry(std::string_view section, std::string_view name) const;
  void Insert(std::size_t at, std::string text);

  std::vector<Line> m_lines;
  std::string m_newLine = "\r\n";
  bool m_byteOrderMark = false;
};

// An INI file as read from disk, and why it could not be read: it is no regular file, the system
// refused it, or its bytes are no text (malformed UTF-16, NUL bytes). problem is empty when the
// file was read or is not there; file is empty when it could not be read.
struct IniFileRead {
  IniFile file;
  UserMessage problem;
};
// UTF-8 with or without a byte order mark, or UTF-16 (LE or BE) with one, converted to UTF-8 and
// written back as UTF-8 with a byte order mark.
IniFileRead ReadIniFileReporting(const FilePath& path);
// The same without the reason: a missing or unreadable file gives an empty one.
IniFile ReadIniFile(const FilePath& path);
// Writes the text through a temporary file renamed over path, creating missing parent folders.
// Throws MessageError("Unable to write to <path>").
void WriteIniFile(const FilePath& path, const IniFile& file);

}  // namespace pellimore
