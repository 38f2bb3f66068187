/*
 * Writes and reads zip archives for tests through libzip, with each entry held as a name paired
 * with its bytes. WriteZip creates the archive, or empties an existing one, and adds the entries
 * in the order given. ReadZip returns the entries in the archive's index order. The FilePath
 * overloads pass path.Bytes() on to the string versions.
 */
#pragma once

#include <zip.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "text/text_kinds.h"

namespace pellimore::testing {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// Writes an archive holding the entries, in order.
inline void WriteZip(const std::string& path, const ZipEntries& entries) {
  int error = 0;
  // ZIP_TRUNCATE drops anything already in an archive at this path, so the result holds only the
  // given entries.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot create " + path);
  for (const auto& [name, bytes] : entries) {
    // With freep 0, libzip neither copies nor frees the buffer and reads it only at zip_close, so
    // each entry's bytes must stay alive until then.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS);
  }
  zip_close(archive);
}
inline void WriteZip(const FilePath& path, const ZipEntries& entries) { WriteZip(path.Bytes(), entries); }

// Every entry of an archive with its bytes; throws when the archive cannot be opened.
inline ZipEntries ReadZip(const std::string& path) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) throw std::runtime_error("cannot open " + path);
  ZipEntries entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    // stat.size is the entry's uncompressed size, so the string is made exactly as long as the
    // data one read fills.
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    entries.emplace_back(stat.name, bytes);
  }
  zip_close(archive);
  return entries;
}
inline ZipEntries ReadZip(const FilePath& path) { return ReadZip(path.Bytes()); }

}  // namespace pellimore::testing
