// Cost of one frame of the loop with many live components and routines, set against a plain loop
// of virtual calls over the same count. After the run, one line a size gives each frame's cost per
// component as a multiple of one virtual call. The goal (<= 10x) is on the idle and ticking lines,
// where the loop's own cost shows; the line with components runs a routine beside each Spinner and
// is there to watch the routine path, with no goal.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "testing/test_world.h"

namespace {

constexpr int64_t kSizes[] = {30, 1000, 10000};

struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { angle += engine::Time().deltaTime; }
};

// The same work as PlainTicker::Update, so the two differ only by what the world adds around the call.
struct Ticker : engine::Component {
  float angle = 0;
  void Update() override { angle += 0.5f; }
};

// The baseline. With two overriders, both made, the call below stays an indirect call, as in the
// world; with one the compiler would inline it.
struct Plain {
  virtual ~Plain() = default;
  virtual void Update() = 0;
  float angle = 0;
};
struct PlainTicker final : Plain {
  void Update() override { angle += 0.5f; }
};
struct PlainOther final : Plain {
  void Update() override { angle -= 0.5f; }
};

engine::Routine Tick(int* n) {
  while (true) {
    co_await engine::NextFrame();
    ++*n;
  }
}

void BM_VirtualCall(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> owned;
  std::vector<Plain*> items;
  bool other = false;
  benchmark::DoNotOptimize(other);  // the compiler cannot know that no PlainOther is made
  for (int64_t i = 0; i < state.range(0); ++i) {
    if (other)
      owned.push_back(std::make_unique<PlainOther>());
    else
      owned.push_back(std::make_unique<PlainTicker>());
    items.push_back(owned.back().get());
  }
  for (auto _ : state) {
    for (Plain* p : items) p->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Components with no per-frame callback of their own: markers, routine hosts.
void BM_FrameIdle(benchmark::State& state) {
  engine::TestWorld world;
  for (int64_t i = 0; i < state.range(0); ++i) engine::Object::Create("o")->AddComponent<engine::Behaviour>();
  world.Step();
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FrameTicking(benchmark::State& state) {
  engine::TestWorld world;
  for (int64_t i = 0; i < state.range(0); ++i) engine::Object::Create("o")->AddComponent<Ticker>();
  world.Step();
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FrameWithComponents(benchmark::State& state) {
  engine::TestWorld world;
  int ticks = 0;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto* o = engine::Object::Create("o");
    o->AddComponent<Spinner>();
    o->AddComponent<engine::Behaviour>()->StartRoutine(Tick(&ticks));
  }
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  benchmark::DoNotOptimize(ticks);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : kSizes) b->Arg(n);
}
BENCHMARK(BM_VirtualCall)->Apply(Sizes);
BENCHMARK(BM_FrameIdle)->Apply(Sizes);
BENCHMARK(BM_FrameTicking)->Apply(Sizes);
BENCHMARK(BM_FrameWithComponents)->Apply(Sizes);

// Keeps nanoseconds per element (component or virtual call) of every run, by name and size.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
  std::map<std::string, std::map<int64_t, double>> perElement;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      // With repetitions, the median stands for the benchmark.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration && medians_.count(run.run_name.function_name)) continue;
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      if (run.error_occurred || run.run_name.args.empty()) continue;
      if (median) medians_.insert(run.run_name.function_name);
      int64_t n = std::stoll(run.run_name.args);
      double ns = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      perElement[run.run_name.function_name][n] = ns / static_cast<double>(n);
    }
  }

 private:
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& base = reporter.perElement["BM_VirtualCall"];
  struct Line {
    const char* frame;
    const char* goal;
  };
  for (auto [frame, goal] : {Line{"BM_FrameIdle", " (goal <= 10)"}, Line{"BM_FrameTicking", " (goal <= 10)"},
                             Line{"BM_FrameWithComponents", " (with a routine each; no goal)"}}) {
    for (auto [n, ns] : reporter.perElement[frame]) {
      if (!base.count(n)) continue;
      std::printf("ratio %s/%lld: %.2f ns per component per frame / %.2f ns per virtual call = %.1f%s\n", frame,
                  static_cast<long long>(n), ns, base[n], ns / base[n], goal);
    }
  }
  return 0;
}
