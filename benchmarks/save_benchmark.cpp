#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "benchmark_book.h"
#include "reading/description_reader.h"
#include "side_by_side.h"
#include "text/user_prompt.h"
#include "writing/save_pipeline.h"
#include "yardsticks.h"

namespace {

using namespace pellimore::bench;

struct OpenBook {
  pellimore::SilentPrompt prompt;
  pellimore::Workspace workspace;
  pellimore::SaveSettings settings;
  explicit OpenBook(const std::string& path) {
    workspace.platform = CyrillicPlatform();
    workspace.prompt = &prompt;
    pellimore::GetDescription(workspace, pellimore::FilePath(path));
  }
  void SaveAs(const std::string& target) {
    pellimore::SaveBookAs(workspace, settings, pellimore::FilePath(target));
  }
};

// Peak memory of one save beyond what the process held before it, per byte of the source.
double PeakMemoryOfSave(OpenBook& book, const std::string& target, const std::string& source) {
  ResetPeakMemory();
  book.SaveAs(target);
  return static_cast<double>(PeakMemory()) / static_cast<double>(std::filesystem::file_size(source));
}

// "Save" over the source itself, against header_save over a copy of the same book: a new
// description and the source's bytes from "<body" on, written through a temporary file, fsync
// and rename.
void BM_SaveOverItselfVersusHeaderSave(benchmark::State& state) {
  const std::string kind = std::to_string(state.range(0)) + std::to_string(state.range(1));
  const std::string source = Scratch().WriteBook("save-" + kind + ".fb2", BookOf(state));
  const std::string yardstickSource = Scratch().WriteBook("header-save-" + kind + ".fb2", BookOf(state));
  OpenBook book(source);
  const double peak = PeakMemoryOfSave(book, source, source);
  SideBySide(
      state, [&] { book.SaveAs(source); }, [&] { HeaderSave(yardstickSource, yardstickSource, false); });
  state.SetLabel(BookLabel(BookOf(state)));
  state.counters["peak_heap_per_file_byte"] = peak;
  std::filesystem::remove(source);
  std::filesystem::remove(yardstickSource);
}
BENCHMARK(BM_SaveOverItselfVersusHeaderSave)
    ->Args({0, 0})
    ->Args({1, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A windows-1251 book saved as UTF-8, against header_save --utf8 (iconv over header and body).
void BM_SaveAsUtf8VersusIconv(benchmark::State& state) {
  const std::string source = Scratch().WriteBook("save-utf8.fb2", BookOf(state));
  const std::string target = Scratch().Path("saved-utf8.fb2");
  const std::string yardstickTarget = Scratch().Path("header-save-utf8.fb2");
  OpenBook book(source);
  book.workspace.codePage.output = pellimore::OutputEncoding::Utf8;
  const double peak = PeakMemoryOfSave(book, target, source);
  SideBySide(
      state, [&] { book.SaveAs(target); }, [&] { HeaderSave(source, yardstickTarget, true); });
  state.SetLabel(BookLabel(BookOf(state)) + " to utf-8");
  state.counters["peak_heap_per_file_byte"] = peak;
  std::filesystem::remove(source);
  std::filesystem::remove(target);
  std::filesystem::remove(yardstickTarget);
}
BENCHMARK(BM_SaveAsUtf8VersusIconv)
    ->Args({0, 0})
    ->Args({0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
