#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "benchmark_book.h"
#include "reading/description_reader.h"
#include "side_by_side.h"
#include "text/user_prompt.h"
#include "writing/save_pipeline.h"
#include "writing/schema_check.h"

namespace {

using namespace pellimore::bench;

// The schema check of a saved book (reading it back, parsing and validating), against the save
// that wrote it: range(2) 1 checks the header only, as the window does after every save, which
// holds it to a small part of the save's cost; 0 checks the whole book, as on demand.
void BM_SchemaCheckVersusSave(benchmark::State& state) {
  const bool headerOnly = state.range(2) == 1;
  const std::string kind = std::to_string(state.range(0)) + std::to_string(state.range(1));
  const std::string source = Scratch().WriteBook("check-" + kind + ".fb2", BookOf(state));
  const pellimore::FilePath target(Scratch().Path("checked-" + kind + ".fb2"));
  pellimore::SilentPrompt prompt;
  pellimore::Workspace workspace;
  workspace.platform = CyrillicPlatform();
  workspace.prompt = &prompt;
  pellimore::SaveSettings settings;
  pellimore::GetDescription(workspace, pellimore::FilePath(source));
  const pellimore::SchemaChecker checker(pellimore::FilePath(PELLIMORE_DATA_DIR) /
                                         pellimore::FilePath(pellimore::kSchemaFile));
  pellimore::SaveBookAs(workspace, settings, target);
  std::size_t problems = 0;
  SideBySide(
      state,
      [&] {
        problems = (headerOnly ? checker.CheckHeader(pellimore::SavedBookHeaderBytes(target))
                               : checker.Check(pellimore::SavedBookBytes(target)))
                       .problems.size();
      },
      [&] { pellimore::SaveBookAs(workspace, settings, target); });
  state.SetLabel(BookLabel(BookOf(state)) + (headerOnly ? " header" : " whole"));
  state.counters["problems"] = static_cast<double>(problems);
  std::filesystem::remove(source);
  std::filesystem::remove(target.Bytes());
}
BENCHMARK(BM_SchemaCheckVersusSave)
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Iterations(20)  // the header check is so quick that a timed minimum would take hundreds of saves
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
