#include "reading/book_loading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>

#include "text/byte_scan.h"
#include "text/codepage.h"
#include "text/file_system.h"
#include "text/platform.h"

namespace pellimore {

namespace {

// The part of a name after its last "/" (a path, or an entry's name in an archive).
std::string_view AfterLastSlash(std::string_view name) { return name.substr(name.rfind('/') + 1); }

// The extension of a file name (from its last "." on) in ASCII lower case; empty without a ".".
std::string LowerExtension(std::string_view path) {
  const std::string_view name = AfterLastSlash(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : AsciiLower(name.substr(dot));
}

[[noreturn]] void ThrowFileError(const UserMessage& what, const FilePath& path, int errorCode) {
  throw BookLoadError(LoadFailureOfErrno(errorCode),
                      what + " \"" + PathMessage(path) + "\": " + ErrorNumberMessage(errorCode));
}

[[noreturn]] void ThrowNotAFile(const FilePath& path) {
  throw BookLoadError(LoadFailure::NotAFile,
                      "Cannot read \"" + PathMessage(path) + "\": it is no regular file");
}

[[noreturn]] void ThrowTooLarge(const FilePath& path) {
  throw BookLoadError(LoadFailure::TooLarge, "Cannot read \"" + PathMessage(path) +
                                                 "\": the book is larger than " +
                                                 NumberMessage(kMaxBookSize >> 20) + " MiB");
}

[[noreturn]] void ThrowNotABook(const UserMessage& message) {
  throw BookLoadError(LoadFailure::NotABook, message);
}

constexpr std::size_t kReadPiece = std::size_t{64} << 10;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_fd; }

 private:
  int m_fd;
};

// Opens a regular file for reading; a FIFO or device is refused without waiting for it.
int OpenRegularFile(const FilePath& path, struct stat& info) {
  const int fd = open(path.CStr(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) ThrowFileError("Cannot open file", path, errno);
  if (fstat(fd, &info) != 0) {
    const int error = errno;
    close(fd);
    ThrowFileError("Cannot read file", path, error);
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    ThrowNotAFile(path);
  }
  return fd;
}

// Tells after each growing stretch of bytes read whether they are enough; reading stops then.
// Asked at 64 KiB, 128 KiB, 256 KiB …, so that what it looks at again stays within twice the bytes.
class ReadLimit {
 public:
  explicit ReadLimit(const BytesEnough* enough) : m_enough(enough) {}
  bool Reached(std::string_view bytes) {
    if (m_enough == nullptr || bytes.size() < m_nextLook) return false;
    m_nextLook = bytes.size() * 2;
    return (*m_enough)(bytes);
  }

 private:
  const BytesEnough* m_enough;
  std::size_t m_nextLook = kReadPiece;
};

// The file's bytes, all of them or, with enough, as far as it says; holdsNul tells whether a NUL
// byte stands among those read, looked for while reading; whole whether the end was reached.
std::string ReadFileBytes(const FilePath& path, bool& holdsNul, const BytesEnough* enough, bool& whole) {
  struct stat info {};
  FileDescriptor file(OpenRegularFile(path, info));
  if (static_cast<std::uint64_t>(info.st_size) > kMaxBookSize) ThrowTooLarge(path);

  // Read in pieces that stay in the processor's cache and appended: the text's memory is written
  // once, where reading straight into it would have it filled first.
  std::string bytes;
  if (enough == nullptr) bytes.reserve(static_cast<std::size_t>(info.st_size) + 1);
  holdsNul = false;
  whole = false;
  ReadLimit limit(enough);
  std::array<char, kReadPiece> piece;
  for (;;) {
    const ssize_t got = read(file.Get(), piece.data(), piece.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowFileError("Cannot read file", path, errno);
    if (got == 0) {
      whole = true;
      break;
    }
    holdsNul = holdsNul || std::memchr(piece.data(), '\0', static_cast<std::size_t>(got)) != nullptr;
    bytes.append(piece.data(), static_cast<std::size_t>(got));  // grows when the file grew meanwhile
    if (limit.Reached(bytes)) break;
  }
  return bytes;
}

std::string ReadWholeFile(const FilePath& path, bool& holdsNul) {
  bool whole = false;
  return ReadFileBytes(path, holdsNul, nullptr, whole);
}

std::string DayMonthYear(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
  return text;
}

struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipEntryFile = std::unique_ptr<zip_file_t, ZipFileCloser>;

[[noreturn]] void ThrowDamagedArchive(const UserMessage& what, const FilePath& path,
                                      const UserMessage& detail) {
  throw BookLoadError(LoadFailure::DamagedArchive,
                      what + " \"" + PathMessage(path) + "\": damaged archive (" + detail + ")");
}

// What libzip found wrong with an archive's bytes. The file is open by then, so its "No such
// file" means a size or offset that points nowhere.
UserMessage ZipDetail(int zipErrorCode, const char* reason) {
  return zipErrorCode == ZIP_ER_NOENT ? "a size or offset points outside the file"
                                      : UserMessage::FromUtf8(reason);
}

[[noreturn]] void ThrowZipError(const UserMessage& what, const FilePath& path, zip_error_t* error) {
  ThrowDamagedArchive(what, path, ZipDetail(zip_error_code_zip(error), zip_error_strerror(error)));
}

ZipArchive OpenArchive(const FilePath& path) {
  struct stat info {};
  const int fd = OpenRegularFile(path, info);
  int errorCode = 0;
  zip_t* archive = zip_fdopen(fd, ZIP_CHECKCONS, &errorCode);
  if (archive == nullptr) {
    close(fd);
    zip_error_t error;
    zip_error_init_with_code(&error, errorCode);
    const UserMessage reason = ZipDetail(errorCode, zip_error_strerror(&error));
    zip_error_fini(&error);
    ThrowDamagedArchive("Cannot open archive", path, reason);
  }
  return ZipArchive(archive);
}

// Whether the entry claims more bytes than its compressed ones can give: stored bytes are as
// many as they claim, and deflate makes at most 1032 of one.
bool ClaimsMoreThanItHolds(const zip_stat_t& stat) {
  if (!(stat.valid & ZIP_STAT_COMP_SIZE) || !(stat.valid & ZIP_STAT_COMP_METHOD)) return false;
  constexpr zip_uint64_t kMaxDeflateRatio = 1032;
  constexpr zip_uint64_t kSlack = 1024;
  if (stat.comp_method == ZIP_CM_STORE) return stat.size != stat.comp_size;
  if (stat.comp_method == ZIP_CM_DEFLATE) return stat.size / kMaxDeflateRatio > stat.comp_size + kSlack;
  return false;
}

// The entry's name without folders, as the archive holds it.
std::string EntryFileName(zip_t* archive, zip_uint64_t index) {
  const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
  if (raw == nullptr) return {};
  return std::string(AfterLastSlash(raw));
}

// An entry's name as a file name (UTF-8) like every path. Names that are not UTF-8 come from
// single-byte systems and are taken as bytes of the working code page.
FilePath EntryNameAsPath(const CodePage& workingPage, const std::string& name) {
  return IsWellFormedUtf8(name) ? FilePath(name) : FileNameFromText(workingPage, HeaderText(name));
}

std::string ExtractEntry(zip_t* archive, zip_uint64_t index, const FilePath& archivePath,
                         const BytesEnough* enough, bool& whole) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0)
    ThrowZipError("Cannot read archive", archivePath, zip_get_error(archive));

  if (!(stat.valid & ZIP_STAT_SIZE))
    ThrowDamagedArchive("Cannot read archive", archivePath, "the entry's size is unknown");
  if (stat.size > kMaxBookSize && ClaimsMoreThanItHolds(stat)) {
    ThrowDamagedArchive("Cannot read archive", archivePath, "the entry claims more bytes than it holds");
  }
  if (stat.size > kMaxBookSize) ThrowTooLarge(archivePath);
  ZipEntryFile file(zip_fopen_index(archive, index, 0));
  if (!file) ThrowZipError("Cannot read archive", archivePath, zip_get_error(archive));

  std::string bytes;
  if (enough == nullptr) bytes.reserve(static_cast<std::size_t>(stat.size));
  ReadLimit limit(enough);
  whole = true;
  char buffer[1 << 16];
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
    if (got < 0) ThrowZipError("Cannot read archive", archivePath, zip_file_get_error(file.get()));
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > stat.size) break;
    // Inflated only as far as needed.
    if (bytes.size() < stat.size && limit.Reached(bytes)) {
      whole = false;
      return bytes;
    }
  }
  if (bytes.size() != stat.size) {
    ThrowDamagedArchive("Cannot read archive", archivePath, "the entry's size does not match");
  }
  return bytes;
}

std::time_t EntryTime(zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_MTIME)) return 0;
  return stat.mtime;
}

// A UTF-16 or UTF-32 text: its iconv name and the length of its byte order mark.
struct UnicodeForm {
  std::string name;
  std::size_t bom = 0;
};

// The encoding that a byte order mark or the NUL bytes of the first characters give away.
std::optional<UnicodeForm> UnicodeFormOf(std::string_view bytes) {
  if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4))) return UnicodeForm{"UTF-32LE", 4};
  if (bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) return UnicodeForm{"UTF-32BE", 4};
  if (bytes.starts_with("\xFF\xFE")) return UnicodeForm{"UTF-16LE", 2};
  if (bytes.starts_with("\xFE\xFF")) return UnicodeForm{"UTF-16BE", 2};
  if (bytes.size() < 4) return std::nullopt;
  const auto zero = [&](std::size_t i) { return bytes[i] == '\0'; };
  if (!zero(0) && zero(1) && zero(2) && zero(3)) return UnicodeForm{"UTF-32LE", 0};
  if (zero(0) && zero(1) && zero(2) && !zero(3)) return UnicodeForm{"UTF-32BE", 0};
  if (!zero(0) && zero(1) && !zero(2) && zero(3)) return UnicodeForm{"UTF-16LE", 0};
  if (zero(0) && !zero(1) && zero(2) && !zero(3)) return UnicodeForm{"UTF-16BE", 0};
  return std::nullopt;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Skips what may stand before the root element: blanks, the declaration, processing
// instructions, comments and a document type (with an internal subset). False at anything else.
bool SkipProlog(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && IsXmlSpace(text[pos])) ++pos;
  const std::string_view rest = text.substr(pos);
  std::string_view end;
  if (rest.starts_with("<?")) {
    end = "?>";
  } else if (rest.starts_with("<!--")) {
    end = "-->";
  } else if (rest.starts_with("<!")) {
    const std::size_t close = rest.find('>');
    const std::size_t subset = rest.find('[');
    end = subset < close ? "]>" : ">";
  } else {
    return false;
  }
  const std::size_t at = rest.find(end, 2);
  pos = at == std::string_view::npos ? text.size() : pos + at + end.size();
  return true;
}

// Whether the first element is FictionBook (with or without a namespace prefix, in any case).
bool HasFictionBookRoot(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t pos = 0;
  while (pos < text.size() && SkipProlog(text, pos)) {
  }
  if (pos >= text.size() || text[pos] != '<') return false;
  std::size_t end = pos + 1;
  while (end < text.size() && !IsXmlSpace(text[end]) && text[end] != '>' && text[end] != '/') ++end;
  std::string_view name = text.substr(pos + 1, end - pos - 1);
  if (const std::size_t colon = name.find(':'); colon != std::string_view::npos)
    name.remove_prefix(colon + 1);
  return AsciiLower(name) == "fictionbook";
}

}  // namespace

void ReadUnicodeAsUtf8(const FilePath& path, std::string& bytes) {
  const std::optional<UnicodeForm> form = UnicodeFormOf(bytes);
  if (!form) return;
  std::optional<std::string> utf8 = UnicodeToUtf8(form->name, std::string_view(bytes).substr(form->bom));
  if (!utf8) {
    ThrowNotABook("Cannot read \"" + PathMessage(path) + "\": the book is " +
                  UserMessage::FromUtf8(form->name.substr(0, 6)) + " text that is not well formed");
  }
  bytes = std::move(*utf8);
}

UserMessage NotReadWholeReason(std::string_view bytes) {
  if (!HasFictionBookRoot(bytes.substr(0, bytes.find('\0')))) return "it holds no FictionBook document";
  return TextCutReason(bytes);
}

UserMessage TextCutReason(std::string_view bytes) {
  const std::size_t nul = bytes.find('\0');
  if (nul == std::string_view::npos) return {};
  return "a NUL byte at offset " + NumberMessage(nul) + " ends its text before the end of the file";
}

std::optional<FileStamp> StampOf(const FilePath& path) {
  struct stat info {};
  if (path.Empty() || ::stat(path.CStr(), &info) != 0) return std::nullopt;
  return FileStamp{static_cast<std::int64_t>(info.st_size),
                   static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

const FilePath& SourceFile(const HeaderRecord& header) {
  return header.CurrentZipName.Empty() ? header.CurrentFileName : header.CurrentZipName;
}

Lines SplitLines(std::string_view text) {
  const std::size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  Lines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::string JoinLines(const Lines& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string FileDateText(const FilePath& path, std::string_view shortDateFormat) {
  struct stat info {};
  if (stat(path.CStr(), &info) != 0) ThrowFileError("Cannot read the date of file", path, errno);
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  return FormatShortDate(shortDateFormat, {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

ZipBookEntry ReadFirstBookEntry(const FilePath& archivePath, const BytesEnough* enough) {
  ZipArchive archive = OpenArchive(archivePath);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  ZipBookEntry entry;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    std::string name = EntryFileName(archive.get(), index);
    if (LowerExtension(name) != ".fb2") continue;
    entry.found = true;
    entry.name = std::move(name);
    entry.date = DayMonthYear(EntryTime(archive.get(), index));
    entry.bytes = ExtractEntry(archive.get(), index, archivePath, enough, entry.whole);
    break;
  }
  return entry;
}

bool IsCrLfText(std::string_view text) {
  if (text.empty()) return true;
  if (!text.ends_with("\r\n")) return false;
  // Every break is a CR directly followed by an LF, and no NUL byte stands anywhere.
  return FirstLoneLineBreakOrNul(text) == text.size();
}

void MakeCrLfText(std::string& text) {
  if (!IsCrLfText(text)) text = CrLfText(text);
}

std::string CrLfText(std::string_view text) {
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  std::string out;
  out.reserve(text.size() + text.size() / 32 + 2);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lineEnd = FirstLineBreakOrNul(text, start);
    out.append(text.substr(start, lineEnd - start)).append("\r\n");
    if (lineEnd == text.size()) break;
    start = lineEnd + 1;
    if (text[lineEnd] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return out;
}

namespace {

// Records what a save checks later: the file's stamp and whether its text was read whole.
void NoteSource(Workspace& workspace, const FilePath& path, std::string_view bytes) {
  workspace.source.stamp = StampOf(path);
  workspace.source.notReadWhole = NotReadWholeReason(bytes);
  if (!workspace.source.notReadWhole.Empty()) {
    workspace.statusPanels[2] =
        "\"" + PathMessage(path) + "\" will not be saved: " + workspace.source.notReadWhole;
  }
}

}  // namespace

void ShowOpenFailure(Workspace& workspace, const FilePath& path, const UserMessage& reason,
                     std::optional<LoadFailure> failure) {
  workspace.header.CurrentFileName = {};
  workspace.header.CurrentZipName = {};
  workspace.source = {};
  workspace.openFailure = failure ? *failure : PathLoadFailure(path).value_or(LoadFailure::NotABook);
  workspace.statusPanels[0] = PathMessage(path);
  workspace.statusPanels[2] = reason;
}

std::string LoadBookBytes(const FilePath& path, Workspace& workspace, const BytesEnough* enough) {
  HeaderRecord& header = workspace.header;
  header.CurrentFileName = {};
  header.CurrentZipName = {};
  header.CurrentFileDate = HeaderText();
  workspace.source = {};
  workspace.openFailure.reset();

  const std::string extension = LowerExtension(path.View());
  std::string bytes;
  bool whole = true;
  if (extension == ".fb2") {
    bool holdsNul = false;  // looked for again below, where it matters
    bytes = ReadFileBytes(path, holdsNul, enough, whole);
    ReadUnicodeAsUtf8(path, bytes);
    NoteSource(workspace, path, bytes);
    header.CurrentFileName = path;
    workspace.statusPanels[0] = PathMessage(path);
    header.CurrentFileDate = HeaderText(FileDateText(path, workspace.platform.shortDateFormat));
  } else if (extension == ".zip" || extension == ".fbz") {  // a .fbz is a zipped FictionBook
    ZipBookEntry entry = ReadFirstBookEntry(path, enough);
    if (!entry.found) ThrowNotABook("No .fb2 book in the archive \"" + PathMessage(path) + "\"");
    whole = entry.whole;
    ReadUnicodeAsUtf8(path, entry.bytes);
    NoteSource(workspace, path, entry.bytes);
    header.CurrentFileDate = HeaderText(entry.date);
    header.CurrentFileName = FolderPart(path) + EntryNameAsPath(workspace.platform.codePage, entry.name);
    header.CurrentZipName = path;
    workspace.statusPanels[0] = PathMessage(path);
    bytes = std::move(entry.bytes);
  }
  workspace.source.readWhole = whole;
  workspace.source.bytesRead = bytes.size();
  if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
  return bytes;
}

std::string ReloadCurrentBookBytes(const HeaderRecord& header) {
  struct stat info {};
  // mayHoldNul: false when the bytes as read are known to hold no NUL byte; text converted from
  // UTF-16 or UTF-32 is looked at all the same.
  const auto checked = [](const FilePath& path, std::string& bytes, bool mayHoldNul) {
    const bool converted = UnicodeFormOf(bytes).has_value();
    ReadUnicodeAsUtf8(path, bytes);
    const UserMessage cut = converted || mayHoldNul ? TextCutReason(bytes) : UserMessage();
    if (!cut.Empty()) throw TextNotWhole(path, cut);
  };
  if (!header.CurrentZipName.Empty()) {
    if (stat(header.CurrentZipName.CStr(), &info) != 0) return {};
    ZipBookEntry entry = ReadFirstBookEntry(header.CurrentZipName);
    if (!entry.found)
      ThrowNotABook("No .fb2 book in the archive \"" + PathMessage(header.CurrentZipName) + "\"");
    checked(header.CurrentZipName, entry.bytes, true);
    return std::move(entry.bytes);
  }
  if (!header.CurrentFileName.Empty()) {
    if (stat(header.CurrentFileName.CStr(), &info) != 0) return {};
    bool holdsNul = false;
    std::string bytes = ReadWholeFile(header.CurrentFileName, holdsNul);
    checked(header.CurrentFileName, bytes, holdsNul);
    return bytes;
  }
  return {};
}

const std::string* KeptCurrentBookBytes(const Workspace& workspace) {
  const SourceCheck& source = workspace.source;
  if (source.keptBytes.empty() || !source.stamp || StampOf(SourceFile(workspace.header)) != source.stamp) {
    return nullptr;
  }
  return &source.keptBytes;
}

std::string TakeCurrentBookBytes(Workspace& workspace) {
  const bool kept = KeptCurrentBookBytes(workspace) != nullptr;
  std::string bytes = std::exchange(workspace.source.keptBytes, {});
  return kept ? bytes : ReloadCurrentBookBytes(workspace.header);
}

}  // namespace pellimore
