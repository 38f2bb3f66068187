/*
 * Runs a LibraryWalk on a detached thread and passes its progress and result to the owner through
 * a Shared block held by shared_ptr, so the block lives until both the handle and the worker have
 * let go of it. The worker writes the folder it enters under the mutex, and at the end writes the
 * found files and the failure text. It then sets finished with release order. Finished, Failure
 * and TakeResult read finished with acquire order before touching result or failure, so they see
 * the worker's final writes.
 */
#include "sources/search_thread.h"

#include <exception>
#include <thread>

namespace pellimore {

TSearchThread::TSearchThread(bool recursive, bool includeZip, const FilePath& rootPath,
                             FolderEnumeration enumerate)
    : m_rootPath(WithTrailingBackslash(rootPath)),
      m_includeZip(includeZip),
      m_shared(std::make_shared<Shared>()) {
  LibraryWalk walk(recursive, includeZip, std::move(enumerate));
  // The thread gets its own shared_ptr and root path, not this, so destroying the handle while the
  // walk runs leaves the worker with nothing freed under it.
  std::thread(Execute, m_shared, std::move(walk), m_rootPath).detach();
}

TSearchThread::~TSearchThread() { Stop(); }

void TSearchThread::Stop() { m_shared->stop.store(true); }

void TSearchThread::Execute(std::shared_ptr<Shared> shared, LibraryWalk walk, FilePath rootPath) {
  walk.stopRequested = &shared->stop;
  walk.onFolder = [&shared](const FilePath& folder) {
    const std::lock_guard lock(shared->mutex);
    shared->status = folder;
    shared->statusChanged = true;
  };
  UserMessage failure;
  try {
    walk.SearchFolder(rootPath, walk.Recursive);
  } catch (const std::exception& e) {
    failure = MessageOf(e);
  } catch (...) {
    failure = "unknown failure";
  }
  {
    const std::lock_guard lock(shared->mutex);
    shared->result = std::move(walk.FoundFiles);
    shared->failure = std::move(failure);
  }
  // This is set last, after the lock is released: once Finished reads true, result and failure
  // hold their final values.
  shared->finished.store(true, std::memory_order_release);
}

std::optional<FilePath> TSearchThread::TakeStatus() {
  const std::lock_guard lock(m_shared->mutex);
  if (!m_shared->statusChanged) return std::nullopt;
  m_shared->statusChanged = false;
  return m_shared->status;
}

bool TSearchThread::Finished() const { return m_shared->finished.load(std::memory_order_acquire); }

UserMessage TSearchThread::Failure() const {
  if (!Finished()) return {};
  const std::lock_guard lock(m_shared->mutex);
  return m_shared->failure;
}

std::vector<FilePath> TSearchThread::TakeResult() {
  if (!Finished()) return {};
  const std::lock_guard lock(m_shared->mutex);
  return std::move(m_shared->result);
}

}  // namespace pellimore
