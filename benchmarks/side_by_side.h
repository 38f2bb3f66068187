#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>

namespace pellimore::bench {

inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Times the subject and its yardstick alternately in every iteration, so both meet the same
// machine state; the benchmark's time is the subject's wall-clock time. The counters give both
// times in milliseconds and their ratio, by the wall clock and by the CPU time of the process
// (user and system; on a busy machine the steadier of the two, though it leaves out waiting for
// the disk).
template <typename Subject, typename Yardstick>
void SideBySide(benchmark::State& state, Subject subject, Yardstick yardstick) {
  using Clock = std::chrono::steady_clock;
  double subjectSeconds = 0;
  double yardstickSeconds = 0;
  double subjectCpu = 0;
  double yardstickCpu = 0;
  for (auto _ : state) {
    const double cpuStart = ProcessCpuSeconds();
    const auto start = Clock::now();
    subject();
    const auto middle = Clock::now();
    const double cpuMiddle = ProcessCpuSeconds();
    yardstick();
    const auto end = Clock::now();
    const double cpuEnd = ProcessCpuSeconds();
    const double subjectTime = std::chrono::duration<double>(middle - start).count();
    subjectSeconds += subjectTime;
    yardstickSeconds += std::chrono::duration<double>(end - middle).count();
    subjectCpu += cpuMiddle - cpuStart;
    yardstickCpu += cpuEnd - cpuMiddle;
    state.SetIterationTime(subjectTime);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms"] = 1000 * subjectSeconds / n;
  state.counters["yardstick_ms"] = 1000 * yardstickSeconds / n;
  state.counters["ratio"] = yardstickSeconds > 0 ? subjectSeconds / yardstickSeconds : 0;
  state.counters["cpu_ratio"] = yardstickCpu > 0 ? subjectCpu / yardstickCpu : 0;
}

}  // namespace pellimore::bench
