#include <benchmark/benchmark.h>

#include <string>

#include "benchmark_book.h"
#include "markup/html_parser.h"
#include "side_by_side.h"
#include "text/byte_scan.h"
#include "yardsticks.h"

namespace {

using namespace pellimore::bench;

// The whole book tokenized into the item list, against one memchr pass over the same buffer.
void BM_TokenizeVersusMemchr(benchmark::State& state) {
  pellimore::THTMLParser parser;
  parser.Content() = MakeBook(BookOf(state));
  SideBySide(
      state, [&] { parser.Parse(); }, [&] { benchmark::DoNotOptimize(CountMarkupStarts(parser.Content())); });
  state.SetLabel(BookLabel(BookOf(state)));
  state.counters["items"] = static_cast<double>(parser.Count());
}
BENCHMARK(BM_TokenizeVersusMemchr)
    ->Args({0, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The tokenizer's pass alone: every item handed on, none kept.
void BM_TokenizeWalkVersusMemchr(benchmark::State& state) {
  pellimore::THTMLParser parser;
  parser.Content() = MakeBook(BookOf(state));
  std::size_t items = 0;
  SideBySide(
      state,
      [&] {
        items = 0;
        parser.Walk([&](const pellimore::THTMLItem&) { return ++items != 0; });
      },
      [&] { benchmark::DoNotOptimize(CountMarkupStarts(parser.Content())); });
  state.SetLabel(BookLabel(BookOf(state)));
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_TokenizeWalkVersusMemchr)
    ->Args({0, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The walk that saving uses: stretches of text runs and bare tags handed on whole.
void BM_StretchWalkVersusMemchr(benchmark::State& state) {
  pellimore::THTMLParser parser;
  parser.Content() = MakeBook(BookOf(state));
  std::size_t events = 0;
  const pellimore::HTMLItemVisitor visit = [&](const pellimore::THTMLItem&) { return ++events != 0; };
  const pellimore::HTMLStretchVisitor stretch = [&](std::string_view) { ++events; };
  SideBySide(
      state,
      [&] {
        events = 0;
        parser.Walk(visit, stretch);
      },
      [&] { benchmark::DoNotOptimize(CountMarkupStarts(parser.Content())); });
  state.SetLabel(BookLabel(BookOf(state)));
  state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_StretchWalkVersusMemchr)
    ->Args({0, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The check for line breaks that are not CR LF pairs, which saving runs over the whole body.
void BM_CrLfCheckVersusMemchr(benchmark::State& state) {
  const std::string book = MakeBook(BookOf(state));
  SideBySide(
      state, [&] { benchmark::DoNotOptimize(pellimore::FirstLoneLineBreakOrNul(book)); },
      [&] { benchmark::DoNotOptimize(CountMarkupStarts(book)); });
  state.SetLabel(BookLabel(BookOf(state)));
}
BENCHMARK(BM_CrLfCheckVersusMemchr)->Args({0, 0})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
