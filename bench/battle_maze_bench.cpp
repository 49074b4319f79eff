// A maze round that the client fights itself (testing/maze_round.h), its frames handed straight to
// the receive dispatch, frame by frame on the virtual clock with the frame as long as the fixed step:
//   maze/N      N own melee fighters against N monsters until one side is gone
//   baseline/N  the same frames with the scene and no characters
// x_real_time is battle seconds per wall second (goals: 500 for 5 v 5, 100 for 15 v 15);
// worst_frame_ms is the longest single frame of the fight, from the fighters' entry on. The ratios
// of maze to baseline are printed at the end. Build in release mode to measure.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "bench/battle_bench_report.h"
#include "bench/offline_client.h"
#include "testing/battle_recording.h"
#include "testing/maze_round.h"

namespace {

using tavoril::replay::BattleReplay;
using tavoril::replay::Recording;

using Client = tavoril::bench::OfflineClient;

Recording Round(int32_t n, bool withCharacters) {
  tavoril::replay::MazeCast cast = tavoril::replay::MazeLines(n);
  cast.seed = 1;
  if (!withCharacters) cast.own.clear(), cast.monsters.clear();
  return tavoril::replay::MazeRound(cast);
}

void PlayRound(benchmark::State& state, bool withCharacters) {
  const Recording recording = Round(static_cast<int32_t>(state.range(0)), withCharacters);
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto client = std::make_unique<Client>();
    std::optional<BattleReplay> battle;
    battle.emplace(client->world, recording);
    state.ResumeTiming();
    while (!battle->Done()) {
      const auto start = std::chrono::steady_clock::now();
      battle->Step();
      if (battle->Frame() > tavoril::replay::kMazeEnterFrame)
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.PauseTiming();
    battle.reset();
    client.reset();
    state.ResumeTiming();
  }
  state.counters["x_real_time"] =
      benchmark::Counter(recording.BattleSeconds(), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["worst_frame_ms"] = worst;
}

void BM_Maze(benchmark::State& state) { PlayRound(state, true); }
void BM_Baseline(benchmark::State& state) { PlayRound(state, false); }

BENCHMARK(BM_Maze)->Name("maze")->Arg(5)->Arg(15)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline)->Name("baseline")->Arg(5)->Arg(15)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return tavoril::bench::RunBenchmarks(argc, argv, [](const tavoril::bench::KeepingReporter& runs) {
    for (const char* n : {"5", "15"}) {
      const std::string maze = fmt::format("maze/{}/real_time", n), base = fmt::format("baseline/{}/real_time", n);
      const auto mazeTime = runs.Time(maze), baseTime = runs.Time(base);
      if (!mazeTime || !baseTime) continue;
      fmt::print("{} v {}: maze / baseline time {:.2f}; worst frame {:.3f} ms against {:.3f} ms\n", n, n,
                 *mazeTime / *baseTime, runs.Counter(maze, "worst_frame_ms").value_or(0),
                 runs.Counter(base, "worst_frame_ms").value_or(0));
    }
  });
}
