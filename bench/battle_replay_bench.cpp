// The recorded round of a replayed battle (testing/battle_recording.h), its frames handed straight
// to the receive dispatch, frame by frame on the virtual clock:
//   replay    the whole recording: the zone created and entered (the battle scene loads), Wait,
//             draw, the characters entering, the fight's commands, the battle's end and RoundEnd
//   baseline  the same frames without the fight's commands
// x_real_time is battle seconds replayed per wall second; the goal for the replay is 200 or more.
// The client's set-up and tear-down for each round is left out of the time.
//   commands  the same fight once under way, each frame handed a move, an attack, a hit and a
//             change of SP as the server sends them; allocations_per_command counts the calls
//             of the global operator new on this thread, from the dispatch to the replay and the
//             frame that plays them, beyond what the frame makes without them. Goal: none.
// Build in release mode to measure.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "bench/bench_goals.h"
#include "bench/offline_client.h"
#include "net/packet_handler.h"
#include "protocol/message_builder.h"
#include "protocol/messages.h"
#include "testing/battle_recording.h"

namespace {

thread_local bool tCounting = false;
thread_local uint64_t tAllocations = 0;

void* Allocate(std::size_t size, std::size_t alignment) {
  if (tCounting) ++tAllocations;
  if (size == 0) size = 1;
  void* p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;
using tavoril::OutgoingMessage;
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

// One frame's fight commands, played at the battle clock `clock`.
std::vector<OutgoingMessage> FightCommands(float clock, int32_t frame) {
  using namespace tavoril::replay;
  using tavoril::BuildMessage;
  const int32_t cell = frame % 2 ? 17 : 12;
  return {
      BuildMessage<NT::S2C_Battle_Zone_Character_Move>(
          [&](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Move(b, clock, kMine2, cell + 1, -1); }),
      BuildMessage<NT::S2C_Battle_Zone_Character_Attack>([&](FB& b) {
        return NT::CreateS2C_Battle_Zone_Character_Attack(b, clock, kMine1, kEnemy1, false, 17);
      }),
      BuildMessage<NT::S2C_Battle_Zone_Character_Damage>([&](FB& b) {
        return NT::CreateS2C_Battle_Zone_Character_Damage(b, clock, kEnemy1, 1, kMine1, false,
                                                          NT::CharacterDamageType_None, -1);
      }),
      BuildMessage<NT::S2C_Battle_Zone_Character_SetSP>(
          [&](FB& b) { return NT::CreateS2C_Battle_Zone_Character_SetSP(b, clock, kMine2, frame % 50); }),
  };
}

void BM_ReplayedCommands(benchmark::State& state) {
  using namespace tavoril::replay;
  auto client = std::make_unique<Client>();
  std::optional<BattleReplay> battle;
  battle.emplace(client->world, RecordedFight());
  // The characters are on the board and the battle clock runs; the recording's own commands stop here.
  while (battle->Frame() <= kEnterCharacterFrame + 2) battle->Step();
  int32_t frame = battle->Frame();
  // Allocations of one frame, handed `commands` first.
  auto frameWith = [&](const std::vector<OutgoingMessage>& commands) {
    const uint64_t before = tAllocations;
    tCounting = true;
    for (const OutgoingMessage& m : commands) tavoril::PacketHandler::Instance().DoAction(m.id, m.payload);
    client->world.Step(Recording::kStep);
    tCounting = false;
    ++frame;
    return tAllocations - before;
  };
  auto clock = [&] { return static_cast<float>(frame - kEnterCharacterFrame) * Recording::kStep; };
  // Pools, queues and first-time clips fill up before the count.
  for (int i = 0; i < 40; ++i) frameWith(FightCommands(clock(), frame));
  constexpr int kPlainFrames = 40;
  uint64_t plain = 0;
  for (int i = 0; i < kPlainFrames; ++i) plain += frameWith({});

  uint64_t counted = 0, commands = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<OutgoingMessage> due = FightCommands(clock(), frame);
    state.ResumeTiming();
    counted += frameWith(due);
    commands += due.size();
  }
  const double beyondPlain = static_cast<double>(counted) - static_cast<double>(plain) / kPlainFrames *
                                                                static_cast<double>(state.iterations());
  state.counters["allocations_per_command"] = commands ? beyondPlain / static_cast<double>(commands) : 0;
  state.counters["allocations_per_plain_frame"] = static_cast<double>(plain) / kPlainFrames;
  battle.reset();
  client.reset();
}

BENCHMARK(BM_Replay)->Name("replay")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline)->Name("baseline")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayedCommands)->Name("commands")->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return tavoril::bench::RunWithGoals(argc, argv, [](tavoril::bench::Goals& goals) {
    goals.AtMost("allocations per replayed command",
                 goals.Runs().Counter("commands", "allocations_per_command"), 0);
  });
}
