#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sources/source_lists.h"
#include "text/user_prompt.h"

namespace pellimore {

// Appends path to the batch list unless it is empty or listed already. Paths are compared
// exactly: "Book.fb2" and "book.fb2" are two books. Returns whether it was added.
bool AddBatchEntry(SourceList& batch, const std::string& path);
// The same for many paths at once, in order; returns how many were added.
int AddBatchEntries(SourceList& batch, const std::vector<std::string>& paths);

// The batch commands. Adding reads the page shown: the "Files" page's current file, the
// "Common list"'s selected entry; the "Batch list" page adds nothing.
bool Act_AddToBatchExecute(Sources& sources);
// Every entry of the page shown; on the "Files" page its last file is selected afterwards.
int Act_AddAllToBatchExecute(Sources& sources);
// Removes the selected entry; the entry now at its place (or the new last one) is selected.
bool Act_DelFromBatchExecute(SourceList& batch);
void Act_ClearBatchExecute(SourceList& batch);

// The batch list file: every entry followed by CR LF.
std::string BatchListText(const std::vector<std::string>& entries);
// Lines end at CR, LF or CR LF; a last line without a break counts, a break at the very end adds
// no entry, an empty line in the middle is an empty entry, a NUL byte ends the text.
std::vector<std::string> ParseBatchList(std::string_view text);
// Reading and writing the file; failures throw std::runtime_error naming the file and the reason.
std::vector<std::string> ReadBatchListFile(const std::string& path);
void WriteBatchListFile(const std::string& path, const std::vector<std::string>& entries);

// The name "Save to file" writes: the chosen name's extension replaced by ".txt" (appended when
// it has none).
std::string BatchListFileName(const std::string& chosen);
// "Save to file" after the dialog: writes the list under BatchListFileName(chosen). When that
// name differs from the chosen one and names an existing file, asks first; false when the user
// declines (nothing is written).
bool Act_SaveBatchToTxtExecute(const SourceList& batch, const std::string& chosen, UserPrompt& prompt);
// "Open from file" after the dialog: the list becomes the file's lines; unchanged on failure.
void Act_OpenBatchFromTxtExecute(SourceList& batch, const std::string& chosen);

}  // namespace pellimore
