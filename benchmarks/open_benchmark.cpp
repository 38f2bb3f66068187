/*
 * Times opening a generated book into a workspace against reading the whole file and scanning it
 * once with memchr. It does this for every encoding and line-end pair at 20 MB, plus one small
 * book. One untimed open between ResetPeakMemory and PeakMemory gives the peak heap, which is
 * reported per byte of the file.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "benchmark_book.h"
#include "reading/description_reader.h"
#include "side_by_side.h"
#include "text/user_prompt.h"
#include "yardsticks.h"

namespace {

using namespace pellimore::bench;

// Opening a book (reading its header into the fields), against reading the file whole and one
// memchr pass over it.
// range(2): the book's size in kilobytes.
void BM_OpenVersusReadAndScan(benchmark::State& state) {
  BookOptions options = BookOf(state);
  options.size = static_cast<std::size_t>(state.range(2)) * 1024;
  // Only books of 16 MB or more carry the six pictures, so the 20 KB book holds just the header
  // and paragraphs.
  options.pictures = options.size >= 16 * 1024 * 1024 ? 6 : 0;
  // The name holds only the encoding and line-end digits, so the 20 MB and 20 KB windows-1251 CR
  // LF books share one file name, each written and removed within its own run.
  const std::string path = Scratch().WriteBook(
      "open-" + std::to_string(state.range(0)) + std::to_string(state.range(1)) + ".fb2", options);
  pellimore::SilentPrompt prompt;
  pellimore::Workspace workspace;
  workspace.platform = CyrillicPlatform();
  workspace.prompt = &prompt;

  const pellimore::FilePath book(path);
  ResetPeakMemory();
  pellimore::GetDescription(workspace, book);
  const double peak = static_cast<double>(PeakMemory());
  const double fileSize = static_cast<double>(std::filesystem::file_size(path));

  SideBySide(
      state, [&] { pellimore::GetDescription(workspace, book); },
      [&] { benchmark::DoNotOptimize(ReadAndScan(path)); });
  state.SetLabel(BookLabel(options));
  state.counters["peak_heap_per_file_byte"] = peak / fileSize;
  std::filesystem::remove(path);
}
BENCHMARK(BM_OpenVersusReadAndScan)
    ->Args({0, 0, 20 * 1024})
    ->Args({0, 1, 20 * 1024})
    ->Args({1, 0, 20 * 1024})
    ->Args({1, 1, 20 * 1024})
    ->Args({0, 0, 20})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
