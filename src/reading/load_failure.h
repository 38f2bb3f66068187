#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "text/text_kinds.h"

namespace pellimore {

// Why a book could not be read: what a batch lists as the reason it skipped the book.
enum class LoadFailure {
  Missing,         // no such file (also an empty path)
  NotAFile,        // a folder, FIFO, device or socket
  NoPermission,    // the user may not read the file
  DamagedArchive,  // a .zip or .fbz whose bytes are no sound archive
  TooLarge,        // a book, or an archive entry, over the size limit (a zip bomb): never read whole
  NotABook,        // readable, but no book: an archive without a .fb2 entry, malformed UTF-16 or UTF-32
  ReadError,       // the system could not read the file (an input/output error)
};

// A short text for lists and summaries: "missing", "not a file", "no permission",
// "damaged archive", "too large", "not a book", "read error".
const char* LoadFailureText(LoadFailure failure);

// What the loading routines throw: the message names the file and the reason, failure classifies it.
class BookLoadError : public MessageError {
 public:
  BookLoadError(LoadFailure failure, const UserMessage& message)
      : MessageError(message), m_failure(failure) {}
  LoadFailure Failure() const { return m_failure; }

 private:
  LoadFailure m_failure;
};

// The failure of a caught exception: a BookLoadError's own, ReadError for any other.
LoadFailure LoadFailureOf(const std::exception& error);
// Why a path cannot be read as a book, seen without reading it (Missing, NotAFile, NoPermission);
// nothing when it is a regular file the user may read.
std::optional<LoadFailure> PathLoadFailure(const FilePath& path);
// The failure for a system error number: ENOENT and ENOTDIR are Missing, EACCES and EPERM are
// NoPermission, EISDIR is NotAFile, anything else ReadError.
LoadFailure LoadFailureOfErrno(int errorNumber);

}  // namespace pellimore
