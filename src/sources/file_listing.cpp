/*
 * Lists a folder's visible entries for the file and folder lists: one readdir pass sorts names
 * into files that match a mask and sub-folders, and both lists are sorted by NameLess.
 * MaskPatterns splits a mask on ";"; a "*" or "*.*" anywhere turns it into the empty list that
 * takes every name, while a mask with no patterns becomes one empty pattern that takes none.
 * MatchesPatterns checks a "*" plus plain ending as a case-folded suffix and passes every other
 * pattern to fnmatch with FNM_CASEFOLD. An entry's kind comes from d_type, with fstatat resolving
 * links and unknown types.
 */
#include "sources/file_listing.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace pellimore {

namespace {

// Folds only A-Z, so bytes of non-ASCII UTF-8 names pass unchanged.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

enum class EntryKind { File, Folder, Other };

// d_type is used as given except for links and DT_UNKNOWN; fstatat with flags 0 follows the link,
// so a link to a file counts as a file, and a dangling link or a failed stat counts as Other.
EntryKind KindOf(int folderFd, const dirent& entry) {
  if (entry.d_type == DT_REG) return EntryKind::File;
  if (entry.d_type == DT_DIR) return EntryKind::Folder;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return EntryKind::Other;
  struct stat info {};
  if (fstatat(folderFd, entry.d_name, &info, 0) != 0) return EntryKind::Other;
  if (S_ISREG(info.st_mode)) return EntryKind::File;
  if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
  return EntryKind::Other;
}

// The patterns of a mask; empty when it takes every name.
std::vector<std::string> MaskPatterns(std::string_view mask) {
  std::vector<std::string> patterns;
  std::size_t start = 0;
  // The "<=" lets the piece after the last ";" be read even when it is empty; for mask "" one
  // empty piece is read and start becomes 1.
  while (start <= mask.size()) {
    const std::size_t end = std::min(mask.find(';', start), mask.size());
    std::string pattern(mask.substr(start, end - start));
    start = end + 1;
    // Returns at the first catch-all, so "*.fb2;*" takes every name.
    if (pattern == "*.*" || pattern == "*") return {};
    if (!pattern.empty()) patterns.push_back(std::move(pattern));
  }
  // An empty list would mean every name, so a mask such as "" or ";;" gets one empty pattern,
  // which MatchesPatterns skips, making it match nothing.
  if (patterns.empty()) patterns.emplace_back();  // a mask without patterns takes nothing
  return patterns;
}

// "*.fb2" and its kin: a star and a plain ending, matched without fnmatch.
bool IsStarAndEnding(const std::string& pattern) {
  // "*.fb2" qualifies; "*.f?2", "*a*" and "*" alone (size 1) go to fnmatch instead.
  return pattern.size() > 1 && pattern[0] == '*' && pattern.find_first_of("*?[\\", 1) == std::string::npos;
}

bool EndsWithFolded(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

bool MatchesPatterns(const char* name, const std::vector<std::string>& patterns) {
  if (patterns.empty()) return true;
  for (const std::string& pattern : patterns) {
    if (pattern.empty()) continue;
    // substr(1) drops the star, so "*.fb2" tests the ending ".fb2" and "BOOK.FB2" matches.
    if (IsStarAndEnding(pattern) ? EndsWithFolded(name, std::string_view(pattern).substr(1))
                                 : fnmatch(pattern.c_str(), name, FNM_CASEFOLD) == 0) {
      return true;
    }
  }
  return false;
}

void SortNames(std::vector<FilePath>& names) {
  std::sort(names.begin(), names.end(),
            [](const FilePath& a, const FilePath& b) { return NameLess(a.View(), b.View()); });
}

// Reads the folder once, keeping the kinds asked for (a null list is not wanted).
void ListVisible(const FilePath& folder, std::string_view mask, std::vector<FilePath>* files,
                 std::vector<FilePath>* subFolders) {
  const std::vector<std::string> patterns = MaskPatterns(mask);
  // An empty folder path reads the current directory; closedir runs on every return once dir
  // leaves scope.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.Empty() ? "." : folder.CStr()), closedir);
  // A folder that cannot be opened leaves both lists as they were, empty for the callers below.
  if (!dir) return;
  while (const dirent* entry = readdir(dir.get())) {
    // Skips every name that starts with ".".
    if (entry->d_name[0] == '.') continue;  // hidden files, "." and ".."
    const bool fileWanted = files != nullptr && MatchesPatterns(entry->d_name, patterns);
    // A name that fails the mask is not stat'ed when sub-folders are not wanted.
    if (!fileWanted && subFolders == nullptr) continue;
    const EntryKind kind = KindOf(dirfd(dir.get()), *entry);
    if (kind == EntryKind::File && fileWanted) files->emplace_back(entry->d_name);
    if (kind == EntryKind::Folder && subFolders != nullptr) subFolders->emplace_back(entry->d_name);
  }
  if (files != nullptr) SortNames(*files);
  if (subFolders != nullptr) SortNames(*subFolders);
}

}  // namespace

const std::vector<FileFilter>& FileFilters() {
  // Built once on first call; "*.*" makes the last filter take every name.
  static const std::vector<FileFilter> filters = {
      {"*.fb2;*.zip;*.fbz"},
      {"*.fb2"},
      {"*.zip;*.fbz"},
      {"*.*"},
  };
  return filters;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  // The copy gives fnmatch the null-terminated string it needs.
  return MatchesPatterns(std::string(name).c_str(), MaskPatterns(mask));
}

// Compares case-folded bytes up to the first difference. When one name is a folded prefix of the
// other, the shorter comes first ("ab" before "ABC"); names equal when folded fall back to raw
// bytes, so "Abc" comes before "abc" because 'A' is 0x41 and 'a' 0x61.
bool NameLess(std::string_view a, std::string_view b) {
  const auto folded = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
  if (folded.first == a.end() || folded.second == b.end()) {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
  }
  // Compares as unsigned char so bytes above 0x7F sort after ASCII.
  return static_cast<unsigned char>(LowerAscii(*folded.first)) <
         static_cast<unsigned char>(LowerAscii(*folded.second));
}

std::vector<FilePath> ListSubFolders(const FilePath& folder) {
  std::vector<FilePath> subFolders;
  // Only sub-folders are wanted, so the files list is null and the mask is never used.
  ListVisible(folder, {}, nullptr, &subFolders);
  return subFolders;
}

FolderContents ListFolder(const FilePath& folder, std::string_view mask) {
  FolderContents contents;
  ListVisible(folder, mask, &contents.files, &contents.subFolders);
  return contents;
}

}  // namespace pellimore
