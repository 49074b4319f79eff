// The whole sample maze battle end to end (testing/maze_battle.h): three rounds with automatic
// play on against the scripted battle server over the loopback, each card request answered in
// lockstep, frame by frame on the virtual clock with the frame as long as the fixed step:
//   battle    zone entered, three card phases, fights and round results, up to the result popup
//   baseline  the same scenes (zone entered, battle and map scenes, versus intro) for as many
//             frames, with no round opened
// x_real_time is battle seconds per wall second (goal: 500); worst_frame_ms is the longest single
// client frame once the battle scene has loaded, the waits for the server left out (goal: 1 ms).
// The battle's time against the baseline's of the same run is printed at the end. Build in
// release mode; run from the source tree or with TAVORIL_SOURCE_DIR set (the sample tables).
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "battle/flow/battle_manager.h"
#include "bench/offline_client.h"
#include "testing/maze_battle.h"

namespace {

using tavoril::replay::MazeBattle;
using tavoril::replay::Recording;
using Client = tavoril::bench::OfflineClient;

int32_t battleFrames = 0;  // of the last whole battle, for the baseline

void Play(benchmark::State& state, bool rounds) {
  double worst = 0;
  int32_t frames = 0;
  bool shown = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto client = std::make_unique<Client>();
    std::optional<MazeBattle> maze;
    MazeBattle::Options options{.seed = 1, .rounds = rounds};
    if (!rounds) options.frameLimit = battleFrames;
    maze.emplace(client->world, options);
    state.ResumeTiming();
    while (!maze->Done()) {
      const bool loaded = tavoril::BattleManager::Exists();
      maze->Step();
      if (loaded) worst = std::max(worst, maze->LastFrameMs());
    }
    frames = maze->Battle().Frame();
    shown = shown && maze->ResultShown() == rounds;
    state.PauseTiming();
    maze.reset();
    client.reset();
    state.ResumeTiming();
  }
  if (rounds) battleFrames = frames;
  if (!shown) state.SkipWithError("the battle did not reach its result popup");
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) * Recording::kStep,
                                                     benchmark::Counter::kIsIterationInvariantRate);
  state.counters["worst_frame_ms"] = worst;
  state.counters["frames"] = frames;
}

void BM_Battle(benchmark::State& state) { Play(state, true); }
void BM_Baseline(benchmark::State& state) { Play(state, false); }

// The baseline runs second: it takes the battle's frame count.
BENCHMARK(BM_Battle)->Name("battle")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline)->Name("baseline")->UseRealTime()->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio() const {
    if (!times_.count("battle/real_time") || !times_.count("baseline/real_time")) return;
    fmt::print("battle / baseline time {:.2f}\n", times_.at("battle/real_time") / times_.at("baseline/real_time"));
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
