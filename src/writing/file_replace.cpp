#include "writing/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <vector>

#include "text/file_system.h"

namespace pellimore {

namespace {

std::optional<std::size_t> g_failAfter;

std::string SystemReason(int error) { return std::strerror(error); }
std::optional<WriteStep> g_failStep;
thread_local DeferredSync* t_deferredSync = nullptr;
constexpr std::string_view kTempMark = ".pellimore-";
constexpr std::string_view kTempEnd = ".tmp";

// Throws the system's reason for an injected failure of the step.
void FailIfInjected(WriteStep step) {
  if (g_failStep == step) throw std::runtime_error(SystemReason(EIO));
}

// fsync for the step, the one place where it is called: an injected failure takes the call's
// place and fails as the system would, so the failure tests also catch a step that never syncs.
int Fsync(int fd, WriteStep step) {
  if (g_failStep == step) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}

// Whether a temporary file's name carries the id of a process that no longer runs.
bool LeftByDeadProcess(std::string_view name) {
  const std::size_t mark = name.rfind(kTempMark);
  const std::string_view rest = name.substr(mark + kTempMark.size());
  const long pid = std::strtol(std::string(rest.substr(0, rest.find('-'))).c_str(), nullptr, 10);
  if (pid <= 0 || pid == ::getpid()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The temporary files left in a folder by processes that no longer run, listed once per folder
// for the life of the process: a run of many books into one folder reads it once.
class StaleTemporaryFiles {
 public:
  // Removes those that were left for the file name.
  void RemoveFor(const FilePath& folder, std::string_view name) {
    const std::lock_guard lock(m_mutex);
    auto listed = m_byFolder.find(folder);
    if (listed == m_byFolder.end()) listed = m_byFolder.emplace(folder, List(folder)).first;
    std::string prefix(1, '.');
    prefix.append(name).append(kTempMark);
    std::vector<std::string>& stale = listed->second;
    std::erase_if(stale, [&](const std::string& entry) {
      if (!entry.starts_with(prefix)) return false;
      const FilePath left = folder + FilePath(entry);
      ::unlink(left.CStr());
      return true;
    });
  }

 private:
  static std::vector<std::string> List(const FilePath& folder) {
    std::vector<std::string> stale;
    DIR* dir = ::opendir(folder.Empty() ? "." : folder.CStr());
    if (dir == nullptr) return stale;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (IsTemporaryFileName(name) && LeftByDeadProcess(name)) stale.emplace_back(name);
    }
    ::closedir(dir);
    return stale;
  }

  std::mutex m_mutex;
  std::map<FilePath, std::vector<std::string>> m_byFolder;
};

void RemoveStaleTemporaryFiles(const FilePath& path) {
  static StaleTemporaryFiles stale;
  stale.RemoveFor(FolderPart(path), FileNamePart(path).Bytes());
}

void SyncFolder(const FilePath& path) {
  const FilePath folder = FolderPart(path);
  const int fd = ::open(folder.Empty() ? "." : folder.CStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(SystemReason(errno));
  const int synced = Fsync(fd, WriteStep::FolderSync);
  const int error = errno;
  ::close(fd);
  if (synced != 0) throw std::runtime_error(SystemReason(error));
}

// What stands at a path before it is replaced: nothing, or an entry (a dangling link counts), and
// the mode of the ordinary file it is or links to.
struct Existing {
  bool any = false;
  std::optional<mode_t> fileMode;
};

Existing ExistingAt(const FilePath& path) {
  struct stat info {};
  if (::lstat(path.CStr(), &info) != 0) return {};
  Existing existing{true, std::nullopt};
  if (S_ISLNK(info.st_mode) && ::stat(path.CStr(), &info) != 0) return existing;
  if (S_ISREG(info.st_mode)) existing.fileMode = info.st_mode;
  return existing;
}

// A file that exists and may not be written is not replaced, although its folder would allow it.
void RefuseReadOnly(const FilePath& path, const Existing& existing) {
  if (!existing.fileMode) return;
  if ((*existing.fileMode & 0222) == 0 || ::access(path.CStr(), W_OK) != 0) {
    throw std::runtime_error("The file is read-only (no write permission)");
  }
}

class FileSink : public ByteSink {
 public:
  FileSink(int fd, std::optional<std::size_t> failAfter) : m_fd(fd), m_failAfter(failAfter) {}

  void Write(std::string_view bytes) override {
    FailIfInjected(WriteStep::Write);
    if (m_failAfter) {
      const std::size_t room = *m_failAfter > m_written ? *m_failAfter - m_written : 0;
      if (bytes.size() > room) {
        WriteAll(bytes.substr(0, room));
        throw std::runtime_error(SystemReason(ENOSPC));
      }
    }
    WriteAll(bytes);
  }

 private:
  void WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error(SystemReason(errno));
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
      m_written += static_cast<std::size_t>(n);
    }
  }

  int m_fd;
  std::optional<std::size_t> m_failAfter;
  std::size_t m_written = 0;
};

// A new, empty file beside path; its name returned through tempPath.
int CreateTempBeside(const FilePath& path, FilePath& tempPath) {
  static std::atomic<unsigned> counter{0};
  const FilePath folder = FolderPart(path);
  const FilePath name = FileNamePart(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = folder + "." + name +
               FilePath(std::string(kTempMark) + std::to_string(::getpid()) + "-" +
                        std::to_string(counter++) + std::string(kTempEnd));
    const int fd = ::open(tempPath.CStr(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The replaced file keeps its permissions; a new one gets those the umask allows.
void KeepPermissions(int fd, const Existing& existing) {
  if (existing.fileMode) ::fchmod(fd, *existing.fileMode & 07777);
}

// Closes fd (and sets it to -1) before renaming. Without syncNow the data is left to the
// system's write-back.
void WriteAndReplace(int& fd, const FilePath& tempPath, const FilePath& path, const FileWriter& write,
                     const Existing& existing, bool syncNow) {
  FileSink sink(fd, g_failAfter);
  write(sink);
  KeepPermissions(fd, existing);
  if (syncNow && Fsync(fd, WriteStep::Fsync) != 0) throw std::runtime_error(SystemReason(errno));
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) throw std::runtime_error(SystemReason(errno));
  FailIfInjected(WriteStep::Close);
  FailIfInjected(WriteStep::Rename);
  if (::rename(tempPath.CStr(), path.CStr()) != 0) throw std::runtime_error(SystemReason(errno));
}

// The file a path names once the symbolic links of its last component are followed (a dangling
// link names the file it would create), so that a save through a link replaces the file it points
// to, in that file's own folder. Throws the system's reason for a loop.
FilePath ThroughLinks(FilePath path) {
  constexpr int kMaxLinks = 40;  // as the system follows them
  for (int link = 0; link < kMaxLinks; ++link) {
    struct stat info {};
    if (::lstat(path.CStr(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::error_code error;
    const FilePath target(std::filesystem::read_symlink(path.Bytes(), error).string());
    if (error || target.Empty()) return path;
    path = target.Bytes().front() == '/' ? target : FolderPart(path) + target;
  }
  throw std::runtime_error(SystemReason(ELOOP));
}

void RemoveTemp(int fd, const FilePath& tempPath) {
  if (fd >= 0) ::close(fd);
  ::unlink(tempPath.CStr());
}

}  // namespace

void ReplaceFile(const FilePath& path, std::string_view bytes) {
  ReplaceFileWith(path, [bytes](ByteSink& sink) { sink.Write(bytes); });
}

void ReplaceFileWith(const FilePath& namedPath, const FileWriter& write) {
  const UserMessage failurePrefix = "Cannot create file \"" + PathMessage(namedPath) + "\". ";
  FilePath path;
  Existing existing;
  try {
    path = ThroughLinks(namedPath);
    existing = ExistingAt(path);
    RefuseReadOnly(path, existing);
  } catch (const std::runtime_error& e) {
    throw MessageError(failurePrefix + MessageOf(e));
  }
  RemoveStaleTemporaryFiles(path);
  DeferredSync* const deferred = existing.any ? nullptr : t_deferredSync;
  FilePath tempPath;
  int fd = CreateTempBeside(path, tempPath);
  if (fd < 0) throw MessageError(failurePrefix + ErrorNumberMessage(errno));
  try {
    WriteAndReplace(fd, tempPath, path, write, existing, deferred == nullptr);
  } catch (const std::runtime_error& e) {
    RemoveTemp(fd, tempPath);
    throw MessageError(failurePrefix + MessageOf(e));
  } catch (...) {
    RemoveTemp(fd, tempPath);
    throw;
  }
  if (deferred != nullptr) {
    deferred->Note(FolderPart(path));
    return;
  }
  try {
    SyncFolder(path);
  } catch (const std::runtime_error& e) {
    throw MessageError("Cannot sync the folder of \"" + PathMessage(namedPath) + "\". " + MessageOf(e));
  }
}

void DeferredSync::Note(const FilePath& folder) {
  const std::lock_guard lock(m_mutex);
  m_folders.insert(folder.Empty() ? FilePath(".") : folder);
}

bool DeferredSync::Pending() const {
  const std::lock_guard lock(m_mutex);
  return !m_folders.empty();
}

void DeferredSync::SyncNow() {
  std::set<FilePath> folders;
  {
    const std::lock_guard lock(m_mutex);
    folders.swap(m_folders);
  }
  std::set<dev_t> synced;
  UserMessage firstFailure;
  for (const FilePath& folder : folders) {
    const int fd = ::open(folder.CStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    int error = fd < 0 ? errno : 0;
    if (fd >= 0 && ::fstat(fd, &info) == 0 && synced.insert(info.st_dev).second) {
      if (g_failStep == WriteStep::FolderSync) {
        error = EIO;
      } else if (::syncfs(fd) != 0) {
        error = errno;
      }
    }
    if (fd >= 0) ::close(fd);
    if (error != 0 && firstFailure.Empty())
      firstFailure = "Cannot sync the folder \"" + PathMessage(folder) + "\". " + ErrorNumberMessage(error);
  }
  if (!firstFailure.Empty()) throw MessageError(firstFailure);
}

ScopedDeferredSync::ScopedDeferredSync(DeferredSync& sync) : m_previous(t_deferredSync) {
  t_deferredSync = &sync;
}

ScopedDeferredSync::~ScopedDeferredSync() { t_deferredSync = m_previous; }

bool IsTemporaryFileName(std::string_view name) {
  return name.starts_with('.') && name.find(kTempMark) != std::string_view::npos && name.ends_with(kTempEnd);
}

ScopedStepFailure::ScopedStepFailure(WriteStep step) : m_previous(g_failStep) { g_failStep = step; }

ScopedStepFailure::~ScopedStepFailure() { g_failStep = m_previous; }

ScopedWriteFailure::ScopedWriteFailure(std::size_t bytesBeforeFailure) : m_previous(g_failAfter) {
  g_failAfter = bytesBeforeFailure;
}

ScopedWriteFailure::~ScopedWriteFailure() { g_failAfter = m_previous; }

}  // namespace pellimore
