#include "sources/parallel_batch.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "reading/book_loading.h"
#include "reading/description_reader.h"
#include "reading/encoding.h"
#include "writing/output_naming.h"
#include "writing/save_pipeline.h"

namespace pellimore {

namespace {

struct EntryOutcome {
  bool processed = false;
  std::optional<EntrySkip> skipped;
  std::string written;
  bool replacedExisting = false;
  std::optional<std::string> failure;
};

// Runs work(i) for every index on `jobs` threads until stop is set.
void ForEachIndex(std::size_t count, unsigned jobs, const std::atomic<bool>& stop,
                  const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  const auto worker = [&] {
    for (std::size_t i = next++; i < count && !stop; i = next++) work(i);
  };
  std::vector<std::thread> threads;
  for (unsigned j = 1; j < jobs; ++j) threads.emplace_back(worker);
  worker();
  for (std::thread& thread : threads) thread.join();
}

// The entry opened again and saved to the target its plan decided. It is decided as the other
// runs decide it: a book that changed or vanished since it was planned is skipped.
EntryOutcome SaveEntry(const Workspace& base, SaveSettings settings, const BatchPlanEntry& entry,
                       RunChoices choices, DeferredSync& sync) {
  const ScopedDeferredSync deferred(sync);
  EntryOutcome outcome;
  outcome.processed = true;
  SilentPrompt silent;
  Workspace workspace = ScratchWorkspace(base, silent);
  try {
    // Its target was decided from the book as it was then.
    const std::optional<FileStamp> now = StampOf(entry.path);
    if (now && now != entry.stamp) {
      outcome.skipped = EntrySkip{SkipReason::SourceChanged, "changed since the run was planned"};
      return outcome;
    }
    outcome.skipped = OpenRunEntry(workspace, entry.path, choices.allowLostCharacters);
    if (outcome.skipped) return outcome;
    const std::string_view folder = FolderPart(entry.saveTarget);
    if (!folder.empty() && !EnsureFolder(std::string(folder))) {
      throw std::runtime_error("Dir " + std::string(folder) + " not found");
    }
    const EntrySave saved = SaveRunEntry(workspace, settings, entry.saveTarget, choices);
    outcome.skipped = saved.skipped;
    outcome.written = saved.written;
    outcome.replacedExisting = saved.replacedExisting;
  } catch (const std::exception& failure) {
    outcome.failure = failure.what();
  }
  return outcome;
}

}  // namespace

BatchSummary RunBatchInParallel(const Workspace& workspace, const SaveSettings& settings,
                                const std::vector<std::string>& entries, unsigned jobs,
                                const BatchProgress& progress, RunChoices choices) {
  jobs = std::max(jobs, 1u);
  const std::atomic<bool> never{false};
  std::vector<BatchPlanEntry> plan(entries.size());
  ForEachIndex(entries.size(), jobs, never, [&](std::size_t i) {
    SilentPrompt silent;
    Workspace scratch = ScratchWorkspace(workspace, silent);
    plan[i] = PlanEntry(scratch, settings, entries[i]);
  });
  DecidePlan(plan, choices);

  std::vector<EntryOutcome> outcomes(entries.size());
  DeferredSync sync;
  std::atomic<bool> stop{false};
  std::mutex progressMutex;
  std::size_t started = 0;
  ForEachIndex(entries.size(), jobs, stop, [&](std::size_t i) {
    try {
      if (progress) {
        const std::lock_guard lock(progressMutex);
        progress(started++, entries.size(), entries[i]);
      }
      if (plan[i].problem == SkipReason::Failed) throw std::runtime_error(plan[i].detail);
      if (plan[i].problem) {
        outcomes[i].processed = true;
        outcomes[i].skipped = EntrySkip{*plan[i].problem, plan[i].detail};
        return;
      }
      outcomes[i] = SaveEntry(workspace, settings, plan[i], choices, sync);
    } catch (const std::exception& failure) {
      outcomes[i].processed = true;
      outcomes[i].failure = failure.what();
    }
    if (outcomes[i].failure) stop = true;
  });

  BatchSummary summary;
  summary.total = entries.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const EntryOutcome& outcome = outcomes[i];
    if (!outcome.processed) {
      ++summary.notProcessed;
    } else if (outcome.failure) {
      if (!summary.failure) summary.failure = BatchFailure{entries[i], *outcome.failure};
    } else if (outcome.skipped) {
      const SkipReason reason = outcome.skipped->reason;
      const bool namesTarget = reason == SkipReason::Collision || reason == SkipReason::TargetExists;
      const std::string target = namesTarget ? plan[i].target : std::string();
      summary.skipped.push_back({entries[i], reason, target, outcome.skipped->detail});
    } else {
      summary.saved.emplace_back(entries[i], outcome.written);
      if (outcome.replacedExisting) summary.replaced.push_back(outcome.written);
    }
  }
  try {
    sync.SyncNow();
  } catch (const std::runtime_error& failure) {
    if (!summary.failure) summary.failure = BatchFailure{LastWrittenPath(summary), failure.what()};
  }
  return summary;
}

}  // namespace pellimore
