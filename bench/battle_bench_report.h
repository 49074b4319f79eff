#pragma once
// What the battle benchmarks share: a console reporter that keeps each run's mean time and
// counters, and a main that runs the benchmarks through it and then prints what compares the runs
// of one process (a battle against its baseline).
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavoril::bench {

class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      Kept& kept = kept_[r.benchmark_name()];
      kept.time = r.GetAdjustedRealTime();
      for (const auto& [name, counter] : r.counters) kept.counters[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // By the benchmark's full name, as "maze/5/real_time".
  std::optional<double> Time(const std::string& run) const {
    auto it = kept_.find(run);
    return it == kept_.end() ? std::nullopt : std::optional(it->second.time);
  }
  std::optional<double> Counter(const std::string& run, const std::string& counter) const {
    auto it = kept_.find(run);
    if (it == kept_.end()) return std::nullopt;
    auto c = it->second.counters.find(counter);
    return c == it->second.counters.end() ? std::nullopt : std::optional(c->second);
  }

 private:
  struct Kept {
    double time = 0;
    std::map<std::string, double> counters;
  };
  std::map<std::string, Kept> kept_;
};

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
