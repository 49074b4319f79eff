#pragma once
// The goals of a benchmark program, as ratios between the runs of one process: each run stands for
// its time per iteration, the median over its repetitions (three unless the command line asks for
// other). Each goal prints as "goal NAME: RATIO (limit LIMIT) met" or "... missed", and the program
// exits 1 when one is missed or a run gave up with an error, so a script can fail on it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavoril::bench {

class GoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // A run that gave up (a battle that never reached its end) has no figure to judge.
      if (r.error_occurred) {
        failed_ = true;
        continue;
      }
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = NameOf(r);
      // With repetitions the median stands for the run; a single run stands for itself.
      if (!median && medians_.count(name)) continue;
      if (median) medians_.insert(name);
      if (r.iterations <= 0) continue;
      Kept& kept = kept_[name];
      kept.time = r.GetAdjustedRealTime();
      kept.nanos = kept.time * Scale(r.time_unit);
      for (const auto& [counter, value] : r.counters) kept.counters[counter] = value.value;
      // A run without repetitions answers to its full name too, as "maze/5/real_time".
      if (!median) kept_[r.benchmark_name()] = kept;
    }
  }
  // By the benchmark's name and arguments, as "BM_IdleFrame/5000" (or "maze/5/real_time").
  std::optional<double> Nanos(const std::string& run) const {
    auto it = kept_.find(run);
    return it == kept_.end() ? std::nullopt : std::optional(it->second.nanos);
  }
  // The same in the run's own time unit.
  std::optional<double> Time(const std::string& run) const {
    auto it = kept_.find(run);
    return it == kept_.end() ? std::nullopt : std::optional(it->second.time);
  }
  bool AnyFailed() const { return failed_; }
  std::optional<double> Counter(const std::string& run, const std::string& counter) const {
    auto it = kept_.find(run);
    if (it == kept_.end()) return std::nullopt;
    auto c = it->second.counters.find(counter);
    return c == it->second.counters.end() ? std::nullopt : std::optional(c->second);
  }

 private:
  static std::string NameOf(const Run& r) {
    const std::string& args = r.run_name.args;
    return args.empty() ? r.run_name.function_name : r.run_name.function_name + "/" + args;
  }
  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e9;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kMicrosecond:
        return 1e3;
      default:
        return 1;
    }
  }
  struct Kept {
    double time = 0;
    double nanos = 0;
    std::map<std::string, double> counters;
  };
  std::map<std::string, Kept> kept_;
  std::set<std::string> medians_;
  bool failed_ = false;
};

// Judges goals and remembers whether one was missed.
class GoalJudge {
 public:
  // A ratio that must stay at or below its limit; none (a run filtered out) is left unjudged.
  void AtMost(const char* name, std::optional<double> ratio, double limit) { Judge(name, ratio, limit, true); }
  void AtLeast(const char* name, std::optional<double> ratio, double limit) { Judge(name, ratio, limit, false); }
  bool Missed() const { return missed_; }

 private:
  void Judge(const char* name, std::optional<double> ratio, double limit, bool atMost) {
    if (!ratio) {
      std::printf("goal %s: not run\n", name);
      return;
    }
    bool met = atMost ? *ratio <= limit : *ratio >= limit;
    std::printf("goal %s: %.3f (limit %s%.3f) %s\n", name, *ratio, atMost ? "<= " : ">= ", limit,
                met ? "met" : "missed");
    missed_ = missed_ || !met;
  }
  bool missed_ = false;
};

class Goals : public GoalJudge {
 public:
  explicit Goals(const GoalReporter& runs) : runs_(runs) {}
  // The time of run `a` as a multiple of run `b`'s.
  std::optional<double> Ratio(const std::string& a, const std::string& b) const {
    auto ta = runs_.Nanos(a), tb = runs_.Nanos(b);
    if (!ta || !tb || *tb <= 0) return std::nullopt;
    return *ta / *tb;
  }
  const GoalReporter& Runs() const { return runs_; }

 private:
  const GoalReporter& runs_;
};

// Runs the benchmarks, three repetitions each unless asked otherwise, then judges the goals.
inline int RunWithGoals(int argc, char** argv, const std::function<void(Goals&)>& judge) {
  std::vector<char*> args(argv, argv + argc);
  static char repetitions[] = "--benchmark_repetitions=3";
  bool asked = false;
  for (char* a : args) asked = asked || std::strncmp(a, "--benchmark_repetitions", 23) == 0;
  if (!asked) args.push_back(repetitions);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  Goals goals(reporter);
  judge(goals);
  benchmark::Shutdown();
  return goals.Missed() || reporter.AnyFailed() ? 1 : 0;
}

}  // namespace tavoril::bench
