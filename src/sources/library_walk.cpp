/*
 * Finds book files under a library folder depth first. EnumerateFolder reads a folder once,
 * recording its device and inode and each entry's kind with links resolved. SearchFolder calls the
 * enumeration it was given, leaves a folder whose identity it has already entered, reports
 * sub-folders to onFolder and recurses into them in place, and hands book files to onBookFile or
 * appends their full paths to FoundFiles. stopRequested is checked before each folder and each
 * entry.
 */
#include "sources/library_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace pellimore {

namespace {

// Links and DT_UNKNOWN are stat'ed through the link; a failed stat makes the entry Other.
FolderEntry::Kind KindOf(int folderFd, const dirent& entry) {
  switch (entry.d_type) {
    case DT_REG:
      return FolderEntry::Kind::File;
    case DT_DIR:
      return FolderEntry::Kind::Folder;
    case DT_LNK:
    case DT_UNKNOWN:
      break;
    default:
      return FolderEntry::Kind::Other;
  }
  struct stat info {};
  if (fstatat(folderFd, entry.d_name, &info, 0) != 0) return FolderEntry::Kind::Other;  // dangling
  if (S_ISDIR(info.st_mode)) return FolderEntry::Kind::Folder;
  if (S_ISREG(info.st_mode)) return FolderEntry::Kind::File;
  return FolderEntry::Kind::Other;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Matches the text from the last point; "a.tar.FB2" matches ".fb2", "x.fb2.bak" does not. Only the
// name is folded, so extension must be given in lower case.
bool ExtensionIs(std::string_view name, std::string_view extension) {
  const std::size_t point = name.rfind('.');
  // The length test includes the point: ".fb2" needs exactly four characters from the last point.
  if (point == std::string_view::npos || name.size() - point != extension.size()) return false;
  for (std::size_t i = 0; i < extension.size(); ++i) {
    if (LowerAscii(name[point + i]) != extension[i]) return false;
  }
  return true;
}

}  // namespace

FolderListing EnumerateFolder(const FilePath& folder) {
  FolderListing listing;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.CStr()), closedir);
  if (!dir) return listing;
  listing.opened = true;
  struct stat info {};
  // When fstat fails the identity stays unknown, and such a folder is never recognised as entered
  // before.
  if (fstat(dirfd(dir.get()), &info) == 0) listing.id = {info.st_dev, info.st_ino, true};
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // The kind is found here because fstatat needs the folder descriptor, which closes when dir is
    // released.
    listing.entries.push_back({std::string(name), KindOf(dirfd(dir.get()), *entry)});
  }
  return listing;
}

FilePath WithTrailingBackslash(FilePath path) {
  if (!path.View().ends_with('/')) path += "/";
  return path;
}

LibraryWalk::LibraryWalk(bool recursive, bool includeZip, FolderEnumeration enumerate)
    : Recursive(recursive), IncludeZip(includeZip), m_enumerate(std::move(enumerate)) {}

bool LibraryWalk::IsBookFile(std::string_view name) const {
  return ExtensionIs(name, ".fb2") ||
         (IncludeZip && (ExtensionIs(name, ".zip") || ExtensionIs(name, ".fbz")));
}

void LibraryWalk::SearchFolder(FilePath folder, bool recursive) {
  if (Stopped()) return;
  const FolderListing listing = m_enumerate(folder);
  if (!listing.opened) return;
  // insert fails for a folder entered before, such as a link back to an ancestor, which stops
  // endless recursion.
  if (listing.id.known && !m_entered.insert(listing.id).second) return;  // a link back into the walk
  // The "/" is added only after listing, so entry names can be joined straight on.
  folder = WithTrailingBackslash(std::move(folder));
  for (const FolderEntry& entry : listing.entries) {
    if (Stopped()) return;
    if (entry.kind == FolderEntry::Kind::Folder) {
      const FilePath path = folder + FilePath(entry.name);
      if (onFolder) onFolder(path);
      // Recursing inside the loop puts a sub-folder's files where the sub-folder was met.
      if (recursive) SearchFolder(path, recursive);
    } else if (entry.kind == FolderEntry::Kind::File && IsBookFile(entry.name)) {
      if (onBookFile) {
        onBookFile(folder, entry.name);
      } else {
        FoundFiles.push_back(folder + FilePath(entry.name));
      }
    }
  }
}

std::vector<FilePath> ScanLibrary(const FilePath& root, bool includeZip) {
  LibraryWalk walk(true, includeZip);
  walk.SearchFolder(WithTrailingBackslash(root), true);
  // Moved out, as walk ends here.
  return std::move(walk.FoundFiles);
}

}  // namespace pellimore
