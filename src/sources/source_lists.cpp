#include "sources/source_lists.h"

#include <algorithm>

namespace pellimore {

std::string SourceList::SelectedText() const {
  return HasSelection() ? entries[static_cast<std::size_t>(selected)] : std::string();
}

void SourceList::Replace(std::vector<std::string> newEntries) {
  entries = std::move(newEntries);
  selected = -1;
}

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

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string Sources::CurrentEntry(SourcePage which) const {
  const SourceList& list = List(which);
  if (!list.HasSelection()) return {};
  if (which == SourcePage::Files) return JoinPath(files.folder, list.SelectedText());
  return list.SelectedText();
}

std::vector<std::string> Sources::FullPaths(SourcePage which) const {
  if (which != SourcePage::Files) return List(which).entries;
  std::vector<std::string> paths;
  paths.reserve(files.names.entries.size());
  for (const std::string& name : files.names.entries) paths.push_back(JoinPath(files.folder, name));
  return paths;
}

std::string NextBook(Sources& sources) {
  SourceList& list = sources.List(sources.page);
  if (list.selected < list.Count() - 1) list.selected = std::max(list.selected, -1) + 1;
  return sources.CurrentSourceEntry();
}

std::string PreviousBook(Sources& sources) {
  SourceList& list = sources.List(sources.page);
  if (list.selected > 0) list.selected = std::min(list.selected, list.Count()) - 1;
  return sources.CurrentSourceEntry();
}

}  // namespace pellimore
