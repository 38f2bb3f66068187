/*
 * Keeps the left pane's three lists and turns their selections into full paths. Only the Files
 * page stores bare names, so CurrentEntry and FullPaths join them to files.folder, while the other
 * two lists are returned as stored. NextBook and PreviousBook move the selection of the page shown
 * and return that page's current entry.
 */
#include "sources/source_lists.h"

#include <algorithm>

namespace pellimore {

FilePath SourceList::SelectedText() const {
  return HasSelection() ? entries[static_cast<std::size_t>(selected)] : FilePath();
}

void SourceList::Replace(std::vector<FilePath> newEntries) {
  entries = std::move(newEntries);
  selected = -1;
}

// Files breaks out of the switch, so any value not listed also yields the files' names.
SourceList& Sources::List(SourcePage which) {
  switch (which) {
    case SourcePage::CommonList:
      return common;
    case SourcePage::BatchList:
      return batch;
    case SourcePage::Files:
      break;
  }
  return files.names;
}

const SourceList& Sources::List(SourcePage which) const { return const_cast<Sources*>(this)->List(which); }

FilePath JoinPath(const FilePath& folder, const FilePath& name) {
  // Folder "/" with name "a.fb2" gives "/a.fb2", folder "/books" gives "/books/a.fb2", and an
  // empty folder gives the name alone.
  if (folder.Empty() || folder.View().ends_with('/')) return folder + name;
  return folder + "/" + name;
}

FilePath Sources::CurrentEntry(SourcePage which) const {
  const SourceList& list = List(which);
  if (!list.HasSelection()) return {};
  if (which == SourcePage::Files) return JoinPath(files.folder, list.SelectedText());
  return list.SelectedText();
}

std::vector<FilePath> Sources::FullPaths(SourcePage which) const {
  if (which != SourcePage::Files) return List(which).entries;
  std::vector<FilePath> paths;
  paths.reserve(files.names.entries.size());
  for (const FilePath& name : files.names.entries) paths.push_back(JoinPath(files.folder, name));
  return paths;
}

FilePath NextBook(Sources& sources) {
  SourceList& list = sources.List(sources.page);
  // With three entries, none (-1) becomes 0 and 2 stays 2. An empty list has Count() - 1 == -1, so
  // none stays none.
  if (list.selected < list.Count() - 1) list.selected = std::max(list.selected, -1) + 1;
  return sources.CurrentSourceEntry();
}

FilePath PreviousBook(Sources& sources) {
  SourceList& list = sources.List(sources.page);
  // The min pulls a selection past the end back inside: with three entries, 7 becomes 2.
  // Selections of 0 and -1 stay as they are.
  if (list.selected > 0) list.selected = std::min(list.selected, list.Count()) - 1;
  return sources.CurrentSourceEntry();
}

}  // namespace pellimore
