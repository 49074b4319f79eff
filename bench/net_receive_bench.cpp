// The receive path over a recorded stream of battle-command frames: split, verify, queue, drain
// and dispatch, as a socket thread and the main thread run it (here one after the other on one
// core). Beside it, in the same run: a plain copy of the same bytes in the same chunks, and a
// plain hand-off of each frame's payload through a mutex-guarded deque with no verification.
// Items are frames; the ratios of the medians of the repetitions are printed at the end.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/bench_goals.h"
#include "net/packet_handler.h"
#include "net/session.h"
#include "protocol/message_builder.h"

namespace {

using namespace NetworkTavoril;
using tavoril::BuildMessage;
using tavoril::PacketId;

constexpr std::size_t kFrames = 8192;
constexpr std::size_t kChunk = 16384;  // one socket read

struct Stream {
  std::vector<uint8_t> bytes;
  std::size_t frames = 0;
};

void Append(Stream& s, const tavoril::OutgoingMessage& m) {
  const std::vector<uint8_t> frame = tavoril::WriteFrame(m.id, m.payload);
  s.bytes.insert(s.bytes.end(), frame.begin(), frame.end());
  ++s.frames;
}

using Builder = flatbuffers::FlatBufferBuilder;

template <class T, class Build>
void Add(Stream& s, Build&& build) {
  Append(s, BuildMessage<T>(std::forward<Build>(build)));
}

// A fight of six against six as the server plays it out: each step every character moves or
// waits, attacks or shoots, and the hit one takes damage and SP; skills with the cells they
// cover and the damage to each target, heals, buffs, shields, jumps, dashes and deaths come in
// between. Battle ids and values are of the sizes a real fight carries, so the optional fields
// are mostly written.
const Stream& Recorded() {
  static const Stream stream = [] {
    Stream s;
    for (int i = 0; s.frames < kFrames; ++i) {
      const float t = 0.25f + 0.05f * static_cast<float>(i);
      const int me = 10001 + i % 12, foe = 10001 + (i + 6) % 12, cell = 7 + (i * 5) % 35;
      if (i % 5 == 4)
        Add<S2C_Battle_Zone_Character_Wait>(s, [&](Builder& b) { return CreateS2C_Battle_Zone_Character_Wait(b, t, me, cell); });
      else
        Add<S2C_Battle_Zone_Character_Move>(
            s, [&](Builder& b) { return CreateS2C_Battle_Zone_Character_Move(b, t, me, cell, cell - 1); });
      if (i % 4 == 3)
        Add<S2C_Battle_Zone_Character_ShotProjectTile>(s, [&](Builder& b) {
          return CreateS2C_Battle_Zone_Character_ShotProjectTile(b, t, me, cell + 7, i % 8 == 7, 12.5f);
        });
      else
        Add<S2C_Battle_Zone_Character_Attack>(s, [&](Builder& b) {
          return CreateS2C_Battle_Zone_Character_Attack(b, t, me, foe, i % 7 == 0, cell + 1);
        });
      Add<S2C_Battle_Zone_Character_Damage>(s, [&](Builder& b) {
        return CreateS2C_Battle_Zone_Character_Damage(b, t + 0.1f, foe, 180 + i % 90, me, i % 5 == 0,
                                                      i % 4 == 3 ? CharacterDamageType_ProjectTile : CharacterDamageType_None,
                                                      40 + i % 60);
      });
      Add<S2C_Battle_Zone_Character_SetSP>(s, [&](Builder& b) { return CreateS2C_Battle_Zone_Character_SetSP(b, t + 0.1f, me, 25 + i % 75); });
      if (i % 6 == 5) {
        Add<S2C_Battle_Zone_Character_SkillPlay>(
            s, [&](Builder& b) { return CreateS2C_Battle_Zone_Character_SkillPlay(b, t, me, foe, cell); });
        Add<S2C_Battle_Zone_Skill_ApplyCell_List>(s, [&](Builder& b) {
          const std::vector<int32_t> cells{cell - 7, cell - 1, cell, cell + 1, cell + 7};
          return CreateS2C_Battle_Zone_Skill_ApplyCell_ListDirect(b, t, me, &cells);
        });
        for (int k = 0; k < 3; ++k)
          Add<S2C_Battle_Zone_Character_SkillDamage>(s, [&](Builder& b) {
            return CreateS2C_Battle_Zone_Character_SkillDamage(b, t + 0.3f, 10001 + (i + 5 + k) % 12, me, 420 + 17 * k,
                                                               2100 + i % 40, CharacterDamageType_SpecialAttack, k == 1, 10);
          });
      }
      if (i % 8 == 7) {
        Add<S2C_Battle_Zone_Character_TakeBuff>(s, [&](Builder& b) {
          return CreateS2C_Battle_Zone_Character_TakeBuff(b, t, foe, i % 16 == 7, 3000 + i % 20, 0.15f);
        });
        Add<S2C_Battle_Zone_Character_TakeHP>(s, [&](Builder& b) {
          return CreateS2C_Battle_Zone_Character_TakeHP(b, t, CharacterHealType_Skill, me, 150 + i % 50, me, 2150);
        });
      }
      if (i % 16 == 15) {
        Add<S2C_Battle_Zone_Character_Shield>(s, [&](Builder& b) { return CreateS2C_Battle_Zone_Character_Shield(b, t, me, 300); });
        Add<S2C_Battle_Zone_Character_Jump>(s, [&](Builder& b) {
          return CreateS2C_Battle_Zone_Character_Jump(b, t, me, cell + 14, cell, 0.6f);
        });
        Add<S2C_Battle_Zone_Character_Dash>(s, [&](Builder& b) {
          return CreateS2C_Battle_Zone_Character_Dash(b, t, foe, cell + 2, 0.3f, cell + 3);
        });
        Add<S2C_Battle_Zone_Character_Skill_Action_Cell>(s, [&](Builder& b) {
          return CreateS2C_Battle_Zone_Character_Skill_Action_Cell(b, t, me, 2100 + i % 40, cell);
        });
      }
      if (i % 40 == 39)
        Add<S2C_Battle_Zone_Character_Die>(s, [&](Builder& b) {
          return CreateS2C_Battle_Zone_Character_Die(b, t + 0.2f, foe, cell, false, 5, 77001);
        });
    }
    return s;
  }();
  return stream;
}

// Every battle command in the stream, for the handlers that read its play time as the battle
// command handlers do before they queue it.
template <class... T>
struct Commands {
  static void Register(tavoril::PacketTable& table);
  static constexpr std::array<PacketId, sizeof...(T)> ids{tavoril::MessageTraits<T>::id...};
};
using BattleCommands =
    Commands<S2C_Battle_Zone_Character_Wait, S2C_Battle_Zone_Character_Move, S2C_Battle_Zone_Character_ShotProjectTile,
             S2C_Battle_Zone_Character_Attack, S2C_Battle_Zone_Character_Damage, S2C_Battle_Zone_Character_SetSP,
             S2C_Battle_Zone_Character_SkillPlay, S2C_Battle_Zone_Skill_ApplyCell_List,
             S2C_Battle_Zone_Character_SkillDamage, S2C_Battle_Zone_Character_TakeBuff, S2C_Battle_Zone_Character_TakeHP,
             S2C_Battle_Zone_Character_Shield, S2C_Battle_Zone_Character_Jump, S2C_Battle_Zone_Character_Dash,
             S2C_Battle_Zone_Character_Skill_Action_Cell, S2C_Battle_Zone_Character_Die>;

int64_t g_sink = 0;

template <class... T>
void Commands<T...>::Register(tavoril::PacketTable& table) {
  (table.AddAction(static_cast<uint8_t>(tavoril::MainOf(tavoril::MessageTraits<T>::id)),
                   static_cast<uint8_t>(tavoril::SubOf(tavoril::MessageTraits<T>::id)),
                   [](const tavoril::ReceivedMessage& m) { g_sink += static_cast<int64_t>((*m.As<T>())->PlayTime()); }),
   ...);
}

void Record(benchmark::State& state, const char* name) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Recorded().frames));
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(Recorded().frames), benchmark::Counter::kIsIterationInvariantRate);
  (void)name;
}

// Feeds the stream in socket-sized chunks through `push(chunk bytes placed, n)`.
template <class Splitter, class Push>
void Feed(Splitter& splitter, Push&& push) {
  const Stream& s = Recorded();
  for (std::size_t at = 0; at < s.bytes.size(); at += kChunk) {
    const std::size_t n = std::min(kChunk, s.bytes.size() - at);
    std::memcpy(splitter.FreeSpace().data(), s.bytes.data() + at, n);
    push(n);
  }
}

void BM_ReceivePath(benchmark::State& state) {
  tavoril::PacketTable table;
  BattleCommands::Register(table);
  table.InitHandler();
  tavoril::FrameSplitter splitter;
  moodycamel::ProducerToken producer(tavoril::ReceiveQueue());
  const std::string title = "Bench";
  std::size_t drained = 0;
  for (auto _ : state) {
    // The main thread drains between socket reads, as it does once a frame.
    Feed(splitter, [&](std::size_t n) {
      tavoril::Session::Split(splitter, n, table, title, &producer);
      drained += tavoril::DrainReceiveQueue();
    });
  }
  if (drained != state.iterations() * Recorded().frames) state.SkipWithError("frames were lost");
  Record(state, "receive");
}
BENCHMARK(BM_ReceivePath);

void BM_PlainCopy(benchmark::State& state) {
  tavoril::FrameSplitter splitter;
  for (auto _ : state) {
    Feed(splitter, [&](std::size_t n) { benchmark::DoNotOptimize(splitter.FreeSpace().data()[n - 1]); });
  }
  Record(state, "copy");
}
BENCHMARK(BM_PlainCopy);

// The obvious hand-off: parse the header, copy the payload into a vector, push it under a mutex;
// the consumer pops under the mutex and calls the handler of the id. Nothing is verified.
void BM_MutexDequeHandOff(benchmark::State& state) {
  struct Entry {
    PacketId id;
    std::vector<uint8_t> payload;
  };
  std::mutex mutex;
  std::deque<Entry> queue;
  std::unordered_map<PacketId, std::function<void(const std::vector<uint8_t>&)>> handlers;
  for (PacketId id : BattleCommands::ids)
    handlers[id] = [](const std::vector<uint8_t>& p) { g_sink += p[p.size() - 1]; };
  std::vector<uint8_t> buffer(tavoril::FrameSplitter::BuffSize);
  std::size_t held = 0;
  auto DrainDeque = [&] {
    while (true) {
      Entry e;
      {
        std::lock_guard lock(mutex);
        if (queue.empty()) return;
        e = std::move(queue.front());
        queue.pop_front();
      }
      auto it = handlers.find(e.id);
      if (it != handlers.end()) it->second(e.payload);
    }
  };
  for (auto _ : state) {
    const Stream& s = Recorded();
    for (std::size_t at = 0; at < s.bytes.size(); at += kChunk) {
      const std::size_t n = std::min(kChunk, s.bytes.size() - at);
      std::memcpy(buffer.data() + held, s.bytes.data() + at, n);
      held += n;
      std::size_t pos = 0;
      while (held - pos >= 6) {
        const std::size_t length = buffer[pos + 2] | (buffer[pos + 3] << 8);
        if (held - pos < length) break;
        const PacketId id = static_cast<PacketId>(buffer[pos + 4] | (buffer[pos + 5] << 8));
        Entry e{id, std::vector<uint8_t>(buffer.begin() + pos + 6, buffer.begin() + pos + length)};
        {
          std::lock_guard lock(mutex);
          queue.push_back(std::move(e));
        }
        pos += length;
      }
      std::memmove(buffer.data(), buffer.data() + pos, held - pos);
      held -= pos;
      DrainDeque();
    }
  }
  Record(state, "mutex-deque");
}
BENCHMARK(BM_MutexDequeHandOff);

}  // namespace

int main(int argc, char** argv) {
  const int rc = tavoril::bench::RunWithGoals(argc, argv, [](tavoril::bench::Goals& goals) {
    // Time over time: how many times the receive path's speed the other's is.
    const auto copy = goals.Ratio("BM_ReceivePath", "BM_PlainCopy");
    const auto deque = goals.Ratio("BM_MutexDequeHandOff", "BM_ReceivePath");
    const auto rate = goals.Runs().Counter("BM_ReceivePath", "frames/s");
    if (rate && copy && deque)
      std::printf(
          "receive path: %.2fM frames/s; copy is %.1fx faster; receive path is %.2fx the mutex-deque "
          "hand-off (no goal)\n",
          *rate / 1e6, *copy, *deque);
  });
  const Stream& s = Recorded();
  std::printf("stream: %zu frames, %zu bytes (%.1f a frame); checksum %lld\n", s.frames, s.bytes.size(),
              static_cast<double>(s.bytes.size()) / static_cast<double>(s.frames), static_cast<long long>(g_sink));
  return rc;
}
