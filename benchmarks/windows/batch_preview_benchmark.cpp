// The batch run window's preview of 10,000 small books in 100 folders: how long the event loop
// waits at most while the preview fills the table (a 1 ms timer records every gap between its
// turns), and the whole preview against the dry run of the same list (the targets planned on one
// thread, as `pellimore-batch --dry-run` plans them), measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "../small_book.h"
#include "sources/batch_run.h"
#include "text/codepage.h"
#include "windows/batch_run_window.h"
#include "windows/modal_dialogs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Builds the book tree: 100 shelf folders of 100 small books under a folder named with the process
// id, plus an empty "library" folder as the save target; entries lists every book in creation
// order.
struct Library {
  fs::path root = fs::temp_directory_path() / ("pellimore-bench-preview-" + std::to_string(::getpid()));
  std::vector<pellimore::FilePath> entries;
  Library() {
    for (int shelf = 0; shelf < 100; ++shelf) {
      const fs::path dir = root / "source" / ("shelf" + std::to_string(shelf));
      fs::create_directories(dir);
      for (int i = 0; i < 100; ++i) {
        const fs::path path = dir / ("book" + std::to_string(i) + ".fb2");
        // Each book gets its own number from 0 to 9,999; shelf 3, book 7 gets 307.
        std::ofstream(path, std::ios::binary) << pellimore::bench::SmallBook(shelf * 100 + i);
        entries.emplace_back(path.string());
      }
    }
    fs::create_directories(root / "library");
  }
  ~Library() {
    std::error_code ignored;
    // Errors are ignored so that removing the tree at process exit never throws.
    fs::remove_all(root, ignored);
  }
};

void BM_PreviewWindowVersusDryRun(benchmark::State& state) {
  // Static, so the tree is written on the first call only and all three iterations use it.
  static const Library library;
  pellimore::SilentPrompt prompt;
  pellimore::Workspace workspace;
  workspace.platform.codePage = pellimore::CodePage(1251);
  workspace.prompt = &prompt;
  pellimore::SaveSettings settings;
  settings.mode = pellimore::SaveMode::SaveToDir;
  // The save folder is given with a final "/".
  settings.E_Dir_To_Save = pellimore::FilePath((library.root / "library").string() + "/");
  settings.nameTemplate = pellimore::NameTemplate::Transliterated;
  pellimore::ModalDialogs dialogs(nullptr);
  double previewSeconds = 0;
  double dryRunSeconds = 0;
  // Not reset between iterations, so the counter reports the longest gap seen in any of the three
  // runs.
  qint64 longestWaitMs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      // The window and its timer live in this block, so both are destroyed before middle is taken
      // and their teardown counts as preview time.
      pellimore::BatchRunWindow window(workspace, settings, library.entries, dialogs, nullptr);
      window.show();
      QTimer beat;
      // A precise 1 ms timer keeps the beat fine, so a gap far above 1 ms means the event loop was
      // held up for about that long.
      beat.setTimerType(Qt::PreciseTimer);
      beat.setInterval(1);
      QElapsedTimer sinceBeat;
      sinceBeat.start();
      // Each beat records the time since the previous one and restarts the clock; the first gap is
      // measured from sinceBeat.start().
      QObject::connect(&beat, &QTimer::timeout,
                       [&] { longestWaitMs = std::max(longestWaitMs, sinceBeat.restart()); });
      beat.start();
      window.ShowPreview();
      while (window.previewing()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const auto middle = Clock::now();
    // The dry run uses the same workspace, settings and list, and runs after the window is gone,
    // so the two do not overlap.
    const std::vector<pellimore::BatchPlanEntry> plan =
        pellimore::PreviewBatch(workspace, settings, library.entries);
    benchmark::DoNotOptimize(plan.data());
    const auto end = Clock::now();
    previewSeconds += std::chrono::duration<double>(middle - start).count();
    dryRunSeconds += std::chrono::duration<double>(end - middle).count();
    // Only the preview's time is the iteration time; the dry run shows up only in the counters.
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["books"] = static_cast<double>(library.entries.size());
  state.counters["preview_ms"] = 1000 * previewSeconds / n;
  state.counters["dry_run_ms"] = 1000 * dryRunSeconds / n;
  // A 900 ms preview against a 300 ms dry run gives a ratio of 3.
  state.counters["ratio"] = dryRunSeconds > 0 ? previewSeconds / dryRunSeconds : 0;
  state.counters["longest_wait_ms"] = static_cast<double>(longestWaitMs);
}
BENCHMARK(BM_PreviewWindowVersusDryRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
