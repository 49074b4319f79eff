// A maze round that the client fights itself (testing/maze_round.h), its frames handed straight to
// the receive dispatch, frame by frame on the virtual clock with the frame as long as the fixed step:
//   maze/N      N own melee fighters against N monsters until one side is gone
//   baseline/N  the same frames with the scene and no characters
// x_real_time is battle seconds per wall second (goals: 500 for 5 v 5, 100 for 15 v 15, each the
// median of the repetitions); worst_frame_ms is the longest single frame of the fight, from the
// fighters' entry on, the fastest of that over the rounds run, so one interruption of the machine
// does not decide it. The ratios of maze to baseline are printed at the end. Build in release mode
// to measure.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "bench/bench_goals.h"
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
  double worst = -1;
  for (auto _ : state) {
    state.PauseTiming();
    auto client = std::make_unique<Client>();
    std::optional<BattleReplay> battle;
    battle.emplace(client->world, recording);
    state.ResumeTiming();
    double roundWorst = 0;
    while (!battle->Done()) {
      const auto start = std::chrono::steady_clock::now();
      battle->Step();
      if (battle->Frame() > tavoril::replay::kMazeEnterFrame)
        roundWorst = std::max(
            roundWorst,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    worst = worst < 0 ? roundWorst : std::min(worst, roundWorst);
    state.PauseTiming();
    battle.reset();
    client.reset();
    state.ResumeTiming();
  }
  state.counters["x_real_time"] =
      benchmark::Counter(recording.BattleSeconds(), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["worst_frame_ms"] = std::max(worst, 0.0);
}

void BM_Maze(benchmark::State& state) { PlayRound(state, true); }
void BM_Baseline(benchmark::State& state) { PlayRound(state, false); }

BENCHMARK(BM_Maze)->Name("maze")->Arg(5)->Arg(15)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline)->Name("baseline")->Arg(5)->Arg(15)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return tavoril::bench::RunWithGoals(argc, argv, [](tavoril::bench::Goals& goals) {
    for (const auto& [n, limit] : {std::pair{"5", 500.0}, std::pair{"15", 100.0}}) {
      const std::string maze = fmt::format("maze/{}", n), base = fmt::format("baseline/{}", n);
      goals.AtLeast(fmt::format("{} v {} maze round, battle seconds / wall seconds", n, n).c_str(),
                    goals.Runs().Counter(maze, "x_real_time"), limit);
      const auto mazeTime = goals.Runs().Nanos(maze), baseTime = goals.Runs().Nanos(base);
      if (!mazeTime || !baseTime) continue;
      fmt::print("{} v {}: maze / baseline time {:.2f}; worst frame {:.3f} ms against {:.3f} ms (no goal)\n",
                 n, n, *mazeTime / *baseTime, goals.Runs().Counter(maze, "worst_frame_ms").value_or(0),
                 goals.Runs().Counter(base, "worst_frame_ms").value_or(0));
    }
  });
}
