// A generated library of 100,000 small books (the batch benchmark's 30 KB books, 1,000 folders of
// 100; PELLIMORE_LIBRARY_BOOKS sets another number) and the programs run on it as a user runs
// them, each as a whole process against a yardstick process in the same run: the scan against
// `find -type f`, the dry run against reading the first 64 KiB of every book (`head -c 65536`
// through xargs), the batch run against `cp -r` of the tree, `--jobs 2` against `--jobs 1`; and a
// save of the 20 MB book over itself against the header_save yardstick. The counters give the
// time per book, the processor time and the peak memory (maximum resident set) of the program. The library is
// generated when the first of these benchmarks starts (about 3 GB) and removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchmark_book.h"
#include "small_book.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct ProcessRun {
  double seconds = 0;
  double cpuSeconds = 0;  // user and system
  double peakMb = 0;
};

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Runs argv with its output thrown away; its wall time and maximum resident set. A run that fails
// shows the end of its standard error.
ProcessRun RunProcess(const std::vector<std::string>& argv) {
  const std::string errors = pellimore::bench::Scratch().Path("stderr.txt");
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ProcessRun run;
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", args[0]);
  } else {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "failed: %s\n", args[0]);
      std::system(("tail -n 3 '" + errors + "' >&2").c_str());
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

std::vector<std::string> Shell(const std::string& command) { return {"/bin/sh", "-c", command}; }

struct Library {
  std::string root = pellimore::bench::Scratch().Path("library");
  std::string source = root + "/source";
  std::string list = root + "/list.txt";
  std::string settings = root + "/empty.ini";  // the machine's own settings never count
  std::size_t books = 0;

  Library() {
    const char* asked = std::getenv("PELLIMORE_LIBRARY_BOOKS");
    books = asked ? std::strtoul(asked, nullptr, 10) : 100000;
    fs::create_directories(root);
    std::ofstream listFile(list, std::ios::binary);
    for (std::size_t i = 0; i < books; ++i) {
      const fs::path folder = fs::path(source) / ("shelf" + std::to_string(i / 100));
      if (i % 100 == 0) fs::create_directories(folder);
      const fs::path path = folder / ("book" + std::to_string(i % 100) + ".fb2");
      std::ofstream(path, std::ios::binary) << pellimore::bench::SmallBook(static_cast<int>(i));
      listFile << path.string() << "\r\n";
    }
    std::ofstream(settings, std::ios::binary);
  }
  // An empty folder for one run, with a final "/".
  std::string FreshFolder(const std::string& name) const {
    const fs::path folder = fs::path(root) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string() + "/";
  }
  std::vector<std::string> Batch(const std::string& target, std::vector<std::string> options) const {
    std::vector<std::string> argv = {PELLIMORE_BATCH, "--settings", settings,     "--codepage", "1251",
                                     "--save-dir",    target,       "--template", "translit"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(list);
    return argv;
  }
};

const Library& TheLibrary() {
  static const Library library;
  return library;
}

// The program and its yardstick, alternately; the benchmark's time is the program's.
template <typename Program, typename Yardstick>
void ProgramAgainstYardstick(benchmark::State& state, std::size_t books, Program program,
                             Yardstick yardstick) {
  double programSeconds = 0;
  double yardstickSeconds = 0;
  double programCpu = 0;
  double yardstickCpu = 0;
  double peakMb = 0;
  for (auto _ : state) {
    const ProcessRun ran = program();
    const ProcessRun measure = yardstick();
    programSeconds += ran.seconds;
    yardstickSeconds += measure.seconds;
    programCpu += ran.cpuSeconds;
    yardstickCpu += measure.cpuSeconds;
    peakMb = std::max(peakMb, ran.peakMb);
    state.SetIterationTime(ran.seconds);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["books"] = static_cast<double>(books);
  state.counters["ms"] = 1000 * programSeconds / n;
  state.counters["yardstick_ms"] = 1000 * yardstickSeconds / n;
  state.counters["ratio"] = yardstickSeconds > 0 ? programSeconds / yardstickSeconds : 0;
  // By the processor time of the processes: steadier on a shared machine, and below the wall
  // time by what a program waits for (the disk).
  state.counters["cpu_ms"] = 1000 * programCpu / n;
  state.counters["cpu_ratio"] = yardstickCpu > 0 ? programCpu / yardstickCpu : 0;
  state.counters["us_per_book"] = books > 0 ? 1e6 * programSeconds / n / static_cast<double>(books) : 0;
  state.counters["peak_MB"] = peakMb;
}

void BM_LibraryScanVersusFind(benchmark::State& state) {
  const Library& library = TheLibrary();
  ProgramAgainstYardstick(
      state, library.books,
      [&] {
        return RunProcess({PELLIMORE_INSPECT, "scan", library.source});
      },
      [&] {
        return RunProcess({"find", library.source, "-type", "f"});
      });
}
BENCHMARK(BM_LibraryScanVersusFind)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LibraryDryRunVersusHeadRead(benchmark::State& state) {
  const Library& library = TheLibrary();
  const std::string target = library.FreshFolder("dry");
  ProgramAgainstYardstick(
      state, library.books, [&] { return RunProcess(library.Batch(target, {"--dry-run"})); },
      [&] {
        return RunProcess(Shell("tr -d '\\r' < '" + library.list + "' | xargs -d '\\n' head -q -c 65536"));
      });
}
BENCHMARK(BM_LibraryDryRunVersusHeadRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LibraryBatchVersusCopy(benchmark::State& state) {
  const Library& library = TheLibrary();
  ProgramAgainstYardstick(
      state, library.books, [&] { return RunProcess(library.Batch(library.FreshFolder("run"), {})); },
      [&] {
        return RunProcess({"cp", "-r", library.source, library.FreshFolder("copy")});
      });
}
BENCHMARK(BM_LibraryBatchVersusCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LibraryBatchTwoJobsVersusOne(benchmark::State& state) {
  const Library& library = TheLibrary();
  ProgramAgainstYardstick(
      state, library.books,
      [&] {
        return RunProcess(library.Batch(library.FreshFolder("two"), {"--jobs", "2"}));
      },
      [&] {
        return RunProcess(library.Batch(library.FreshFolder("one"), {"--jobs", "1"}));
      });
}
BENCHMARK(BM_LibraryBatchTwoJobsVersusOne)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// `pellimore-inspect save` of the 20 MB book over itself against header_save writing the same
// book over itself, as processes.
void BM_SaveProcessVersusHeaderSave(benchmark::State& state) {
  const pellimore::bench::BookOptions options;
  const std::string book = pellimore::bench::Scratch().WriteBook("save-process.fb2", options);
  const std::string yardstickBook = pellimore::bench::Scratch().WriteBook("header-save-process.fb2", options);
  const std::string stateFile = pellimore::bench::Scratch().Path("save-process.json");
  // "Save over the source"; the save folder is asked for even then.
  std::ofstream(stateFile) << R"({"RadioButton3": true, "E_Dir_To_Save": ")" +
                                  fs::path(book).parent_path().string() + R"(/"})";
  ProgramAgainstYardstick(
      state, 1,
      [&] {
        return RunProcess({PELLIMORE_INSPECT, "save", book, stateFile});
      },
      [&] {
        return RunProcess({PELLIMORE_HEADER_SAVE, yardstickBook, yardstickBook});
      });
}
BENCHMARK(BM_SaveProcessVersusHeaderSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
