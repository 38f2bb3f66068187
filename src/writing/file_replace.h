#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "text/text_kinds.h"

namespace pellimore {

// Where the bytes of a written file go. Write throws std::runtime_error with the system's reason.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

// Writes the file at path through a temporary file beside it (".<name>.pellimore-<pid>-<n>.tmp"),
// synced and renamed over path once it is complete, then syncs the folder: the old file stays as
// it was on any failure before the rename, and the temporary file is removed. Temporary files of
// the same name left by a process that no longer runs are removed first. A file without write
// permission is not replaced. A path that is a symbolic link is written through: the file it
// points to is replaced in its own folder and the link stays. Throws MessageError("Cannot create file
// \"<path>\". <reason>"); a failed folder sync after the rename throws "Cannot sync the folder of \"<path>\".
// <reason>".
void ReplaceFile(const FilePath& path, std::string_view bytes);
// The same for a file written piece by piece: write hands the bytes to the sink it is given.
// Failures of write other than std::runtime_error reach the caller as they are.
using FileWriter = std::function<void(ByteSink&)>;
void ReplaceFileWith(const FilePath& path, const FileWriter& write);

// The folders of new files whose flush to disk was put off, and the one sync that ends the wait.
// Shared by the threads of a run.
class DeferredSync {
 public:
  // Syncs the file system of every folder noted since the last call, once per file system.
  // Throws MessageError("Cannot sync the folder \"<folder>\". <reason>").
  void SyncNow();
  bool Pending() const;
  void Note(const FilePath& folder);

 private:
  mutable std::mutex m_mutex;
  std::set<FilePath> m_folders;
};

// While one lives, ReplaceFile on this thread writes a file that did not exist yet without
// waiting for the disk (no fsync, no folder sync) and notes its folder in sync; a run of many
// books then waits for the disk once, with DeferredSync::SyncNow, before it reports its end. A
// file that replaces another is still synced before the rename: its old content is at stake.
class ScopedDeferredSync {
 public:
  explicit ScopedDeferredSync(DeferredSync& sync);
  ~ScopedDeferredSync();
  ScopedDeferredSync(const ScopedDeferredSync&) = delete;
  ScopedDeferredSync& operator=(const ScopedDeferredSync&) = delete;

 private:
  DeferredSync* m_previous;
};

// Whether a file name is one of ReplaceFile's temporary files.
bool IsTemporaryFileName(std::string_view name);

// The steps of ReplaceFile after the temporary file is created.
enum class WriteStep { Write, Fsync, Close, Rename, FolderSync };

// While one lives, the step fails in every ReplaceFile as the system would ("Input/output error").
// An injected sync failure takes the place of the fsync call itself, so a test of it also finds
// a replace that never makes the call.
// For tests of the failure paths.
class ScopedStepFailure {
 public:
  explicit ScopedStepFailure(WriteStep step);
  ~ScopedStepFailure();
  ScopedStepFailure(const ScopedStepFailure&) = delete;
  ScopedStepFailure& operator=(const ScopedStepFailure&) = delete;

 private:
  std::optional<WriteStep> m_previous;
};

// While one lives, every file sink of ReplaceFile fails after the given number of bytes as a
// full disk would. For tests of the failure paths.
class ScopedWriteFailure {
 public:
  explicit ScopedWriteFailure(std::size_t bytesBeforeFailure);
  ~ScopedWriteFailure();
  ScopedWriteFailure(const ScopedWriteFailure&) = delete;
  ScopedWriteFailure& operator=(const ScopedWriteFailure&) = delete;

 private:
  std::optional<std::size_t> m_previous;
};

}  // namespace pellimore
