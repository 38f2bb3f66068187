/*
 * Maps book-loading failures to short texts and classifies their causes from a caught exception, a
 * system error number, or a path checked with stat and access before any read. PathLoadFailure
 * hands both system errors to LoadFailureOfErrno, so the path check and the errno mapping never
 * disagree.
 */
#include "reading/load_failure.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pellimore {

const char* LoadFailureText(LoadFailure failure) {
  switch (failure) {
    case LoadFailure::Missing:
      return "missing";
    case LoadFailure::NotAFile:
      return "not a file";
    case LoadFailure::NoPermission:
      return "no permission";
    case LoadFailure::DamagedArchive:
      return "damaged archive";
    case LoadFailure::TooLarge:
      return "too large";
    case LoadFailure::NotABook:
      return "not a book";
    case LoadFailure::ReadError:
      return "read error";
  }
  // Reached only for a value outside the enumeration, since each enumerator returns above.
  return "";
}

LoadFailure LoadFailureOf(const std::exception& error) {
  // Any exception not derived from BookLoadError makes the cast yield null and counts as
  // ReadError.
  const auto* loadError = dynamic_cast<const BookLoadError*>(&error);
  return loadError != nullptr ? loadError->Failure() : LoadFailure::ReadError;
}

LoadFailure LoadFailureOfErrno(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
      return LoadFailure::Missing;
    case EACCES:
    case EPERM:
      return LoadFailure::NoPermission;
    case EISDIR:
      return LoadFailure::NotAFile;
    default:
      return LoadFailure::ReadError;
  }
}

std::optional<LoadFailure> PathLoadFailure(const FilePath& path) {
  if (path.Empty()) return LoadFailure::Missing;
  struct stat info {};
  if (::stat(path.CStr(), &info) != 0) return LoadFailureOfErrno(errno);
  // stat follows symbolic links, so a link to a regular file passes, while a folder, FIFO or
  // device stops here.
  if (!S_ISREG(info.st_mode)) return LoadFailure::NotAFile;
  // Checked only after the type test, so a folder the user cannot read is reported as NotAFile,
  // not NoPermission.
  if (::access(path.CStr(), R_OK) != 0) return LoadFailureOfErrno(errno);
  return std::nullopt;
}

}  // namespace pellimore
