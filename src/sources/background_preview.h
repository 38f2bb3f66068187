#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "reading/workspace.h"
#include "sources/batch_run.h"
#include "writing/save_settings.h"

namespace pellimore {

// The preview of a batch list, planned on a thread of its own with its own copy of the workspace
// and the save settings, so that whoever shows it is never kept waiting. Entries are planned in
// list order, whatever the run's choices (see PlanEntry), and handed over in groups: at least
// one entry each, and no more often than every kDeliveryInterval while more follow.
class BackgroundPreview {
 public:
  // first: the list index of entries[0]; finished: no more deliveries follow. Called on the
  // preview's thread; it must not call back into the preview.
  using Deliver = std::function<void(std::size_t first, std::vector<BatchPlanEntry> entries, bool finished)>;
  // Plans one entry; a tests' seam (PlanEntry by default). What it throws becomes the entry's
  // failure (SkipReason::Failed), and the preview goes on.
  using Planner = std::function<BatchPlanEntry(Workspace&, const SaveSettings&, const FilePath&)>;
  static constexpr int kDeliveryIntervalMs = 40;

  BackgroundPreview(const Workspace& workspace, const SaveSettings& settings, std::vector<FilePath> entries,
                    Deliver deliver, Planner planner = PlanEntry);
  // Stops the preview and waits for the entry being planned.
  ~BackgroundPreview();
  BackgroundPreview(const BackgroundPreview&) = delete;
  BackgroundPreview& operator=(const BackgroundPreview&) = delete;

  // Asks the preview to end after the entry being planned; nothing more is delivered, not even
  // a finished call. Returns at once.
  void Stop() { m_stop.store(true); }

 private:
  void Run(Workspace scratch, SaveSettings settings);

  std::vector<FilePath> m_entries;
  Deliver m_deliver;
  Planner m_planner;
  SilentPrompt m_silent;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace pellimore
