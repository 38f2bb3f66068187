#include "sources/batch_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unordered_set>

#include "reading/book_loading.h"
#include "writing/file_replace.h"
#include "writing/output_naming.h"

namespace pellimore {

bool AddBatchEntry(SourceList& batch, const std::string& path) {
  if (path.empty()) return false;
  if (std::find(batch.entries.begin(), batch.entries.end(), path) != batch.entries.end()) return false;
  batch.entries.push_back(path);
  return true;
}

int AddBatchEntries(SourceList& batch, const std::vector<std::string>& paths) {
  std::unordered_set<std::string> listed(batch.entries.begin(), batch.entries.end());
  int added = 0;
  for (const std::string& path : paths) {
    if (path.empty() || !listed.insert(path).second) continue;
    batch.entries.push_back(path);
    ++added;
  }
  return added;
}

bool Act_AddToBatchExecute(Sources& sources) {
  if (sources.page == SourcePage::BatchList) return false;
  return AddBatchEntry(sources.batch, sources.CurrentSourceEntry());
}

int Act_AddAllToBatchExecute(Sources& sources) {
  if (sources.page == SourcePage::BatchList) return 0;
  const int added = AddBatchEntries(sources.batch, sources.FullPaths(sources.page));
  if (sources.page == SourcePage::Files) sources.files.names.selected = sources.files.names.Count() - 1;
  return added;
}

bool Act_DelFromBatchExecute(SourceList& batch) {
  if (!batch.HasSelection()) return false;
  batch.entries.erase(batch.entries.begin() + batch.selected);
  batch.selected = std::min(batch.selected, batch.Count() - 1);
  return true;
}

void Act_ClearBatchExecute(SourceList& batch) { batch.Clear(); }

std::string BatchListText(const std::vector<std::string>& entries) { return JoinLines(entries); }

std::vector<std::string> ParseBatchList(std::string_view text) { return SplitLines(text); }

std::vector<std::string> ReadBatchListFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    throw std::runtime_error("Cannot open file \"" + path + "\". " + std::strerror(EISDIR));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    throw std::runtime_error("Cannot open file \"" + path + "\". " + std::strerror(errno));
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("Cannot read file \"" + path + "\". " + std::strerror(errno));
  return ParseBatchList(text);
}

void WriteBatchListFile(const std::string& path, const std::vector<std::string>& entries) {
  ReplaceFile(path, BatchListText(entries));
}

std::string BatchListFileName(const std::string& chosen) {
  const std::string_view name = FileNamePart(chosen);
  const std::size_t point = name.rfind('.');
  const std::size_t stem =
      point == std::string_view::npos || point == 0 ? chosen.size() : chosen.size() - name.size() + point;
  return chosen.substr(0, stem) + ".txt";
}

bool Act_SaveBatchToTxtExecute(const SourceList& batch, const std::string& chosen, UserPrompt& prompt) {
  if (chosen.empty()) return false;
  const std::string target = BatchListFileName(chosen);
  struct stat info {};
  if (target != chosen && stat(target.c_str(), &info) == 0 &&
      !prompt.AskYesNo("The file \"" + target + "\" already exists. Replace it?")) {
    return false;
  }
  WriteBatchListFile(target, batch.entries);
  return true;
}

void Act_OpenBatchFromTxtExecute(SourceList& batch, const std::string& chosen) {
  if (chosen.empty()) return;
  batch.Replace(ReadBatchListFile(chosen));
}

}  // namespace pellimore
