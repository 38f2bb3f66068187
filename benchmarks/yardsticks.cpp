/*
 * Gives the benchmarks their shared yardsticks: reading a whole file into one buffer, counting '<'
 * bytes with memchr as a bare pass over the same bytes, and a plain header save that writes a
 * fixed header in front of a book's body and renames the result into place. It also replaces the
 * global operator new and delete, so every heap allocation in the process goes through
 * CountedAllocate and CountedFree, which keep a running total of usable bytes and its peak.
 * ResetPeakMemory and PeakMemory work as a pair: reset before the measured work, then read how far
 * the peak rose above the level held at the reset.
 */
#include "yardsticks.h"

#include <fcntl.h>
#include <iconv.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

namespace pellimore::bench {

namespace {

// A printf format with a single %s for the declared encoding, which HeaderSave fills with "utf-8"
// or "windows-1251"; the rest is single-byte text that iconv converts when UTF-8 is asked for.
const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"%s\"?>\r\n"
    "<FictionBook xmlns:l=\"http://www.w3.org/1999/xlink\" "
    "xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\">\r\n<description>\r\n <title-info>\r\n"
    "   <genre>prose_classic</genre>\r\n   <author>\r\n     <first-name>\xCB\xE5\xE2</first-name>\r\n"
    "     <last-name>\xD2\xEE\xEB\xF1\xF2\xEE\xE9</last-name>\r\n   </author>\r\n"
    "   <book-title>\xC0\xED\xED\xE0 \xCA\xE0\xF0\xE5\xED\xE8\xED\xE0 (2)</book-title>\r\n"
    "   <lang>ru</lang>\r\n </title-info>\r\n <document-info>\r\n"
    "   <program-used>FB Tools</program-used>\r\n   <date value=\"2005-02-02\">2005-02-02</date>\r\n"
    "   <id>BCE820CD-C703-4AC8-BBBB-89FB5BB2C040</id>\r\n   <version>1.1</version>\r\n"
    " </document-info>\r\n</description>\r\n";

// Appends strerror(errno), so it has to be called straight after the failing call, before anything
// else can change errno.
void Fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// write may take fewer bytes than asked, so the loop moves on by what was written until n is 0;
// 10,000 bytes might go out as 8,192 and then 1,808.
void WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t written = ::write(fd, p, n);
    if (written < 0) Fail("write");
    p += written;
    n -= static_cast<std::size_t>(written);
  }
}

// The output is sized at twice the input plus 16 bytes (100 bytes in gives a 216-byte buffer); an
// iconv failure, running out of room included, goes to Fail, and the unused tail is cut off
// afterwards.
std::string ToUtf8(iconv_t cd, std::string_view in) {
  std::string out(in.size() * 2 + 16, '\0');
  char* inPointer = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char* outPointer = out.data();
  std::size_t outLeft = out.size();
  if (iconv(cd, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) Fail("iconv");
  out.resize(out.size() - outLeft);
  return out;
}

// Heap bytes held by the process and their peak since the last reset, counted by the
// replacements of operator new and delete below.
std::atomic<std::size_t> g_heapBytes{0};
std::atomic<std::size_t> g_heapPeak{0};
std::atomic<std::size_t> g_heapAtReset{0};

// A zero-byte request asks malloc for 1 byte, so each new returns its own pointer; the total grows
// by malloc_usable_size, which can exceed size.
void* CountedAllocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) return nullptr;
  const std::size_t now = g_heapBytes += malloc_usable_size(p);
  std::size_t peak = g_heapPeak.load();
  // compare_exchange_weak reloads peak when it fails, so the loop ends once this thread stores now
  // or another thread has already stored a peak at least as high.
  while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}

// Subtracts the same usable size that CountedAllocate added, so the total comes back to where it
// was; null is ignored, as deleting null does nothing.
void CountedFree(void* p) {
  if (p == nullptr) return;
  g_heapBytes -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

// The buffer is one byte larger than the file, and reads continue until read returns 0 or less, so
// short reads are picked up and the total never passes st_size.
FileBytes ReadFileBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) Fail(path);
  FileBytes bytes;
  bytes.data.reset(static_cast<char*>(std::malloc(static_cast<std::size_t>(info.st_size) + 1)));
  const std::size_t size = static_cast<std::size_t>(info.st_size);
  for (;;) {
    const ssize_t got = ::read(fd, bytes.data.get() + bytes.size, size - bytes.size);
    if (got <= 0) break;
    bytes.size += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return bytes;
}

// Each memchr search starts at s and stepping one past the found '<' keeps the same byte from
// being counted twice; "<p>x</p>" gives 2.
std::size_t CountMarkupStarts(std::string_view bytes) {
  std::size_t count = 0;
  const char* s = bytes.data();
  const char* const end = s + bytes.size();
  while ((s = static_cast<const char*>(std::memchr(s, '<', static_cast<std::size_t>(end - s)))) != nullptr) {
    ++count;
    ++s;
  }
  return count;
}

std::size_t ReadAndScan(const std::string& path) { return CountMarkupStarts(ReadFileBytes(path).View()); }

// Everything from the first "<body" on is kept and whatever came before it is replaced by kHeader;
// a source without "<body" throws.
void HeaderSave(const std::string& source, const std::string& target, bool utf8) {
  const FileBytes bytes = ReadFileBytes(source);
  const std::size_t bodyAt = bytes.View().find("<body");
  if (bodyAt == std::string_view::npos) throw std::runtime_error("no <body in " + source);
  char header[4096];
  const int headerLength = std::snprintf(header, sizeof header, kHeader, utf8 ? "utf-8" : "windows-1251");
  std::string_view head(header, static_cast<std::size_t>(headerLength));
  std::string_view body = bytes.View().substr(bodyAt);
  std::string headUtf8;
  std::string bodyUtf8;
  if (utf8) {
    // One descriptor converts the header and then the body; head and body are then views onto
    // headUtf8 and bodyUtf8, which live until the function ends.
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    headUtf8 = ToUtf8(cd, head);
    bodyUtf8 = ToUtf8(cd, body);
    iconv_close(cd);
    head = headUtf8;
    body = bodyUtf8;
  }
  // Writing to a temporary name made from the process id, with O_EXCL, then fsync and rename,
  // means the target only ever shows the complete file.
  const std::string temp = target + "." + std::to_string(::getpid()) + ".tmp";
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (out < 0) Fail(temp);
  WriteAll(out, head.data(), head.size());
  WriteAll(out, body.data(), body.size());
  if (::fsync(out) != 0) Fail("fsync");
  ::close(out);
  if (::rename(temp.c_str(), target.c_str()) != 0) Fail("rename");
}

// PeakMemory returns the rise above this level; with 10 MB held at the reset and a later peak of
// 14 MB, it gives 4 MB.
void ResetPeakMemory() {
  g_heapAtReset = g_heapBytes.load();
  g_heapPeak = g_heapBytes.load();
}

std::size_t PeakMemory() { return g_heapPeak - g_heapAtReset; }

}  // namespace pellimore::bench

// The throwing forms turn a null from CountedAllocate into std::bad_alloc, while the nothrow forms
// hand the null back.
void* operator new(std::size_t size) {
  void* p = pellimore::bench::CountedAllocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
// Array new goes through scalar new, so array allocations are counted the same way.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return pellimore::bench::CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return pellimore::bench::CountedAllocate(size);
}
void operator delete(void* p) noexcept { pellimore::bench::CountedFree(p); }
void operator delete[](void* p) noexcept { pellimore::bench::CountedFree(p); }
// The sized forms ignore the size they are given, because CountedFree subtracts
// malloc_usable_size, which matches what CountedAllocate added.
void operator delete(void* p, std::size_t) noexcept { pellimore::bench::CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { pellimore::bench::CountedFree(p); }
