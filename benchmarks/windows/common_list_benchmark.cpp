// Filling the "Common list" with a scan's result, against the walk that found it, measured in
// the same run on a tree of 100,000 files in 5,000 folders generated in a temporary folder. As in
// the program, the walk runs on a worker thread and the window is on screen when its result arrives.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QListView>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "sources/library_walk.h"
#include "windows/source_list_model.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The calling thread's processor time: the window's own work, apart from waiting for the processor.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Tree {
  fs::path root = fs::temp_directory_path() / ("pellimore-bench-list-" + std::to_string(::getpid()));
  Tree() {
    for (int folder = 0; folder < 5000; ++folder) {
      const fs::path dir =
          root / ("shelf" + std::to_string(folder / 100)) / ("box" + std::to_string(folder % 100));
      fs::create_directories(dir);
      for (int i = 0; i < 20; ++i) std::ofstream(dir / ("book" + std::to_string(i) + ".fb2"));
    }
  }
  ~Tree() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

void BM_FillCommonListVersusWalk(benchmark::State& state) {
  static const Tree tree;
  pellimore::SourceList common;
  QListView view;
  auto* model = new pellimore::SourceListModel(common, &view);
  pellimore::AttachSourceList(&view, model);
  view.resize(330, 500);
  view.show();
  QApplication::processEvents();
  double walkSeconds = 0;
  double fillSeconds = 0;
  double fillThreadSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    std::vector<pellimore::FilePath> found;
    std::thread([&found] {
      found = pellimore::ScanLibrary(pellimore::FilePath(tree.root.string()), false);
    }).join();
    const auto middle = Clock::now();
    const double threadStart = ThreadSeconds();
    pellimore::ReplaceEntries(common, std::move(found));  // as a scan's result arrives
    model->ShowList(&view);
    QApplication::processEvents();
    const auto end = Clock::now();
    fillThreadSeconds += ThreadSeconds() - threadStart;
    walkSeconds += Seconds(start, middle);
    fillSeconds += Seconds(middle, end);
    state.SetIterationTime(Seconds(start, end));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(common.Count());
  state.counters["walk_ms"] = 1000 * walkSeconds / n;
  state.counters["fill_ms"] = 1000 * fillSeconds / n;
  state.counters["fill_cpu_ms"] = 1000 * fillThreadSeconds / n;
  state.counters["ratio"] = walkSeconds > 0 ? fillSeconds / walkSeconds : 0;
}
BENCHMARK(BM_FillCommonListVersusWalk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
