#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace pellimore::bench {

// Times the subject and its yardstick alternately in every iteration, so both meet the same
// machine state; the benchmark's time is the subject's, and the counters give both times in
// milliseconds and their ratio.
template <typename Subject, typename Yardstick>
void SideBySide(benchmark::State& state, Subject subject, Yardstick yardstick) {
  using Clock = std::chrono::steady_clock;
  double subjectSeconds = 0;
  double yardstickSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    subject();
    const auto middle = Clock::now();
    yardstick();
    const auto end = Clock::now();
    const double subjectTime = std::chrono::duration<double>(middle - start).count();
    subjectSeconds += subjectTime;
    yardstickSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(subjectTime);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms"] = 1000 * subjectSeconds / n;
  state.counters["yardstick_ms"] = 1000 * yardstickSeconds / n;
  state.counters["ratio"] = yardstickSeconds > 0 ? subjectSeconds / yardstickSeconds : 0;
}

}  // namespace pellimore::bench
