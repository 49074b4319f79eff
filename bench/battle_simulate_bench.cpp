// One round of the battle simulator on the sample's teams (seed 42), frames of one fixed step on
// the virtual clock, from the start to the outcome; the scene's set-up and table load are left out.
// x_real_time is game seconds per wall second, the median of the repetitions (goal: 200 or more).
// Build in release mode with the development option to measure.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_goals.h"
#include "bench/offline_client.h"
#include "devtools/simulate_manager.h"
#include "devtools/simulate_round.h"
#include "engine/core/random.h"
#include "testing/process_state.h"
#include "testing/sample_data.h"

namespace {

using tavoril::SimulateRound;

void BM_SimulatedRound(benchmark::State& state) {
  double gameSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    process_state::Forget();
    auto client = std::make_unique<tavoril::bench::OfflineClient>();
    SimulateRound::UseSampleTexts(sample::SourceDir() / "sample", client->world.DataFolder() / "texts");
    engine::Random::Seed(42);
    client->world.LoadScene(std::string(tavoril::SimulateManager::kSceneName));
    client->world.Step();
    state.ResumeTiming();
    const tavoril::SimulateRoundReport report = SimulateRound::Run(client->world);
    state.PauseTiming();
    if (report.timedOut) state.SkipWithError("the round timed out");
    gameSeconds = report.gameSeconds;
    client.reset();
    state.ResumeTiming();
  }
  state.counters["game_seconds"] = gameSeconds;
  state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_SimulatedRound)->Name("simulated_round")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return tavoril::bench::RunWithGoals(argc, argv, [](tavoril::bench::Goals& goals) {
    goals.AtLeast("simulated round, game seconds / wall seconds",
                  goals.Runs().Counter("simulated_round", "x_real_time"), 200);
  });
}
