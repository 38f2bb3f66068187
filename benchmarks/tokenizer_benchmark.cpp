#include <benchmark/benchmark.h>

#include <string>

#include "benchmark_book.h"
#include "markup/html_parser.h"
#include "side_by_side.h"
#include "yardsticks.h"

namespace {

using namespace pellimore::bench;

BookOptions Book(const benchmark::State& state) {
  BookOptions options;
  options.utf8 = state.range(0) != 0;
  options.lf = state.range(1) != 0;
  return options;
}

// The whole book tokenized into the item list, against one memchr pass over the same buffer.
void BM_TokenizeVersusMemchr(benchmark::State& state) {
  pellimore::THTMLParser parser;
  parser.Content() = MakeBook(Book(state));
  SideBySide(
      state, [&] { parser.Parse(); }, [&] { benchmark::DoNotOptimize(CountMarkupStarts(parser.Content())); });
  state.SetLabel(BookLabel(Book(state)));
  state.counters["items"] = static_cast<double>(parser.Count());
}
BENCHMARK(BM_TokenizeVersusMemchr)->Args({0, 0})->Args({1, 1})->UseManualTime()->Unit(benchmark::kMillisecond);

// The tokenizer's pass alone: every item handed on, none kept.
void BM_TokenizeWalkVersusMemchr(benchmark::State& state) {
  pellimore::THTMLParser parser;
  parser.Content() = MakeBook(Book(state));
  std::size_t items = 0;
  SideBySide(
      state,
      [&] {
        items = 0;
        parser.Walk([&](const pellimore::THTMLItem&) { return ++items != 0; });
      },
      [&] { benchmark::DoNotOptimize(CountMarkupStarts(parser.Content())); });
  state.SetLabel(BookLabel(Book(state)));
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_TokenizeWalkVersusMemchr)->Args({0, 0})->Args({1, 1})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
