// Starting the main window in a folder of 10,000 books, against starting it in an empty folder,
// in the same run: the "Files" page lists its folder off the window's thread once it is shown.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QThreadPool>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "settings/app_files.h"
#include "text/platform.h"
#include "windows/main_window.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Folders {
  fs::path root = fs::temp_directory_path() / ("pellimore-bench-start-" + std::to_string(::getpid()));
  Folders() {
    fs::create_directories(root / "empty");
    fs::create_directories(root / "books");
    for (int i = 0; i < 10000; ++i) std::ofstream(root / "books" / ("book" + std::to_string(i) + ".fb2"));
  }
  // The program's own folders: the project's data, settings in a scratch folder.
  pellimore::AppFolders app{pellimore::FilePath((root / "bin").string()),
                            pellimore::FilePath(PELLIMORE_DATA_DIR),
                            pellimore::FilePath((root / "config").string())};
  ~Folders() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

pellimore::Platform CyrillicPlatform() {
  pellimore::Platform platform;
  platform.codePage = pellimore::CodePage(1251);
  return platform;
}

// Creates, shows and closes the window in folder; returns the seconds until it was shown and
// its first events were handled.
double StartIn(const fs::path& folder, const pellimore::AppFolders& app) {
  QDir::setCurrent(QString::fromStdString(folder.string()));
  const auto start = Clock::now();
  auto window = std::make_unique<pellimore::TForm1>(CyrillicPlatform(), app);
  window->show();
  QApplication::processEvents();
  const auto end = Clock::now();
  window.reset();
  QApplication::processEvents();
  QThreadPool::globalInstance()->waitForDone();  // the listing never overlaps the next start
  return std::chrono::duration<double>(end - start).count();
}

void BM_StartUpInBigFolderVersusEmpty(benchmark::State& state) {
  static const Folders folders;
  const QString previous = QDir::currentPath();
  double emptySeconds = 0;
  double booksSeconds = 0;
  for (auto _ : state) {
    const double empty = StartIn(folders.root / "empty", folders.app);
    const double books = StartIn(folders.root / "books", folders.app);
    emptySeconds += empty;
    booksSeconds += books;
    state.SetIterationTime(empty + books);
  }
  QDir::setCurrent(previous);
  const double n = static_cast<double>(state.iterations());
  state.counters["empty_ms"] = 1000 * emptySeconds / n;
  state.counters["books_ms"] = 1000 * booksSeconds / n;
  state.counters["ratio"] = emptySeconds > 0 ? booksSeconds / emptySeconds : 0;
}
BENCHMARK(BM_StartUpInBigFolderVersusEmpty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
