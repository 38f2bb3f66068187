#include "sources/parallel_batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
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
  FilePath written;
  bool replacedExisting = false;
  std::optional<UserMessage> failure;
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

// Hands out turns in list order: entry i's target is decided only after every earlier entry's,
// so a collision is always the later entry's, as in the one-thread run.
class ListOrder {
 public:
  explicit ListOrder(RunChoices choices) : m_decider(choices) {}
  std::optional<SkipReason> Decide(std::size_t index, const BatchPlanEntry& entry) {
    std::unique_lock lock(m_mutex);
    m_turn.wait(lock, [&] { return m_next == index; });
    const std::optional<SkipReason> verdict = m_decider.Decide(entry);
    ++m_next;
    m_turn.notify_all();
    return verdict;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_turn;
  std::size_t m_next = 0;
  PlanDecider m_decider;
};

// Saves the entry opened in workspace to its planned target.
EntryOutcome SaveEntry(Workspace& workspace, SaveSettings settings, const BatchPlanEntry& entry,
                       RunChoices choices, DeferredSync& sync) {
  const ScopedDeferredSync deferred(sync);
  EntryOutcome outcome;
  outcome.processed = true;
  const FilePath folder = FolderPart(entry.saveTarget);
  if (!folder.Empty() && !EnsureFolder(folder)) {
    throw MessageError("Dir " + PathMessage(folder) + " not found");
  }
  const EntrySave saved = SaveRunEntry(workspace, settings, entry.saveTarget, choices);
  outcome.skipped = saved.skipped;
  outcome.written = saved.written;
  outcome.replacedExisting = saved.replacedExisting;
  return outcome;
}

}  // namespace

BatchSummary RunBatchInParallel(const Workspace& workspace, const SaveSettings& settings,
                                const std::vector<FilePath>& entries, unsigned jobs,
                                const BatchProgress& progress, RunChoices choices) {
  jobs = std::max(jobs, 1u);
  std::vector<BatchPlanEntry> plan(entries.size());
  std::vector<EntryOutcome> outcomes(entries.size());
  ListOrder order(choices);
  DeferredSync sync;
  std::atomic<bool> stop{false};
  std::mutex progressMutex;
  std::size_t started = 0;
  // Each book is opened once: its target is planned from the open book, decided in list order,
  // and the same open book is saved. Every entry taken is decided, even one that failed, so
  // that the entries after it get their turn.
  ForEachIndex(entries.size(), jobs, stop, [&](std::size_t i) {
    EntryOutcome& outcome = outcomes[i];
    outcome.processed = true;
    SilentPrompt silent;
    Workspace scratch = ScratchWorkspace(workspace, silent);
    try {
      if (progress) {
        const std::lock_guard lock(progressMutex);
        progress(started++, entries.size(), entries[i]);
      }
      plan[i] = PlanEntry(scratch, settings, entries[i]);
    } catch (const std::exception& failure) {
      plan[i].ownProblem = SkipReason::Failed;
      plan[i].detail = MessageOf(failure);
    }
    plan[i].problem = order.Decide(i, plan[i]);
    try {
      if (plan[i].problem == SkipReason::Failed) {
        outcome.failure = plan[i].detail;
      } else if (plan[i].problem) {
        outcome.skipped = EntrySkip{*plan[i].problem, plan[i].detail};
      } else {
        outcome = SaveEntry(scratch, settings, plan[i], choices, sync);
      }
    } catch (const std::exception& failure) {
      outcome.failure = MessageOf(failure);
    }
    if (outcome.failure) stop = true;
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
      const FilePath target = namesTarget ? plan[i].target : FilePath();
      summary.skipped.push_back({entries[i], reason, target, outcome.skipped->detail});
    } else {
      summary.saved.emplace_back(entries[i], outcome.written);
      if (outcome.replacedExisting) summary.replaced.push_back(outcome.written);
    }
  }
  try {
    sync.SyncNow();
  } catch (const std::runtime_error& failure) {
    if (!summary.failure) summary.failure = BatchFailure{LastWrittenPath(summary), MessageOf(failure)};
  }
  return summary;
}

}  // namespace pellimore
