#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/text_kinds.h"

namespace pellimore {

// One entry of a folder as the walk sees it; links are already resolved (a dangling link is Other).
struct FolderEntry {
  enum class Kind { File, Folder, Other };
  std::string name;
  Kind kind = Kind::Other;
};

// A folder's identity (device and inode), so that a walk enters each folder once.
struct FolderId {
  dev_t device = 0;
  ino_t inode = 0;
  bool known = false;
  auto operator<=>(const FolderId&) const = default;
};

// What enumerating a folder gives: whether it could be opened, its identity, its entries in
// the order the system returns them.
struct FolderListing {
  bool opened = false;
  FolderId id;
  std::vector<FolderEntry> entries;
};
using FolderEnumeration = std::function<FolderListing(const FilePath& folder)>;

// The file system's own enumeration (readdir order, links followed).
FolderListing EnumerateFolder(const FilePath& folder);

// The path with a "/" appended unless it ends with one.
FilePath WithTrailingBackslash(FilePath path);

// The library walk: every book file under a folder, depth first in enumeration order, the files
// of a sub-folder listed where the sub-folder was met. Links to folders are followed, but a
// folder already entered in this walk is not entered again; dangling links are skipped; a folder
// that cannot be enumerated contributes nothing.
class LibraryWalk {
 public:
  LibraryWalk(bool recursive, bool includeZip, FolderEnumeration enumerate = EnumerateFolder);

  // Reports each folder entered (the full path without a final "/").
  std::function<void(const FilePath&)> onFolder;
  // When set, takes each book file found (its folder, with a final "/", and its name) in place of
  // FoundFiles: for a caller that hands the paths on as the walk finds them.
  std::function<void(const FilePath& folder, std::string_view name)> onBookFile;
  // Checked before each entry; the walk ends early once it is set.
  const std::atomic<bool>* stopRequested = nullptr;

  // Walks folder (and, when recursive, its sub-folders), appending to FoundFiles.
  void SearchFolder(FilePath folder, bool recursive);
  // Whether the name's lower-cased extension (A-Z only) is ".fb2", or ".zip" when IncludeZip.
  bool IsBookFile(std::string_view name) const;

  bool Recursive;
  bool IncludeZip;
  std::vector<FilePath> FoundFiles;

 private:
  bool Stopped() const { return stopRequested && stopRequested->load(std::memory_order_relaxed); }

  FolderEnumeration m_enumerate;
  std::set<FolderId> m_entered;
};

// Walks root recursively and returns the book files found.
std::vector<FilePath> ScanLibrary(const FilePath& root, bool includeZip);

}  // namespace pellimore
