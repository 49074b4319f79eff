#pragma once
// What the battle benchmarks share: a console reporter that keeps each run's time and counters,
// and a main that runs the benchmarks through it and then prints what compares the runs
// of one process (a battle against its baseline).
#include <benchmark/benchmark.h>

#include <functional>

#include "bench/bench_goals.h"

namespace tavoril::bench {

// Keeps each run's time and counters, by its full name.
using KeepingReporter = GoalReporter;

inline int RunBenchmarks(int argc, char** argv, const std::function<void(const KeepingReporter&)>& summary) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  summary(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace tavoril::bench
