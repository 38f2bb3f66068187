/*
 * Edits the batch list held in a SourceList and reads and writes it as a text file. AddBatchEntry
 * and AddBatchEntries keep the entries unique by exact path, and the page commands build on them.
 * BatchListText chooses the file's separator and ParseBatchList recognises it again from the text
 * alone. ReadBatchListFile checks the file's kind and size before reading it through a descriptor
 * that closes itself on every throw.
 */
#include "sources/batch_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

#include "reading/book_loading.h"
#include "writing/file_replace.h"
#include "writing/output_naming.h"

namespace pellimore {

namespace {

constexpr char kNul = '\0';

bool HoldsLineBreak(const FilePath& entry) {
  return entry.View().find_first_of("\r\n") != std::string_view::npos;
}

// Each NUL ends an entry. Two NULs in a row give an empty entry, and a trailing NUL adds none
// because the loop stops once start reaches the size. "a\0\0b" gives "a", "", "b".
std::vector<FilePath> SplitAtNul(std::string_view text) {
  std::vector<FilePath> entries;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(kNul, start);
    if (end == std::string_view::npos) {
      entries.emplace_back(text.substr(start));
      break;
    }
    entries.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

[[noreturn]] void ThrowListError(const UserMessage& what, const FilePath& path, const UserMessage& reason) {
  throw MessageError(what + " \"" + PathMessage(path) + "\". " + reason);
}

// Closes the descriptor at scope end, so each ThrowListError in ReadBatchListFile leaves nothing
// open; a negative value from a failed open is not closed.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_fd; }

 private:
  int m_fd;
};

UserMessage TooLargeReason() {
  // kMaxBatchListSize >> 20 is the limit in MiB: (128 << 20) >> 20 gives 128.
  return "A batch list is at most " + NumberMessage(kMaxBatchListSize >> 20) + " MiB";
}

}  // namespace

bool AddBatchEntry(SourceList& batch, const FilePath& path) {
  if (path.Empty()) return false;
  if (std::find(batch.entries.begin(), batch.entries.end(), path) != batch.entries.end()) return false;
  batch.entries.push_back(path);
  return true;
}

int AddBatchEntries(SourceList& batch, const std::vector<FilePath>& paths) {
  // A hash set replaces a linear search per path. Inserting each new path into it also drops
  // repeats within paths itself.
  std::unordered_set<FilePath> listed(batch.entries.begin(), batch.entries.end());
  int added = 0;
  for (const FilePath& path : paths) {
    if (path.Empty() || !listed.insert(path).second) continue;
    batch.entries.push_back(path);
    ++added;
  }
  return added;
}

bool AddCurrentToBatch(Sources& sources) {
  if (sources.page == SourcePage::BatchList) return false;
  return AddBatchEntry(sources.batch, sources.CurrentSourceEntry());
}

int AddAllToBatch(Sources& sources) {
  if (sources.page == SourcePage::BatchList) return 0;
  const int added = AddBatchEntries(sources.batch, sources.FullPaths(sources.page));
  if (sources.page == SourcePage::Files) sources.files.names.selected = sources.files.names.Count() - 1;
  return added;
}

bool DeleteFromBatch(SourceList& batch) {
  if (!batch.HasSelection()) return false;
  batch.entries.erase(batch.entries.begin() + batch.selected);
  // After the erase, the same index already names the following entry. When the last entry was
  // removed, the index is clamped: 3 entries with index 2 selected leave index 1.
  batch.selected = std::min(batch.selected, batch.Count() - 1);
  return true;
}

void ClearBatch(SourceList& batch) { batch.Clear(); }

std::string BatchListText(const std::vector<FilePath>& entries) {
  // One entry holding CR or LF switches the whole file to NUL separators, because ParseBatchList
  // picks the format for the whole text by whether any NUL occurs.
  const bool lineBreaks = std::any_of(entries.begin(), entries.end(), HoldsLineBreak);
  std::string text;
  for (const FilePath& entry : entries) {
    text.append(entry.Bytes());
    // A view of length one over kNul is needed: a "\0" literal would give an empty view, since its
    // length is counted up to the first NUL.
    text.append(lineBreaks ? std::string_view(&kNul, 1) : std::string_view("\r\n"));
  }
  return text;
}

std::vector<FilePath> ParseBatchList(std::string_view text) {
  if (text.find(kNul) != std::string_view::npos) return SplitAtNul(text);
  std::vector<FilePath> entries;
  for (std::string& line : SplitLines(text)) entries.emplace_back(std::move(line));
  return entries;
}

std::vector<FilePath> ReadBatchListFile(const FilePath& path) {
  // Not blocking: opening a FIFO without a writer would wait for one.
  FileDescriptor file(::open(path.CStr(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0) ThrowListError("Cannot open file", path, ErrorNumberMessage(errno));
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) ThrowListError("Cannot read file", path, ErrorNumberMessage(errno));
  // Kind and size come from fstat on the opened descriptor, so they describe the very file that is
  // then read.
  if (S_ISDIR(info.st_mode)) ThrowListError("Cannot open file", path, ErrorNumberMessage(EISDIR));
  if (!S_ISREG(info.st_mode)) ThrowListError("Cannot open file", path, "It is not a regular file");
  if (static_cast<std::uint64_t>(info.st_size) > kMaxBatchListSize) {
    ThrowListError("Cannot open file", path, TooLargeReason());
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(info.st_size));
  std::array<char, 1 << 16> piece;
  for (;;) {
    const ssize_t got = ::read(file.Get(), piece.data(), piece.size());
    // A read interrupted by a signal is simply retried.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowListError("Cannot read file", path, ErrorNumberMessage(errno));
    if (got == 0) break;
    text.append(piece.data(), static_cast<std::size_t>(got));
    // The limit is checked again while reading, because the file can grow after fstat; reading
    // stops as soon as more than the limit has arrived.
    if (text.size() > kMaxBatchListSize) ThrowListError("Cannot read file", path, TooLargeReason());
  }
  return ParseBatchList(text);
}

void WriteBatchListFile(const FilePath& path, const std::vector<FilePath>& entries) {
  ReplaceFile(path, BatchListText(entries));
}

// The dot is searched for only in the file-name part, so a dot in a folder name is ignored, and a
// leading dot (".list") counts as no extension. size - name.size() + point maps the dot back into
// the full path: "/x/list.csv" has name "list.csv", point 4, size 11, stem 11 - 8 + 4 = 7, giving
// "/x/list.txt".
FilePath BatchListFileName(const FilePath& chosen) {
  const FilePath fileName = FileNamePart(chosen);
  const std::string_view name = fileName.View();
  const std::size_t point = name.rfind('.');
  const std::size_t size = chosen.View().size();
  const std::size_t stem = point == std::string_view::npos || point == 0 ? size : size - name.size() + point;
  return FilePath(chosen.View().substr(0, stem)) + ".txt";
}

bool SaveBatchList(const SourceList& batch, const FilePath& chosen, UserPrompt& prompt) {
  if (chosen.Empty()) return false;
  const FilePath target = BatchListFileName(chosen);
  struct stat info {};
  // Nothing is asked when the name is unchanged. Only a name altered by the extension rule that
  // stat finds already present needs the user's yes.
  if (target != chosen && stat(target.CStr(), &info) == 0 &&
      !prompt.AskYesNo("The file \"" + PathMessage(target) + "\" already exists. Replace it?")) {
    return false;
  }
  WriteBatchListFile(target, batch.entries);
  return true;
}

void OpenBatchList(SourceList& batch, const FilePath& chosen) {
  if (chosen.Empty()) return;
  // ReadBatchListFile throws before Replace is reached, so a failed read leaves the list as it
  // was.
  batch.Replace(ReadBatchListFile(chosen));
}

}  // namespace pellimore
