// The recorded round of a replayed battle (testing/battle_recording.h), its frames handed straight
// to the receive dispatch, frame by frame on the virtual clock:
//   replay    the whole recording: the zone created and entered (the battle scene loads), Wait,
//             draw, the characters entering, the fight's commands, the battle's end and RoundEnd
//   baseline  the same frames without the fight's commands
// x_real_time is battle seconds replayed per wall second; the goal for the replay is 200 or more.
// The client's set-up and tear-down for each round is left out of the time. Build in release mode
// to measure.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "bench/offline_client.h"
#include "testing/battle_recording.h"

namespace {

using tavoril::replay::BattleReplay;
using tavoril::replay::Recording;

using Client = tavoril::bench::OfflineClient;

void ReplayRecording(benchmark::State& state, const Recording& recording) {
  for (auto _ : state) {
    state.PauseTiming();
    auto client = std::make_unique<Client>();
    std::optional<BattleReplay> battle;
    battle.emplace(client->world, recording);
    state.ResumeTiming();
    battle->Run();
    state.PauseTiming();
    battle.reset();
    client.reset();
    state.ResumeTiming();
  }
  state.counters["x_real_time"] =
      benchmark::Counter(recording.BattleSeconds(), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Replay(benchmark::State& state) { ReplayRecording(state, tavoril::replay::RecordedFight()); }
void BM_Baseline(benchmark::State& state) {
  ReplayRecording(state, tavoril::replay::WithoutCommands(tavoril::replay::RecordedFight()));
}

BENCHMARK(BM_Replay)->Name("replay")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline)->Name("baseline")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
