// The whole sample maze battle end to end (testing/maze_battle.h): three rounds with automatic
// play on against the scripted battle server over the loopback, each card request answered in
// lockstep, frame by frame on the virtual clock with the frame as long as the fixed step:
//   baseline  the same scenes (zone entered, battle and map scenes, versus intro) for as many
//             frames as the battle, with no round opened
//   battle    zone entered, three card phases, fights and round results, up to the result popup
// Only the battle's road is timed, its frames and the waits for the server's answers; the server's
// start, the connection and the table load of each run are left out. x_real_time is battle seconds
// per wall second (goal: 500). worst_frame_ms is the longest single client frame once the battle
// scene has loaded, the waits for the server left out.
// battle_work_ms splits the frames (goal: 1 ms): the lockstep makes every run the same frame for
// frame, so a frame's scene work is the baseline's time for that frame, and its battle work the
// battle's time less that; each frame's time is its fastest over all the runs, which leaves out
// the machine's own interruptions. Each figure is the median of the repetitions. The frames of most
// battle work are printed at the end, with the battle's time against the baseline's. Build in
// release mode; run from the source tree or with TAVORIL_SOURCE_DIR set (the sample tables).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/flow/battle_manager.h"
#include "bench/bench_goals.h"
#include "bench/offline_client.h"
#include "testing/maze_battle.h"

namespace {

using tavoril::replay::MazeBattle;
using Client = tavoril::bench::OfflineClient;

constexpr int kIterations = 8;

// Each frame's fastest time over every run of one benchmark, in ms; -1 before the battle scene
// has loaded.
struct FrameTimes {
  std::vector<double> best;
  std::vector<std::string> what;  // the battle's round and state during the frame

  void Take(size_t frame, double ms, bool loaded) {
    if (best.size() <= frame) best.resize(frame + 1, -1), what.resize(frame + 1);
    if (!loaded) return;
    best[frame] = best[frame] < 0 ? ms : std::min(best[frame], ms);
  }
};

FrameTimes battleFrames, baselineFrames;

struct Options {
  bool rounds = true;
  int32_t frameLimit = MazeBattle::kFrameLimit;
};

// One whole run; the frames it took. With `state`, only the battle's road is timed.
int32_t RunOnce(Options options, FrameTimes* times, double* worst, benchmark::State* state = nullptr) {
  if (state) state->PauseTiming();
  auto client = std::make_unique<Client>();
  std::optional<MazeBattle> maze;
  maze.emplace(client->world, MazeBattle::Options{.seed = 1, .rounds = options.rounds, .frameLimit = options.frameLimit});
  if (state) state->ResumeTiming();
  while (!maze->Done()) {
    const bool loaded = tavoril::BattleManager::Exists();
    const auto frame = static_cast<size_t>(maze->Battle().Frame());
    maze->Step();
    if (times) {
      times->Take(frame, maze->LastFrameMs(), loaded);
      if (loaded && tavoril::BattleManager::Exists()) {
        const tavoril::BattleManager& m = maze->Battle().Manager();
        times->what[frame] = fmt::format("round {} state {}", m.m_iBattleRound, static_cast<int>(m.m_eCurrentBattleState));
      }
    }
    if (loaded && worst) *worst = std::max(*worst, maze->LastFrameMs());
  }
  if (state) state->PauseTiming();
  const int32_t frames = options.rounds && !maze->ResultShown() ? -1 : maze->Battle().Frame();
  maze.reset();
  client.reset();
  if (state) state->ResumeTiming();
  return frames;
}

int32_t BattleFrameCount() {
  static const int32_t frames = RunOnce({}, nullptr, nullptr);
  return frames;
}

void Play(benchmark::State& state, bool rounds) {
  FrameTimes& times = rounds ? battleFrames : baselineFrames;
  const int32_t limit = BattleFrameCount();
  if (limit < 0) {
    state.SkipWithError("the battle did not reach its result popup");
    return;
  }
  double worst = 0;
  int32_t frames = 0;
  for (auto _ : state) frames = RunOnce({.rounds = rounds, .frameLimit = limit}, &times, &worst, &state);
  if (frames < 0) state.SkipWithError("the battle did not reach its result popup");
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) * tavoril::replay::Recording::kStep,
                                                     benchmark::Counter::kIsIterationInvariantRate);
  state.counters["worst_frame_ms"] = worst;
  state.counters["frames"] = frames;
  if (!rounds) return;
  double work = 0;
  for (size_t f = 0; f < times.best.size() && f < baselineFrames.best.size(); ++f)
    if (times.best[f] >= 0 && baselineFrames.best[f] >= 0) work = std::max(work, times.best[f] - baselineFrames.best[f]);
  state.counters["battle_work_ms"] = work;
}

void BM_Battle(benchmark::State& state) { Play(state, true); }
void BM_Baseline(benchmark::State& state) { Play(state, false); }

// The baseline runs first: the battle's work is reckoned against it.
BENCHMARK(BM_Baseline)->Name("baseline")->Iterations(kIterations)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Battle)->Name("battle")->Iterations(kIterations)->UseRealTime()->Unit(benchmark::kMillisecond);

void PrintWorstFrames(size_t count) {
  struct Work {
    size_t frame;
    double battle, baseline;
  };
  std::vector<Work> frames;
  for (size_t f = 0; f < battleFrames.best.size() && f < baselineFrames.best.size(); ++f)
    if (battleFrames.best[f] >= 0 && baselineFrames.best[f] >= 0)
      frames.push_back({f, battleFrames.best[f], baselineFrames.best[f]});
  std::sort(frames.begin(), frames.end(),
            [](const Work& a, const Work& b) { return a.battle - a.baseline > b.battle - b.baseline; });
  for (size_t i = 0; i < std::min(count, frames.size()); ++i) {
    const Work& w = frames[i];
    fmt::print("frame {:4} ({}): battle work {:.3f} ms, frame {:.3f} ms, scene {:.3f} ms\n", w.frame,
               battleFrames.what[w.frame], w.battle - w.baseline, w.battle, w.baseline);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return tavoril::bench::RunWithGoals(argc, argv, [](tavoril::bench::Goals& goals) {
    if (auto ratio = goals.Ratio("battle", "baseline")) fmt::print("battle / baseline time {:.2f}\n", *ratio);
    PrintWorstFrames(8);
    goals.AtLeast("maze battle, battle seconds / wall seconds", goals.Runs().Counter("battle", "x_real_time"),
                  500);
    goals.AtMost("maze battle, worst frame's battle work (battle less baseline), ms",
                 goals.Runs().Counter("battle", "battle_work_ms"), 1);
  });
}
