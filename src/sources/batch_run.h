#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "reading/workspace.h"
#include "writing/file_replace.h"
#include "writing/save_settings.h"

namespace pellimore {

// Why a batch entry was not written.
enum class SkipReason {
  Missing,         // no such file (also an empty entry), or gone since the run looked at it
  NotAFile,        // a folder, a FIFO or a device
  NoPermission,    // the user may not read the file
  DamagedArchive,  // a .zip or .fbz whose bytes are no sound archive
  TooLarge,        // a book or an archive entry over the size limit (a zip bomb)
  ReadError,       // the system could not read the file
  NotABook,        // the file gave no book to save
  EmptyTarget,     // no target path (the save folder is not set or not found)
  Collision,       // an earlier entry of the run has the same target
  NotReadWhole,    // the book's text was not read whole: it is never saved
  NotWhole,        // markup left open, or no body: it cannot be written back whole
  SourceChanged,   // the file changed on disk since it was opened
  LostCharacters,  // characters would be written as "?" and the run does not allow it
  TargetExists,    // the target is another existing file and the run does not replace such files
  Failed,          // an unexpected failure while the entry was looked at
};
const char* SkipReasonText(SkipReason reason);
// The same as a message.
UserMessage SkipReasonMessage(SkipReason reason);
// The mark of an entry whose target is another file that exists.
inline constexpr const char* kReplacesExistingText = "replaces an existing file";

// What a run does where a book could be saved but the user may not want it.
struct RunChoices {
  bool allowLostCharacters = false;  // write characters the output lacks as "?"
  bool skipExisting = false;         // skip a target that is another existing file instead of replacing it
};

// One entry of the preview: the file that would be written for it, or why none would.
struct BatchPlanEntry {
  FilePath path;
  FilePath target;      // the file written: the .fb2, or its archive when zipping
  FilePath saveTarget;  // the .fb2 path the save is given
  // What stands against the entry whatever the run's choices: reading it, or its target.
  std::optional<SkipReason> ownProblem;
  // Why the run skips it, with its choices and the entries before it (see DecidePlan).
  std::optional<SkipReason> problem;
  UserMessage detail;              // the words of the check that found the problem, when there are more
  std::optional<FileStamp> stamp;  // of the book's file when the entry was planned
  std::size_t lostCharacters = 0;  // characters the save would write as "?"
  bool replacesExisting = false;   // the target is another file that exists now
};

// What a run would do, entry by entry, without writing anything, asking anything or creating
// folders. workspace and settings are those the run would start with; they are not changed.
std::vector<BatchPlanEntry> PreviewBatch(const Workspace& workspace, const SaveSettings& settings,
                                         const std::vector<FilePath>& entries, RunChoices choices = {});

// One entry of the preview, read with scratch (its prompt should answer nothing), whatever the
// run's choices: only ownProblem is set. A failure while reading it becomes SkipReason::Failed.
BatchPlanEntry PlanEntry(Workspace& scratch, const SaveSettings& settings, const FilePath& path);

// Decides planned entries in list order: an entry's own problem, else the run's choices (lost
// characters, an existing target), else a target an earlier entry of the run takes.
class PlanDecider {
 public:
  explicit PlanDecider(RunChoices choices) : m_choices(choices) {}
  std::optional<SkipReason> Decide(const BatchPlanEntry& entry);

 private:
  RunChoices m_choices;
  std::set<FilePath> m_targets;
};
// Sets every entry's problem as PlanDecider decides it.
void DecidePlan(std::vector<BatchPlanEntry>& plan, RunChoices choices);
// Why a run does not save an entry, with the words of the check that found it.
struct EntrySkip {
  SkipReason reason;
  UserMessage detail;
};
// Opens path into workspace as every kind of run does (the preview, the step and the parallel
// run) and tells why it would be skipped before its target is decided, if anything stands
// against it.
std::optional<EntrySkip> OpenRunEntry(Workspace& workspace, const FilePath& path, bool allowLostCharacters);

// What became of one entry's save.
struct EntrySave {
  FilePath written;  // the file written; empty when skipped
  std::optional<EntrySkip> skipped;
  bool replacedExisting = false;
};
// Saves the open book to target as a run does: no questions (a change on disk skips it; lost
// characters and another existing target as choices say), and a book that cannot be written
// whole or whose file vanished is skipped. Throws only when storing the book fails.
EntrySave SaveRunEntry(Workspace& workspace, SaveSettings& settings, const FilePath& target,
                       RunChoices choices);
// A scratch copy of what a run carries from book to book (the header's new author and choices,
// the code-page box), answering with prompt.
Workspace ScratchWorkspace(const Workspace& workspace, UserPrompt& prompt);

// The target a save of the open book would get, computed without prompts and without creating
// folders; empty when the save would write nothing.
FilePath PlannedTargetPath(const Workspace& workspace, const SaveSettings& settings);
// The file written for a target: the target itself, or its archive when zipping.
FilePath WrittenPath(const Workspace& workspace, const SaveSettings& settings, const FilePath& target);

struct BatchSkip {
  FilePath path;
  SkipReason reason;
  FilePath target;     // for a collision or an existing target: that target
  UserMessage detail;  // the words of the check that found the problem, when there are more
};

struct BatchFailure {
  FilePath path;
  UserMessage message;
};

// The end of a run: what was saved, what was skipped and why, the failure that stopped it.
struct BatchSummary {
  std::size_t total = 0;
  std::vector<std::pair<FilePath, FilePath>> saved;  // source path, file written
  std::vector<BatchSkip> skipped;
  std::vector<FilePath> replaced;  // files that existed before the run and were written over
  std::optional<BatchFailure> failure;
  bool stoppedByUser = false;
  std::size_t notProcessed = 0;  // entries after a failure or a stop

  bool Succeeded() const { return !failure; }
};
// The file the run wrote last (empty when none): where a failed sync at the end is reported.
FilePath LastWrittenPath(const BatchSummary& summary);
// The summary as plain lines of text, for the run window and the command line.
UserMessage SummaryText(const BatchSummary& summary);

// What became of one entry of a run.
struct BatchEntryResult {
  enum class Kind { Saved, Skipped, Failed } kind = Kind::Saved;
  FilePath target;     // the file written, or the colliding or existing target
  UserMessage note;    // "saved", the skip reason, or the failure's text
  UserMessage detail;  // the words of the check that skipped it, when there are more
  bool replacedExisting = false;
};

// The batch run: every entry opened and saved as "Save" does, one entry per Step, so a caller
// can show progress between books and stop after the current one. A missing file, a book
// without a target and a target an earlier entry of this run already wrote are skipped and
// listed, and so is a book not read whole or that cannot be written whole, changed on disk since
// it was opened, one that would lose characters as "?" unless the run allows it, and one whose
// target is another existing file when the run skips those; only a failure while storing a book
// ends the run.
// New files wait for the disk once, when the run ends (a failed sync is the run's failure); a
// file written over another is synced before it replaces it.
class BatchRun {
 public:
  BatchRun(Workspace& workspace, SaveSettings& settings, std::vector<FilePath> entries,
           RunChoices choices = {});
  ~BatchRun();
  BatchRun(const BatchRun&) = delete;
  BatchRun& operator=(const BatchRun&) = delete;

  bool Finished() const { return m_finished; }
  std::size_t Position() const { return m_next; }  // entries processed so far
  std::size_t Count() const { return m_entries.size(); }
  // The entry the next Step processes (empty when finished).
  FilePath NextPath() const;
  // Opens and saves the next entry.
  void Step();
  // Ends the run before the next entry.
  void Stop();
  void RunToEnd();
  const BatchSummary& Summary() const { return m_summary; }
  // The entry the last Step processed.
  const BatchEntryResult& LastResult() const { return m_last; }

 private:
  void SaveEntry(const FilePath& path);
  void Skip(const FilePath& path, SkipReason reason, FilePath target = {}, UserMessage detail = {});
  void Finish();

  Workspace& m_workspace;
  SaveSettings& m_settings;
  std::vector<FilePath> m_entries;
  RunChoices m_choices;
  std::size_t m_next = 0;
  bool m_finished = false;
  std::set<FilePath> m_written;
  DeferredSync m_sync;
  BatchSummary m_summary;
  BatchEntryResult m_last;
};

}  // namespace pellimore
