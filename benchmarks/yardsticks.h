#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace pellimore::bench {

// The limits the speed figures are measured against, done in process the way the small
// yardstick programs memchr_scan.c and header_save.c do them.

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

// A file read whole with read(2) into a buffer of its size.
struct FileBytes {
  std::unique_ptr<char, FreeDeleter> data;
  std::size_t size = 0;
  std::string_view View() const { return {data.get(), size}; }
};
FileBytes ReadFileBytes(const std::string& path);

// One memchr pass: the number of "<" in the bytes.
std::size_t CountMarkupStarts(std::string_view bytes);

// Reading the file whole and one memchr pass over it (memchr_scan).
std::size_t ReadAndScan(const std::string& path);

// A save that writes a fixed new description and the source's bytes from the first "<body" on
// into a temporary file beside target, fsyncs and renames it over target (header_save). utf8:
// header and body converted from windows-1251 to UTF-8 with iconv (header_save --utf8).
void HeaderSave(const std::string& source, const std::string& target, bool utf8);

// The peak of heap memory taken through operator new since the last ResetPeakMemory, beyond what
// was held then, in bytes.
void ResetPeakMemory();
std::size_t PeakMemory();

}  // namespace pellimore::bench
