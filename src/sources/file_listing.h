#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/text_kinds.h"

namespace pellimore {

// The entries of the "Files" page's filter box (the window names them in the user's language):
// all supported files, .fb2 books, zip archives, all files.
struct FileFilter {
  std::string mask;  // patterns separated by ";"
};
const std::vector<FileFilter>& FileFilters();

// Whether a file name matches one of the mask's patterns, letter case (A-Z) ignored; "*.*"
// stands for every name, also one without a point.
bool MatchesMask(std::string_view name, std::string_view mask);

// The sub-folders of folder shown in the folder list, hidden ones left out, sorted by NameLess.
std::vector<FilePath> ListSubFolders(const FilePath& folder);

// Both lists of a folder from one reading of it. files: the names of the ordinary files (links
// to files included; no folders, no hidden files) that match the mask, sorted by name with
// letter case ignored (NameLess). An unreadable or missing folder gives none.
struct FolderContents {
  std::vector<FilePath> subFolders;
  std::vector<FilePath> files;  // those that match the mask
};
FolderContents ListFolder(const FilePath& folder, std::string_view mask);

// Orders names as the lists show them: letter case ignored, then by bytes.
bool NameLess(std::string_view a, std::string_view b);

}  // namespace pellimore
