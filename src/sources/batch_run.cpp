#include "sources/batch_run.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "reading/description_reader.h"
#include "reading/encoding.h"
#include "writing/output_naming.h"
#include "writing/save_pipeline.h"

namespace pellimore {

namespace {

bool IsFolder(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Two spellings of one path ("a//b", "a/./b") are one target.
std::string TargetKey(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}

}  // namespace

bool IsExistingFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

const char* SkipReasonText(SkipReason reason) {
  switch (reason) {
    case SkipReason::Missing:
      return "missing";
    case SkipReason::NotABook:
      return "not a book";
    case SkipReason::EmptyTarget:
      return "empty target";
    case SkipReason::Collision:
      return "collision";
    case SkipReason::NotReadWhole:
      return "not read whole";
    case SkipReason::SourceChanged:
      return "changed on disk";
    case SkipReason::LostCharacters:
      return "characters lost as ?";
  }
  return "";
}

std::string PlannedTargetPath(const Workspace& workspace, const SaveSettings& settings) {
  const HeaderRecord& header = workspace.header;
  const std::string& source = header.CurrentFileName;
  const std::string& saveFolder = settings.E_Dir_To_Save;
  if (source.empty() || saveFolder.empty()) return {};
  if (settings.mode == SaveMode::ReplaceSource) return source;
  if (!IsFolder(saveFolder)) return {};
  std::string target;
  if (settings.ChBSubfolders) {
    target = saveFolder + std::string(FolderPart(RelativeFolder(settings, source))) +
             MakeTargetName(workspace, settings);
  } else if (settings.nameTemplate == NameTemplate::NoRename) {
    target = saveFolder + std::string(FileNamePart(source));
  } else {
    target = saveFolder + MakeTargetName(workspace, settings);
  }
  // "Save to dir" never writes over the source, nor its archive under the archive's own name.
  return SourceOverwrittenBy(header, settings, target).empty() ? target : std::string();
}

std::string WrittenPath(const Workspace& workspace, const SaveSettings& settings, const std::string& target) {
  if (target.empty() || !settings.ChBZip) return target;
  return ZipArchivePath(workspace.header, settings, target);
}

Workspace ScratchWorkspace(const Workspace& workspace, UserPrompt& prompt) {
  Workspace scratch;
  scratch.platform = workspace.platform;
  scratch.header = workspace.header;
  scratch.codePage = workspace.codePage;
  scratch.prompt = &prompt;
  return scratch;
}

std::optional<SkipReason> SaveConcernOf(Workspace& workspace, bool allowLostCharacters) {
  const SaveConcerns concerns = FindSaveConcerns(workspace);
  if (!concerns.notReadWhole.empty()) return SkipReason::NotReadWhole;
  if (concerns.sourceChanged) return SkipReason::SourceChanged;
  if (concerns.lostCharacters > 0 && !allowLostCharacters) return SkipReason::LostCharacters;
  return std::nullopt;
}

BatchPlanEntry PlanEntry(Workspace& scratch, const SaveSettings& settings, const std::string& path,
                         bool allowLostCharacters) {
  BatchPlanEntry entry;
  entry.path = path;
  if (!IsExistingFile(path)) {
    entry.problem = SkipReason::Missing;
    return entry;
  }
  scratch.LogList.clear();
  GetDescription(scratch, path);
  if (scratch.header.CurrentFileName.empty()) {
    entry.problem = SkipReason::NotABook;
    return entry;
  }
  ChooseOutputEncoding(scratch);
  entry.problem = SaveConcernOf(scratch, allowLostCharacters);
  if (entry.problem) return entry;
  entry.saveTarget = PlannedTargetPath(scratch, settings);
  entry.target = WrittenPath(scratch, settings, entry.saveTarget);
  if (entry.target.empty()) entry.problem = SkipReason::EmptyTarget;
  return entry;
}

void MarkCollisions(std::vector<BatchPlanEntry>& plan) {
  std::set<std::string> targets;
  for (BatchPlanEntry& entry : plan) {
    if (!entry.problem && !targets.insert(TargetKey(entry.target)).second)
      entry.problem = SkipReason::Collision;
  }
}

std::vector<BatchPlanEntry> PreviewBatch(const Workspace& workspace, const SaveSettings& settings,
                                         const std::vector<std::string>& entries, bool allowLostCharacters) {
  SilentPrompt silent;
  Workspace scratch = ScratchWorkspace(workspace, silent);
  std::vector<BatchPlanEntry> plan;
  plan.reserve(entries.size());
  for (const std::string& path : entries)
    plan.push_back(PlanEntry(scratch, settings, path, allowLostCharacters));
  MarkCollisions(plan);
  return plan;
}

BatchRun::BatchRun(Workspace& workspace, SaveSettings& settings, std::vector<std::string> entries,
                   bool allowLostCharacters)
    : m_workspace(workspace),
      m_settings(settings),
      m_entries(std::move(entries)),
      m_allowLostCharacters(allowLostCharacters) {
  m_summary.total = m_entries.size();
  if (m_entries.empty()) m_finished = true;
}

std::string LastWrittenPath(const BatchSummary& summary) {
  return summary.saved.empty() ? std::string() : summary.saved.back().second;
}

BatchRun::~BatchRun() {
  try {
    m_sync.SyncNow();
  } catch (const std::runtime_error&) {
    // Left unfinished: nobody is told of the run's end any more.
  }
}

std::string BatchRun::NextPath() const { return m_finished ? std::string() : m_entries[m_next]; }

void BatchRun::Skip(const std::string& path, SkipReason reason, std::string target) {
  m_last = {BatchEntryResult::Kind::Skipped, target, SkipReasonText(reason)};
  m_summary.skipped.push_back({path, reason, std::move(target)});
}

void BatchRun::Finish() {
  m_finished = true;
  m_summary.notProcessed = m_entries.size() - m_next;
  try {
    m_sync.SyncNow();
  } catch (const std::runtime_error& failure) {
    if (!m_summary.failure) m_summary.failure = BatchFailure{LastWrittenPath(m_summary), failure.what()};
  }
}

void BatchRun::Stop() {
  if (m_finished) return;
  m_summary.stoppedByUser = true;
  Finish();
}

void BatchRun::Step() {
  if (m_finished) return;
  const std::string path = m_entries[m_next++];
  if (!IsExistingFile(path)) {
    Skip(path, SkipReason::Missing);
  } else {
    GetDescription(m_workspace, path);
    if (m_workspace.header.CurrentFileName.empty()) {
      Skip(path, SkipReason::NotABook);
    } else {
      ChooseOutputEncoding(m_workspace);
      if (const std::optional<SkipReason> concern = SaveConcernOf(m_workspace, m_allowLostCharacters)) {
        Skip(path, *concern);
        if (m_next == m_entries.size()) Finish();
        return;
      }
      try {
        const std::string target = MakeTargetPath(m_workspace, m_settings);
        const std::string written = WrittenPath(m_workspace, m_settings, target);
        if (target.empty()) {
          Skip(path, SkipReason::EmptyTarget);
        } else if (m_written.count(TargetKey(written)) != 0) {
          Skip(path, SkipReason::Collision, written);
        } else {
          const ConcernAnswers answers{ConcernAnswer::Skip,
                                       m_allowLostCharacters ? ConcernAnswer::Proceed : ConcernAnswer::Skip};
          const ScopedDeferredSync deferred(m_sync);
          const SaveResult result =
              SaveOpenBook(m_workspace, m_settings, SaveTarget::Chosen(target), answers);
          if (result.writtenPath.empty()) {
            Skip(path, SkipReason::EmptyTarget);  // the save chain declined: its reason is in panel 2
          } else {
            m_written.insert(TargetKey(written));
            m_summary.saved.emplace_back(path, result.writtenPath);
            m_last = {BatchEntryResult::Kind::Saved, result.writtenPath, "saved"};
          }
        }
      } catch (const std::exception& failure) {
        m_summary.failure = BatchFailure{path, failure.what()};
        m_last = {BatchEntryResult::Kind::Failed, {}, failure.what()};
        Finish();
        return;
      }
    }
  }
  if (m_next == m_entries.size()) Finish();
}

void BatchRun::RunToEnd() {
  while (!m_finished) Step();
}

std::string SummaryText(const BatchSummary& summary) {
  std::string text = "Books: " + std::to_string(summary.total) +
                     ", saved: " + std::to_string(summary.saved.size()) +
                     ", skipped: " + std::to_string(summary.skipped.size());
  if (summary.notProcessed != 0) text += ", not processed: " + std::to_string(summary.notProcessed);
  text += "\n";
  if (summary.failure) {
    text += "Stopped by a failure at " + summary.failure->path + ": " + summary.failure->message + "\n";
  } else if (summary.stoppedByUser) {
    text += "Stopped by the user.\n";
  }
  for (const auto& [source, written] : summary.saved) text += "saved: " + source + " -> " + written + "\n";
  for (const BatchSkip& skip : summary.skipped) {
    text += std::string("skipped (") + SkipReasonText(skip.reason) + "): " + skip.path;
    if (!skip.target.empty()) text += " -> " + skip.target;
    text += "\n";
  }
  return text;
}

}  // namespace pellimore
