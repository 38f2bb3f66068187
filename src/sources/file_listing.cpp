#include "sources/file_listing.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace pellimore {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

enum class EntryKind { File, Folder, Other };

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

std::vector<std::string> ListVisible(const std::string& folder, EntryKind wanted, std::string_view mask) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
  if (!dir) return names;
  while (const dirent* entry = readdir(dir.get())) {
    if (entry->d_name[0] == '.') continue;  // hidden files, "." and ".."
    if (wanted == EntryKind::File && !MatchesMask(entry->d_name, mask)) continue;
    if (KindOf(dirfd(dir.get()), *entry) == wanted) names.emplace_back(entry->d_name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return NameLess(a, b); });
  return names;
}

}  // namespace

const std::vector<FileFilter>& FileFilters() {
  static const std::vector<FileFilter> filters = {
      {"All supported files (*.fb2;*.zip;*.fbz)", "*.fb2;*.zip;*.fbz"},
      {"Fiction Book files (*.fb2)", "*.fb2"},
      {"Zip files (*.zip;*.fbz)", "*.zip;*.fbz"},
      {"All files (*.*)", "*.*"},
  };
  return filters;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  std::size_t start = 0;
  while (start <= mask.size()) {
    const std::size_t end = std::min(mask.find(';', start), mask.size());
    const std::string pattern(mask.substr(start, end - start));
    start = end + 1;
    if (pattern.empty()) continue;
    if (pattern == "*.*" || pattern == "*") return true;
    if (fnmatch(pattern.c_str(), std::string(name).c_str(), FNM_CASEFOLD) == 0) return true;
  }
  return false;
}

bool NameLess(std::string_view a, std::string_view b) {
  const auto folded = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
  if (folded.first == a.end() || folded.second == b.end()) {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
  }
  return static_cast<unsigned char>(LowerAscii(*folded.first)) <
         static_cast<unsigned char>(LowerAscii(*folded.second));
}

std::vector<std::string> ListMatchingFiles(const std::string& folder, std::string_view mask) {
  return ListVisible(folder, EntryKind::File, mask);
}

std::vector<std::string> ListSubFolders(const std::string& folder) {
  return ListVisible(folder, EntryKind::Folder, {});
}

}  // namespace pellimore
