// The library walk against find, and the batch run against a plain recursive copy, each on a
// tree generated in a temporary folder when the benchmark starts and removed at its end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "benchmark_book.h"
#include "reading/workspace.h"
#include "small_book.h"
#include "sources/batch_run.h"
#include "sources/library_walk.h"
#include "sources/parallel_batch.h"
#include "text/charset.h"
#include "text/codepage.h"
#include "text/user_prompt.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// A folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : m_path(fs::temp_directory_path() / ("pellimore-bench-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(m_path);
    fs::create_directories(m_path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

// 100,000 empty files in 5,000 folders (50 shelves of 100 folders): 16 books, 2 archives and
// 2 pictures in each folder.
const fs::path& LibraryTree() {
  static const ScratchFolder folder("tree");
  static const bool made = [] {
    for (int shelf = 0; shelf < 50; ++shelf) {
      for (int box = 0; box < 100; ++box) {
        const fs::path dir =
            folder.Path() / ("shelf" + std::to_string(shelf)) / ("box" + std::to_string(box));
        fs::create_directories(dir);
        for (int i = 0; i < 20; ++i) {
          const char* extension = i < 16 ? ".fb2" : i < 18 ? ".zip" : ".jpg";
          std::ofstream(dir / ("book" + std::to_string(i) + extension));
        }
      }
    }
    return true;
  }();
  (void)made;
  return folder.Path();
}

std::vector<std::string> FindBooks(const fs::path& root) {
  const std::string command = "find '" + root.string() + "' -type f \\( -name '*.fb2' -o -name '*.zip' \\)";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<std::string> found;
  char line[4096];
  while (pipe && std::fgets(line, sizeof line, pipe.get())) found.emplace_back(line);
  return found;
}

void BM_WalkVersusFind(benchmark::State& state) {
  const fs::path& root = LibraryTree();
  double walkSeconds = 0;
  double findSeconds = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    found = pellimore::ScanLibrary(pellimore::FilePath(root.string()), true).size();
    const auto middle = Clock::now();
    benchmark::DoNotOptimize(FindBooks(root));
    const auto end = Clock::now();
    walkSeconds += Seconds(start, middle);
    findSeconds += Seconds(middle, end);
    state.SetIterationTime(Seconds(start, end));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["books"] = static_cast<double>(found);
  state.counters["walk_ms"] = 1000 * walkSeconds / n;
  state.counters["find_ms"] = 1000 * findSeconds / n;
  state.counters["ratio"] = findSeconds > 0 ? walkSeconds / findSeconds : 0;
}
BENCHMARK(BM_WalkVersusFind)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 10,000 small books in 100 folders, and their batch list.
struct BookTree {
  ScratchFolder folder{"books"};
  std::vector<pellimore::FilePath> entries;
  BookTree() {
    for (int shelf = 0; shelf < 100; ++shelf) {
      const fs::path dir = folder.Path() / "source" / ("shelf" + std::to_string(shelf));
      fs::create_directories(dir);
      for (int i = 0; i < 100; ++i) {
        const fs::path path = dir / ("book" + std::to_string(i) + ".fb2");
        std::ofstream(path, std::ios::binary) << pellimore::bench::SmallBook(shelf * 100 + i);
        entries.emplace_back(path.string());
      }
    }
  }
  fs::path Source() const { return folder.Path() / "source"; }
  // An empty library folder for one pass, with a final "/".
  std::string FreshTarget(const std::string& name) const {
    const fs::path target = folder.Path() / name;
    fs::remove_all(target);
    fs::create_directories(target);
    return target.string() + "/";
  }
};

const BookTree& Books() {
  static const BookTree tree;
  return tree;
}

pellimore::SaveSettings LibrarySettings(const std::string& folder) {
  pellimore::SaveSettings settings;
  settings.mode = pellimore::SaveMode::SaveToDir;
  settings.E_Dir_To_Save = pellimore::FilePath(folder);
  settings.nameTemplate = pellimore::NameTemplate::Transliterated;
  return settings;
}

// Syncs the file system that holds path.
void SyncFileSystemOf(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::syncfs(fd);
  ::close(fd);
}

// Re-heading and renaming 10,000 books into a library folder (mirrored sub-folders), against
// copying the same tree. The run ends with the books on disk (one sync at its end), the copy
// leaves them to the system's write-back; "ratio_synced" compares with the copy followed by a
// sync of its file system, which ends where the run ends.
void BM_BatchVersusCopy(benchmark::State& state) {
  const BookTree& books = Books();
  double runSeconds = 0;
  double copySeconds = 0;
  double copySyncSeconds = 0;
  std::size_t saved = 0;
  for (auto _ : state) {
    pellimore::SilentPrompt prompt;
    pellimore::Workspace workspace;
    workspace.platform = pellimore::bench::CyrillicPlatform();
    workspace.prompt = &prompt;
    pellimore::SaveSettings settings = LibrarySettings(books.FreshTarget("library"));
    const std::string copyTarget = books.FreshTarget("copy");
    ::sync();  // the run's final sync waits for its own books only, not for the generated tree
    const auto start = Clock::now();
    pellimore::BatchRun run(workspace, settings, books.entries);
    run.RunToEnd();
    const auto middle = Clock::now();
    fs::copy(books.Source(), copyTarget, fs::copy_options::recursive);
    const auto copied = Clock::now();
    SyncFileSystemOf(copyTarget);
    const auto end = Clock::now();
    saved = run.Summary().saved.size();
    runSeconds += Seconds(start, middle);
    copySeconds += Seconds(middle, copied);
    copySyncSeconds += Seconds(middle, end);
    state.SetIterationTime(Seconds(start, end));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["saved"] = static_cast<double>(saved);
  state.counters["run_ms"] = 1000 * runSeconds / n;
  state.counters["copy_ms"] = 1000 * copySeconds / n;
  state.counters["copy_sync_ms"] = 1000 * copySyncSeconds / n;
  state.counters["ratio"] = copySeconds > 0 ? runSeconds / copySeconds : 0;
  state.counters["ratio_synced"] = copySyncSeconds > 0 ? runSeconds / copySyncSeconds : 0;
}
BENCHMARK(BM_BatchVersusCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The same run as pellimore-batch does it with --jobs 2 and --jobs 1.
void BM_BatchTwoJobsVersusOne(benchmark::State& state) {
  const BookTree& books = Books();
  pellimore::SilentPrompt prompt;
  pellimore::Workspace workspace;
  workspace.platform = pellimore::bench::CyrillicPlatform();
  workspace.prompt = &prompt;
  double oneSeconds = 0;
  double twoSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    pellimore::RunBatchInParallel(workspace, LibrarySettings(books.FreshTarget("one")), books.entries, 1);
    const auto middle = Clock::now();
    pellimore::RunBatchInParallel(workspace, LibrarySettings(books.FreshTarget("two")), books.entries, 2);
    const auto end = Clock::now();
    oneSeconds += Seconds(start, middle);
    twoSeconds += Seconds(middle, end);
    state.SetIterationTime(Seconds(start, end));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["jobs1_ms"] = 1000 * oneSeconds / n;
  state.counters["jobs2_ms"] = 1000 * twoSeconds / n;
  state.counters["ratio"] = oneSeconds > 0 ? twoSeconds / oneSeconds : 0;
}
BENCHMARK(BM_BatchTwoJobsVersusOne)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
