#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "text/text_kinds.h"

namespace pellimore {

// One list of the left pane: its entries and its selection (at most one entry, or none).
struct SourceList {
  std::vector<FilePath> entries;
  int selected = -1;

  int Count() const { return static_cast<int>(entries.size()); }
  bool HasSelection() const { return selected >= 0 && selected < Count(); }
  // The selected entry, or empty when nothing is selected.
  FilePath SelectedText() const;
  // Replaces every entry; afterwards nothing is selected.
  void Replace(std::vector<FilePath> newEntries);
  void Clear() { Replace({}); }
};

// The pages of the left pane, by their index.
enum class SourcePage { Files = 0, CommonList = 1, BatchList = 2 };

// The "Files" page: the folder shown, the mask of the filter box and the names listed.
struct FilesList {
  FilePath folder;  // no final "/" except for the root
  std::string mask = "*.fb2;*.zip;*.fbz";
  SourceList names;     // file names of folder, sorted
  bool listed = false;  // names reflect folder and mask
};

// The three lists of the left pane and the page shown. Paths are file-system bytes.
struct Sources {
  FilesList files;
  SourceList common;  // "Common list": full paths in the order the scan found them
  SourceList batch;   // "Batch list": full paths in the order of insertion
  SourcePage page = SourcePage::Files;

  SourceList& List(SourcePage which);
  const SourceList& List(SourcePage which) const;
  // The current entry of a list as a full path (folder + "/" + name on the "Files" page), or empty.
  FilePath CurrentEntry(SourcePage which) const;
  // The current entry of the page shown.
  FilePath CurrentSourceEntry() const { return CurrentEntry(page); }
  // Every entry of a list as a full path, in list order.
  std::vector<FilePath> FullPaths(SourcePage which) const;
};

// The full path of a name in a folder.
FilePath JoinPath(const FilePath& folder, const FilePath& name);

// "Next": one entry further unless on the last one (from none: the first). "Previous": one entry
// back unless on the first or none. Both return the path to open, the current entry afterwards.
FilePath NextBook(Sources& sources);
FilePath PreviousBook(Sources& sources);

}  // namespace pellimore
