#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sources/library_walk.h"

namespace pellimore {

// A library scan on its own thread. The worker never waits for its owner: it leaves the folder
// it enters and, at the end, its result in shared state that the owner polls. The owner may drop
// its handle at any time (the thread keeps the state alive and ends on its own); asking it to stop
// ends the walk at the next entry. A failure of the walk ends it with what was found so far and
// the failure's text, never the program.
class TSearchThread {
 public:
  // Starts the walk of rootPath at once.
  TSearchThread(bool recursive, bool includeZip, const FilePath& rootPath,
                FolderEnumeration enumerate = EnumerateFolder);
  ~TSearchThread();  // asks the walk to stop; does not wait for it
  TSearchThread(const TSearchThread&) = delete;
  TSearchThread& operator=(const TSearchThread&) = delete;

  const FilePath& RootPath() const { return m_rootPath; }
  bool IncludeZip() const { return m_includeZip; }
  void Stop();
  // The newest folder entered since the last call, if any.
  std::optional<FilePath> TakeStatus();
  // Whether the walk has ended (finished or stopped).
  bool Finished() const;
  // The paths found, once Finished; empty before.
  std::vector<FilePath> TakeResult();
  // Why the walk ended early, once Finished; empty when it did not.
  UserMessage Failure() const;

 private:
  struct Shared {
    std::mutex mutex;
    FilePath status;
    bool statusChanged = false;
    std::vector<FilePath> result;
    UserMessage failure;
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
  };
  static void Execute(std::shared_ptr<Shared> shared, LibraryWalk walk, FilePath rootPath);

  FilePath m_rootPath;
  bool m_includeZip;
  std::shared_ptr<Shared> m_shared;
};

}  // namespace pellimore
