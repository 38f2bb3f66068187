/*
 * Runs the batch-list preview on a thread of its own. The constructor copies the settings and a
 * scratch workspace, whose prompt is the member silent prompt, into Run on the new thread. Run
 * plans each entry through the planner and hands finished groups to the deliver callback. The
 * destructor sets the stop flag and then joins, so it waits for the entry being planned.
 */
#include "sources/background_preview.h"

#include <chrono>
#include <exception>

namespace pellimore {

namespace {

BatchPlanEntry FailedEntry(const FilePath& path, UserMessage detail) {
  BatchPlanEntry entry;
  entry.path = path;
  entry.ownProblem = SkipReason::Failed;
  entry.detail = std::move(detail);
  return entry;
}

}  // namespace

BackgroundPreview::BackgroundPreview(const Workspace& workspace, const SaveSettings& settings,
                                     std::vector<FilePath> entries, Deliver deliver, Planner planner)
    : m_entries(std::move(entries)), m_deliver(std::move(deliver)), m_planner(std::move(planner)) {
  // Every member, m_silent included, is constructed before this body runs, so the scratch
  // workspace's prompt points at a live object when the thread starts.
  m_thread = std::thread(&BackgroundPreview::Run, this, ScratchWorkspace(workspace, m_silent), settings);
}

BackgroundPreview::~BackgroundPreview() {
  Stop();
  m_thread.join();
}

void BackgroundPreview::Run(Workspace scratch, SaveSettings settings) {
  using Clock = std::chrono::steady_clock;
  const auto interval = std::chrono::milliseconds(kDeliveryIntervalMs);
  std::vector<BatchPlanEntry> group;
  std::size_t first = 0;
  Clock::time_point lastDelivery = Clock::now();
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (m_stop.load()) return;
    try {
      group.push_back(m_planner(scratch, settings, m_entries[i]));
    } catch (const std::exception& failure) {
      group.push_back(FailedEntry(m_entries[i], MessageOf(failure)));
    } catch (...) {
      group.push_back(FailedEntry(m_entries[i], "unknown failure"));
    }
    const bool last = i + 1 == m_entries.size();
    // A group goes out only after the last entry or once kDeliveryIntervalMs have passed since the
    // previous delivery. With 40 ms and entries taking 15 ms each, the first group holds three
    // entries (15, 30, 45 ms).
    if (!last && Clock::now() - lastDelivery < interval) continue;
    if (m_stop.load()) return;
    m_deliver(first, std::move(group), last);
    group = {};
    first = i + 1;
    lastDelivery = Clock::now();
  }
  // An empty list never enters the loop, so one finished call with no entries tells the receiver
  // it is done.
  if (m_entries.empty() && !m_stop.load()) m_deliver(0, {}, true);
}

}  // namespace pellimore
