#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "reading/load_failure.h"
#include "reading/workspace.h"

namespace pellimore {

using Lines = std::vector<std::string>;

// Splits at CR LF, a lone CR or a lone LF; a NUL byte ends the text; a final piece without
// a line break is a line too.
Lines SplitLines(std::string_view text);
// Each line followed by CR LF.
std::string JoinLines(const Lines& lines);

// The text as SplitLines and JoinLines together give it, in one pass: CR LF after every line.
std::string CrLfText(std::string_view text);
// Whether the text is already in that form; MakeCrLfText copies only when it is not.
bool IsCrLfText(std::string_view text);
void MakeCrLfText(std::string& text);

// The largest book, plain or as an archive entry, that is read: a larger one is refused before
// anything of it is read or inflated.
constexpr std::size_t kMaxBookSize = std::size_t{256} << 20;

// A book in UTF-16 or UTF-32 (known by its byte order mark or by the NUL bytes of its first
// characters) is read as UTF-8: its bytes are converted in place, and its declaration counts as
// UTF-8's. Throws std::runtime_error naming path when the text is not well formed.
void ReadUnicodeAsUtf8(const FilePath& path, std::string& bytes);
// Why the text taken from bytes is not all of them: a NUL byte ends the text. Empty otherwise.
UserMessage TextCutReason(std::string_view bytes);
// Why a book read from bytes must not be written over: TextCutReason, or no FictionBook root
// element before the first NUL byte. Empty when it was read whole.
UserMessage NotReadWholeReason(std::string_view bytes);
// Size and modification time of a file; nothing when it cannot be examined.
std::optional<FileStamp> StampOf(const FilePath& path);
// The file a book was read from: CurrentZipName when set, else CurrentFileName.
const FilePath& SourceFile(const HeaderRecord& header);

// A book that could not be opened: no book is open any more (CurrentFileName and CurrentZipName
// are emptied), status panel 0 shows the path and panel 2 the reason. workspace.openFailure
// becomes failure; without one, PathLoadFailure of the path, or NotABook for a readable file.
void ShowOpenFailure(Workspace& workspace, const FilePath& path, const UserMessage& reason,
                     std::optional<LoadFailure> failure = std::nullopt);

// Thrown when a book's text read again is not all of its file: reason is its TextCutReason.
class TextNotWhole : public MessageError {
 public:
  TextNotWhole(const FilePath& path, UserMessage reason)
      : MessageError("Cannot read \"" + PathMessage(path) + "\" whole: " + reason),
        m_reason(std::move(reason)) {}
  const UserMessage& Reason() const { return m_reason; }

 private:
  UserMessage m_reason;
};

// Tells whether the first bytes of a book's text are all that a step needs of it.
using BytesEnough = std::function<bool(std::string_view)>;
// Loads a plain .fb2 file or the first .fb2 entry of a .zip (or .fbz), and records
// CurrentFileName, CurrentZipName, CurrentFileDate and status panel 0. Other extensions give no
// bytes. Read and archive errors, archives without a .fb2 entry, a book larger than
// kMaxBookSize and malformed UTF-16 or UTF-32 throw BookLoadError before any field is set; its
// Failure() tells why (a FIFO or device is refused as NotAFile without waiting for it).
// workspace.source records the file's stamp and a NotReadWholeReason, which panel 2 shows too.
// The bytes are as stored, cut at the first NUL byte, with their own line ends. With enough, the
// file (or the archive entry, inflated so far only) is read in growing stretches only until enough
// says they suffice; workspace.source.readWhole tells whether the end was reached, and what the
// NUL and root checks found is about the bytes read.
std::string LoadBookBytes(const FilePath& path, Workspace& workspace, const BytesEnough* enough = nullptr);
// The file's modification date (local time) in the short date format.
std::string FileDateText(const FilePath& path, std::string_view shortDateFormat);
// Reads the open book again (from CurrentZipName when set, else CurrentFileName) without
// changing any field: the bytes as stored, with their own line ends; a missing file gives none.
// Bytes that cannot be read whole (malformed UTF-16 or UTF-32, or a TextCutReason) throw
// std::runtime_error.
std::string ReloadCurrentBookBytes(const HeaderRecord& header);

// Books up to this size keep the bytes read at opening for the first reading of their body.
inline constexpr std::size_t kKeptBytesLimit = 4 * 1024 * 1024;
// The open book's bytes as ReloadCurrentBookBytes reads them: those kept at opening when its
// file has not changed since (they are handed over once), else read again.
std::string TakeCurrentBookBytes(Workspace& workspace);
// The bytes kept at opening while the book's file is unchanged; null when none are kept.
const std::string* KeptCurrentBookBytes(const Workspace& workspace);

// The bytes of the first .fb2 entry of an archive, its file name and its date "dd.mm.yyyy";
// found is false when the archive has no such entry. Throws BookLoadError: DamagedArchive ("damaged
// archive", also for a size or offset that points nowhere, or an entry that claims more than its
// compressed bytes can hold), TooLarge for an entry larger than kMaxBookSize, which is not inflated,
// and the file's own failures (Missing, NotAFile, NoPermission).
struct ZipBookEntry {
  bool found = false;
  bool whole = true;  // all of the entry's bytes were inflated
  std::string name;   // as the archive holds it: UTF-8, or bytes of a single-byte system's page
  std::string date;
  std::string bytes;
};
// With enough, the entry is inflated only as far as LoadBookBytes says.
ZipBookEntry ReadFirstBookEntry(const FilePath& archivePath, const BytesEnough* enough = nullptr);

}  // namespace pellimore
