/*
 * Plans and runs the saving of a batch list, one book at a time. PlanEntry opens each path in a
 * scratch workspace to predict its target, lost characters and own problem. DecidePlan then
 * applies the run's choices and marks later entries that aim at a target already taken. BatchRun
 * does the real work on the caller's workspace: Step takes the next path, and SaveEntry opens it
 * and saves it under a silent prompt. Each outcome lands in the summary that SummaryText renders,
 * and Finish syncs once at the end, on Stop, or on the first exception.
 */
#include "sources/batch_run.h"

#include <stdexcept>

#include "reading/book_loading.h"
#include "reading/description_reader.h"
#include "reading/encoding.h"
#include "reading/load_failure.h"
#include "text/file_system.h"
#include "writing/output_naming.h"
#include "writing/save_pipeline.h"

namespace pellimore {

namespace {

// None and NoTarget have no skip of their own and count as an empty target.
SkipReason SkipOfNotSaved(NotSavedReason reason) {
  switch (reason) {
    case NotSavedReason::SourceChanged:
      return SkipReason::SourceChanged;
    case NotSavedReason::LostCharacters:
      return SkipReason::LostCharacters;
    case NotSavedReason::TargetExists:
      return SkipReason::TargetExists;
    case NotSavedReason::None:
    case NotSavedReason::NoTarget:
      break;
  }
  return SkipReason::EmptyTarget;
}

SkipReason SkipOfLoadFailure(LoadFailure failure) {
  switch (failure) {
    case LoadFailure::Missing:
      return SkipReason::Missing;
    case LoadFailure::NotAFile:
      return SkipReason::NotAFile;
    case LoadFailure::NoPermission:
      return SkipReason::NoPermission;
    case LoadFailure::DamagedArchive:
      return SkipReason::DamagedArchive;
    case LoadFailure::TooLarge:
      return SkipReason::TooLarge;
    case LoadFailure::NotABook:
      return SkipReason::NotABook;
    case LoadFailure::ReadError:
      break;
  }
  return SkipReason::ReadError;
}

// A refusal because the source was unreadable is narrowed by checking the path again, so a file
// gone meanwhile reports Missing; when that check finds nothing, it is a read error.
SkipReason SkipOfRefusal(AbandonReason reason, const FilePath& source) {
  switch (reason) {
    case AbandonReason::NotReadWhole:
      return SkipReason::NotReadWhole;
    case AbandonReason::MarkupNotWhole:
      return SkipReason::NotWhole;
    case AbandonReason::SourceUnreadable:
      break;
  }
  return SkipOfLoadFailure(PathLoadFailure(source).value_or(LoadFailure::ReadError));
}

// Puts a silent prompt in place of the workspace's while one lives: a run lists what it skips
// instead of showing it.
class ScopedSilence {
 public:
  // The previous prompt is restored in the destructor, so the workspace gets its own prompt back
  // even when the save throws.
  explicit ScopedSilence(Workspace& workspace) : m_workspace(workspace), m_previous(workspace.prompt) {
    workspace.prompt = &m_silent;
  }
  ~ScopedSilence() { m_workspace.prompt = m_previous; }
  ScopedSilence(const ScopedSilence&) = delete;
  ScopedSilence& operator=(const ScopedSilence&) = delete;

 private:
  Workspace& m_workspace;
  UserPrompt* m_previous;
  SilentPrompt m_silent;
};

// Two spellings of one path ("a//b", "a/./b") are one target.
FilePath TargetKey(const FilePath& path) { return NormalPath(path); }

}  // namespace

const char* SkipReasonText(SkipReason reason) {
  switch (reason) {
    case SkipReason::Missing:
      return "missing";
    case SkipReason::NotAFile:
      return "not a file";
    case SkipReason::NoPermission:
      return "no permission";
    case SkipReason::DamagedArchive:
      return "damaged archive";
    case SkipReason::TooLarge:
      return "too large";
    case SkipReason::ReadError:
      return "read error";
    case SkipReason::NotABook:
      return "not a book";
    case SkipReason::EmptyTarget:
      return "empty target";
    case SkipReason::Collision:
      return "collision";
    case SkipReason::NotReadWhole:
      return "not read whole";
    case SkipReason::NotWhole:
      return "cannot be written whole";
    case SkipReason::SourceChanged:
      return "changed on disk";
    case SkipReason::LostCharacters:
      return "characters lost as ?";
    case SkipReason::TargetExists:
      return "target exists";
    case SkipReason::Failed:
      return "failed";
  }
  return "";
}

UserMessage SkipReasonMessage(SkipReason reason) { return UserMessage::FromUtf8(SkipReasonText(reason)); }

// Predicts the save target without writing anything. It is empty when no source is open, when
// there is no save folder, or when "Save to dir" names something that is not a folder.
// ReplaceSource targets the source itself. ChBSubfolders takes precedence over the template: the
// mirrored folder always gets a generated name, even under NoRename.
FilePath PlannedTargetPath(const Workspace& workspace, const SaveSettings& settings) {
  const HeaderRecord& header = workspace.header;
  const FilePath& source = header.CurrentFileName;
  const FilePath saveFolder = SaveFolderPrefix(settings);
  if (source.Empty() || saveFolder.Empty()) return {};
  if (settings.mode == SaveMode::ReplaceSource) return source;
  if (!IsFolder(saveFolder)) return {};
  FilePath target;
  if (settings.ChBSubfolders) {
    // A source that would lead out of the save folder gets no target.
    const std::optional<FilePath> folder = MirroredFolder(settings, source);
    if (!folder) return {};
    target = *folder + MakeTargetName(workspace, settings);
  } else if (settings.nameTemplate == NameTemplate::NoRename) {
    target = saveFolder + FileNamePart(source);
  } else {
    target = saveFolder + MakeTargetName(workspace, settings);
  }
  // "Save to dir" never writes over the source, nor its archive under the archive's own name.
  return SourceOverwrittenBy(header, settings, target).Empty() ? target : FilePath();
}

// With ChBZip the file written is the archive, so the target maps to its zip path; an empty target
// stays empty.
FilePath WrittenPath(const Workspace& workspace, const SaveSettings& settings, const FilePath& target) {
  if (target.Empty() || !settings.ChBZip) return target;
  return ZipArchivePath(workspace.header, settings, target);
}

// Only the platform, header, code page and prompt are copied; everything else starts at its
// default, so planning works on a separate workspace.
Workspace ScratchWorkspace(const Workspace& workspace, UserPrompt& prompt) {
  Workspace scratch;
  scratch.platform = workspace.platform;
  scratch.header = workspace.header;
  scratch.codePage = workspace.codePage;
  scratch.prompt = &prompt;
  return scratch;
}

// The checks run in order and the first problem wins: the path itself, then loading the
// description, then the save concerns. A load that leaves CurrentFileName empty reports the
// workspace's open failure (NotABook when there is none), with status panel 2 as detail.
std::optional<EntrySkip> OpenRunEntry(Workspace& workspace, const FilePath& path, bool allowLostCharacters) {
  if (const std::optional<LoadFailure> failure = PathLoadFailure(path))
    return EntrySkip{SkipOfLoadFailure(*failure), {}};
  GetDescription(workspace, path);
  if (workspace.header.CurrentFileName.Empty()) {
    return EntrySkip{SkipOfLoadFailure(workspace.openFailure.value_or(LoadFailure::NotABook)),
                     workspace.statusPanels[2]};
  }
  ChooseOutputEncoding(workspace);
  const SaveConcerns concerns = FindSaveConcerns(workspace);
  if (!concerns.notReadWhole.Empty()) return EntrySkip{SkipReason::NotReadWhole, concerns.notReadWhole};
  if (concerns.sourceChanged) return EntrySkip{SkipReason::SourceChanged, {}};
  if (concerns.lostCharacters > 0 && !allowLostCharacters) return EntrySkip{SkipReason::LostCharacters, {}};
  return std::nullopt;
}

EntrySave SaveRunEntry(Workspace& workspace, SaveSettings& settings, const FilePath& target,
                       RunChoices choices) {
  const ScopedSilence silence(workspace);
  // The first answer is always Skip. The second proceeds only when lost characters are allowed,
  // and the third only when existing targets are not to be skipped.
  const ConcernAnswers answers{ConcernAnswer::Skip,
                               choices.allowLostCharacters ? ConcernAnswer::Proceed : ConcernAnswer::Skip,
                               choices.skipExisting ? ConcernAnswer::Skip : ConcernAnswer::Proceed};
  EntrySave entry;
  try {
    const SaveResult result = SaveOpenBook(workspace, settings, SaveTarget::Chosen(target), answers);
    // An empty written path means SaveOpenBook declined without throwing; its reason becomes the
    // skip.
    if (result.writtenPath.Empty()) {
      entry.skipped = EntrySkip{SkipOfNotSaved(result.notSavedReason), {}};
    } else {
      entry.written = result.writtenPath;
      entry.replacedExisting = result.replacedExisting;
    }
  } catch (const SaveAbandoned& refusal) {
    entry.skipped =
        EntrySkip{SkipOfRefusal(refusal.Reason(), SourceFile(workspace.header)), refusal.Detail()};
  }
  return entry;
}

namespace {

void PlanOpenedEntry(BatchPlanEntry& entry, Workspace& scratch, const SaveSettings& settings) {
  // Passing true lets an entry with lost characters be planned fully; DecidePlan later turns the
  // count into a skip according to the run's choices.
  if (const std::optional<EntrySkip> skip = OpenRunEntry(scratch, entry.path, true)) {
    entry.ownProblem = skip->reason;
    entry.detail = skip->detail;
    return;
  }
  const HeaderRecord& header = scratch.header;
  entry.lostCharacters =
      LostCharactersOnSave(scratch.source, header.SourceIsUtf8, scratch.codePage.SavesAsUtf8());
  entry.stamp = scratch.source.stamp;
  entry.saveTarget = PlannedTargetPath(scratch, settings);
  entry.target = WrittenPath(scratch, settings, entry.saveTarget);
  if (entry.target.Empty()) {
    entry.ownProblem = SkipReason::EmptyTarget;
  } else {
    entry.replacesExisting = ReplacesAnotherFile(entry.target, SourceFile(header));
  }
}

}  // namespace

BatchPlanEntry PlanEntry(Workspace& scratch, const SaveSettings& settings, const FilePath& path) {
  BatchPlanEntry entry;
  entry.path = path;
  // LogList is emptied before each entry, so the scratch workspace carries no log lines from
  // earlier entries.
  scratch.LogList.clear();
  try {
    PlanOpenedEntry(entry, scratch, settings);
  } catch (const std::exception& failure) {
    // The entry is reset so no half-filled fields of the failed plan remain; only the path and the
    // failure are kept.
    entry = BatchPlanEntry{};
    entry.path = path;
    entry.ownProblem = SkipReason::Failed;
    entry.detail = MessageOf(failure);
  }
  return entry;
}

// The order decides which reason is reported: an own problem, then lost characters, then an
// existing target, then a collision. Only an entry passing the first three claims its normalised
// target, so a skipped entry never blocks a later one. Entries aiming at "a//b.fb2" and then
// "a/b.fb2" give the second Collision.
std::optional<SkipReason> PlanDecider::Decide(const BatchPlanEntry& entry) {
  if (entry.ownProblem) return entry.ownProblem;
  if (entry.lostCharacters > 0 && !m_choices.allowLostCharacters) return SkipReason::LostCharacters;
  if (entry.replacesExisting && m_choices.skipExisting) return SkipReason::TargetExists;
  if (!m_targets.insert(TargetKey(entry.target)).second) return SkipReason::Collision;
  return std::nullopt;
}

void DecidePlan(std::vector<BatchPlanEntry>& plan, RunChoices choices) {
  PlanDecider decider(choices);
  for (BatchPlanEntry& entry : plan) entry.problem = decider.Decide(entry);
}

// Plans every entry in order in one scratch workspace, then decides the whole plan at once with
// the given choices.
std::vector<BatchPlanEntry> PreviewBatch(const Workspace& workspace, const SaveSettings& settings,
                                         const std::vector<FilePath>& entries, RunChoices choices) {
  SilentPrompt silent;
  Workspace scratch = ScratchWorkspace(workspace, silent);
  std::vector<BatchPlanEntry> plan;
  plan.reserve(entries.size());
  for (const FilePath& path : entries) plan.push_back(PlanEntry(scratch, settings, path));
  DecidePlan(plan, choices);
  return plan;
}

BatchRun::BatchRun(Workspace& workspace, SaveSettings& settings, std::vector<FilePath> entries,
                   RunChoices choices)
    : m_workspace(workspace), m_settings(settings), m_entries(std::move(entries)), m_choices(choices) {
  m_summary.total = m_entries.size();
  // An empty list is finished from the start without calling Finish, so Step and RunToEnd do
  // nothing and no sync runs there.
  if (m_entries.empty()) m_finished = true;
}

FilePath LastWrittenPath(const BatchSummary& summary) {
  return summary.saved.empty() ? FilePath() : summary.saved.back().second;
}

// Syncs whatever the run wrote, even when Finish never ran; a runtime_error is swallowed so the
// destructor does not throw.
BatchRun::~BatchRun() {
  try {
    m_sync.SyncNow();
  } catch (const std::runtime_error&) {
    // Left unfinished: nobody is told of the run's end any more.
  }
}

// An empty path means nothing follows.
FilePath BatchRun::NextPath() const { return m_finished ? FilePath() : m_entries[m_next]; }

void BatchRun::Skip(const FilePath& path, SkipReason reason, FilePath target, UserMessage detail) {
  m_last = {BatchEntryResult::Kind::Skipped, target, SkipReasonMessage(reason), detail, false};
  m_summary.skipped.push_back({path, reason, std::move(target), std::move(detail)});
}

void BatchRun::Finish() {
  m_finished = true;
  // Entries from m_next on were never processed: stopping after 3 of 10 gives 7, while the natural
  // end gives 0.
  m_summary.notProcessed = m_entries.size() - m_next;
  try {
    m_sync.SyncNow();
  } catch (const std::runtime_error& failure) {
    // A sync failure is recorded only when no earlier failure was. It is put on the last written
    // file, or on an empty path when nothing was saved.
    if (!m_summary.failure) m_summary.failure = BatchFailure{LastWrittenPath(m_summary), MessageOf(failure)};
  }
}

void BatchRun::Stop() {
  if (m_finished) return;
  m_summary.stoppedByUser = true;
  Finish();
}

void BatchRun::Step() {
  if (m_finished) return;
  // m_next advances before the save, so an entry that throws counts as processed and not in
  // notProcessed.
  const FilePath path = m_entries[m_next++];
  try {
    SaveEntry(path);
  } catch (const std::exception& failure) {
    // Any exception ends the whole run, unlike a skip, which only moves on to the next entry.
    m_summary.failure = BatchFailure{path, MessageOf(failure)};
    m_last = {BatchEntryResult::Kind::Failed, {}, MessageOf(failure), {}, false};
    Finish();
    return;
  }
  if (m_next == m_entries.size()) Finish();
}

void BatchRun::SaveEntry(const FilePath& path) {
  if (const std::optional<EntrySkip> skip = OpenRunEntry(m_workspace, path, m_choices.allowLostCharacters)) {
    Skip(path, skip->reason, {}, skip->detail);
    return;
  }
  // The real run names its target with MakeTargetPath. Collisions are checked against the
  // normalised paths of files this run actually wrote (the archive when zipping).
  const FilePath target = MakeTargetPath(m_workspace, m_settings);
  const FilePath written = WrittenPath(m_workspace, m_settings, target);
  if (target.Empty()) {
    Skip(path, SkipReason::EmptyTarget);
  } else if (m_written.count(TargetKey(written)) != 0) {
    Skip(path, SkipReason::Collision, written);
  } else {
    const ScopedDeferredSync deferred(m_sync);
    const EntrySave saved = SaveRunEntry(m_workspace, m_settings, target, m_choices);
    if (saved.skipped) {
      const bool exists = saved.skipped->reason == SkipReason::TargetExists;
      // Only a TargetExists skip names the written path, so the summary shows which file was in
      // the way.
      Skip(path, saved.skipped->reason, exists ? written : FilePath(), saved.skipped->detail);
    } else {
      // The target is claimed only after a successful save, so a skipped entry leaves it free for
      // later entries.
      m_written.insert(TargetKey(written));
      m_summary.saved.emplace_back(path, saved.written);
      if (saved.replacedExisting) m_summary.replaced.push_back(saved.written);
      m_last = {BatchEntryResult::Kind::Saved, saved.written, "saved", {}, saved.replacedExisting};
    }
  }
}

void BatchRun::RunToEnd() {
  while (!m_finished) Step();
}

// Counts come first, then why the run stopped (a failure outranks the user's stop), then one line
// per saved, skipped and replaced file, in that order. With 5 books, 3 saved, 1 skipped and Stop
// after the fourth: "Books: 5, saved: 3, skipped: 1, not processed: 1".
UserMessage SummaryText(const BatchSummary& summary) {
  UserMessage text = "Books: " + NumberMessage(summary.total) +
                     ", saved: " + NumberMessage(summary.saved.size()) +
                     ", skipped: " + NumberMessage(summary.skipped.size());
  if (summary.notProcessed != 0) text += ", not processed: " + NumberMessage(summary.notProcessed);
  text += "\n";
  if (summary.failure) {
    text += "Stopped by a failure at " + PathMessage(summary.failure->path) + ": " +
            summary.failure->message + "\n";
  } else if (summary.stoppedByUser) {
    text += "Stopped by the user.\n";
  }
  for (const auto& [source, written] : summary.saved)
    text += "saved: " + PathMessage(source) + " -> " + PathMessage(written) + "\n";
  for (const BatchSkip& skip : summary.skipped) {
    text += "skipped (" + SkipReasonMessage(skip.reason) + "): " + PathMessage(skip.path);
    if (!skip.target.Empty()) text += " -> " + PathMessage(skip.target);
    if (!skip.detail.Empty()) text += " (" + skip.detail + ")";
    text += "\n";
  }
  for (const FilePath& file : summary.replaced) text += "replaced: " + PathMessage(file) + "\n";
  return text;
}

}  // namespace pellimore
