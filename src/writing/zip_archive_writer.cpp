/*
 * Builds a one-entry zip archive wholly in memory with libzip. An empty growable buffer source is
 * the target, and an archive is opened over it with truncation. The caller's bytes are added as a
 * single entry with a UTF-8 name, and closing the archive writes the finished archive into that
 * buffer, which is then read back whole into a std::string. Each libzip failure becomes a
 * std::runtime_error with libzip's message, and the archive or source is released before the
 * throw.
 */
#include "writing/zip_archive_writer.h"

#include <zip.h>

#include <ctime>
#include <memory>
#include <stdexcept>

#include "text/codepage.h"

namespace pellimore {

namespace {

// std::runtime_error copies the message text, so the caller may call zip_error_fini on the error
// as soon as this returns.
std::runtime_error ZipError(zip_error_t* error) {
  std::runtime_error failure(zip_error_strerror(error));
  return failure;
}

// Deleter for SourcePtr, so the target source is freed on every exit path, including a throw from
// WriteArchive or ReadAll.
struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

// Adds the entry to a new archive written into target; target keeps the archive's bytes.
void WriteArchive(zip_source_t* target, const CodePage& workingPage, const FilePath& entryName,
                  std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    const std::runtime_error failure = ZipError(&error);
    zip_error_fini(&error);
    throw failure;
  }
  zip_error_fini(&error);
  // The extra reference keeps the buffer alive after zip_close or zip_discard, so ReadAll can
  // still read it and the caller's SourcePtr drops the last reference.
  zip_source_keep(target);  // zip_close / zip_discard release one reference

  // With freep 0 the source refers to the caller's bytes without taking them, so bytes must stay
  // valid until zip_close, when libzip reads and compresses them.
  zip_source_t* entry = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  // The entry is named like the target file, whose name is UTF-8 unless a single-byte system made it.
  const std::string utf8Name =
      IsWellFormedUtf8(entryName.View()) ? entryName.Bytes() : WorkingToUtf8(workingPage, entryName.View());
  // A failed buffer creation is folded into the same failure path by giving it a negative index.
  const zip_int64_t index =
      entry == nullptr ? -1
                       : zip_file_add(archive, utf8Name.c_str(), entry, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // zip_file_add takes the entry source only on success, so after a failed add it is still ours
    // to free.
    if (entry != nullptr) zip_source_free(entry);
    const std::runtime_error failure = ZipError(zip_get_error(archive));
    zip_discard(archive);
    throw failure;
  }
  zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), std::time(nullptr), 0);
  // zip_close is where the entry is compressed and the archive is written into target. If it
  // fails, the archive is still open and must be discarded.
  if (zip_close(archive) != 0) {
    const std::runtime_error failure = ZipError(zip_get_error(archive));
    zip_discard(archive);
    throw failure;
  }
}

// Reads the finished archive from the buffer source. stat must report a size, and the single read
// must return exactly that many bytes; otherwise the source's libzip error is thrown.
std::string ReadAll(zip_source_t* source) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(source, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
      zip_source_open(source) != 0) {
    throw ZipError(zip_source_error(source));
  }
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  const zip_int64_t read = zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) throw ZipError(zip_source_error(source));
  return bytes;
}

}  // namespace

// The buffer starts empty and grows as zip_close writes into it. SourcePtr owns it, so it is freed
// after ReadAll returns or when anything throws.
std::string BuildOneEntryArchive(const CodePage& workingPage, const FilePath& entryName,
                                 std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  SourcePtr target(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!target) {
    const std::runtime_error failure = ZipError(&error);
    zip_error_fini(&error);
    throw failure;
  }
  zip_error_fini(&error);
  WriteArchive(target.get(), workingPage, entryName, bytes);
  return ReadAll(target.get());
}

}  // namespace pellimore
