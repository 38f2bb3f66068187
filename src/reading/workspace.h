#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reading/header_record.h"
#include "reading/load_failure.h"
#include "text/charset.h"
#include "text/platform.h"
#include "text/user_prompt.h"

namespace pellimore {

// What a save writes: text in the working single-byte code page ("ANSI") or UTF-8 ("utf-8").
enum class OutputEncoding { CodePage, Utf8 };

// The code-page box of the main window: the output encoding, the character-set list and "Fix".
struct CodePageBox {
  static constexpr int kDefaultEntry = 4;  // DEFAULT_CHARSET

  OutputEncoding output = OutputEncoding::CodePage;
  int ComboBox2Index = kDefaultEntry;
  bool ChBFix = false;

  bool outputTabStop = true;  // the chosen encoding's radio button (the other one never is)
  bool outputEnabled = true;  // both radio buttons
  bool ComboBox2Enabled = true;

  bool SavesAsUtf8() const { return output == OutputEncoding::Utf8; }

  bool CharsetApplying = false;
  // The charset last applied to the fonts of the 24 header fields.
  CharsetId FieldsCharset = DEFAULT_CHARSET;
};

// The entries of ComboBox2, index 0 to 17.
const std::vector<std::string>& CharsetEntries();

// The source file as it was when the book was opened: a save compares it with the file on disk.
struct FileStamp {
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;  // modification time in nanoseconds
  bool operator==(const FileStamp&) const = default;
};

// What the reader learnt about the open book that decides whether a save may write it over.
struct SourceCheck {
  // Why the text read is not the whole file (a NUL byte cut it); empty when it was read whole.
  UserMessage notReadWhole;
  std::optional<FileStamp> stamp;  // of the plain file or the archive
  // Characters the working code page lacks, read as "?" (in the description and after it), and
  // the first of them as "U+XXXX"; counted for books converted when read. The description's are
  // counted at opening; the body's only when a save needs them (empty until then).
  std::size_t lostInHeader = 0;
  std::optional<std::size_t> lostInBody;
  std::string lostExample;
  // The bytes read at opening, kept for the next reading of the body when the book is small.
  std::string keptBytes;
  // Whether opening read the book's text to its end, or only as far as its header (then a save
  // looks at the rest when it reads the body), and how many bytes it read.
  bool readWhole = true;
  std::size_t bytesRead = 0;
};

enum class DateColour { Window, FromFile };  // FromFile: $C0DCC0, a date taken from the file

// The state of the main window that the core owns: the open book, the box, the status bar,
// the log. The window shows it; the core's routines change it.
struct Workspace {
  Platform platform;
  HeaderRecord header;
  CodePageBox codePage;
  // 0: the book's path; 1: its encoding; 2: what the last command did or why it failed, or the
  // code page that would show a book declared in another single-byte page ("CP1253").
  std::array<UserMessage, 3> statusPanels;
  SourceCheck source;
  // Why the last book could not be opened; nothing while a book opened.
  std::optional<LoadFailure> openFailure;
  std::vector<UserMessage> LogList;
  DateColour meDateColour = DateColour::Window;
  UserPrompt* prompt = nullptr;  // never null while routines run

  void AddToLog(UserMessage line) { LogList.push_back(std::move(line)); }
  UserPrompt& Prompt() { return *prompt; }
};

}  // namespace pellimore
