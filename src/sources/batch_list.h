#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sources/source_lists.h"
#include "text/user_prompt.h"

namespace pellimore {

// Appends path to the batch list unless it is empty or listed already. Paths are compared
// exactly: "Book.fb2" and "book.fb2" are two books. Returns whether it was added.
bool AddBatchEntry(SourceList& batch, const FilePath& path);
// The same for many paths at once, in order; returns how many were added.
int AddBatchEntries(SourceList& batch, const std::vector<FilePath>& paths);

// The batch commands. Adding reads the page shown: the "Files" page's current file, the
// "Common list"'s selected entry; the "Batch list" page adds nothing.
bool AddCurrentToBatch(Sources& sources);
// Every entry of the page shown; on the "Files" page its last file is selected afterwards.
int AddAllToBatch(Sources& sources);
// Removes the selected entry; the entry now at its place (or the new last one) is selected.
bool DeleteFromBatch(SourceList& batch);
void ClearBatch(SourceList& batch);

// The batch list file: every entry followed by CR LF; when an entry holds a line break, every
// entry followed by a NUL byte instead, so that the list reads back as it was.
std::string BatchListText(const std::vector<FilePath>& entries);
// A text holding a NUL byte anywhere is NUL-separated (as "find -print0" writes it): entries end
// at NUL and keep their line breaks. Otherwise lines end at CR, LF or CR LF. Either way a last
// entry without a separator counts, a separator at the very end adds no entry, and an empty
// entry in the middle is kept.
std::vector<FilePath> ParseBatchList(std::string_view text);
// The largest batch list file that is read: 128 MiB, a million paths of over a hundred bytes.
inline constexpr std::size_t kMaxBatchListSize = std::size_t{128} << 20;
// Reading and writing the file; failures throw std::runtime_error naming the file and the reason.
// Only a regular file of at most kMaxBatchListSize is read: a folder, a FIFO or a device (which
// could block or never end) and a larger file are refused before anything is read.
std::vector<FilePath> ReadBatchListFile(const FilePath& path);
void WriteBatchListFile(const FilePath& path, const std::vector<FilePath>& entries);

// The name "Save to file" writes: the chosen name's extension replaced by ".txt" (appended when
// it has none).
FilePath BatchListFileName(const FilePath& chosen);
// "Save to file" after the dialog: writes the list under BatchListFileName(chosen). When that
// name differs from the chosen one and names an existing file, asks first; false when the user
// declines (nothing is written).
bool SaveBatchList(const SourceList& batch, const FilePath& chosen, UserPrompt& prompt);
// "Open from file" after the dialog: the list becomes the file's lines; unchanged on failure.
void OpenBatchList(SourceList& batch, const FilePath& chosen);

}  // namespace pellimore
