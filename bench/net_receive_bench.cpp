// The receive path over a recorded stream of battle-command frames: split, verify, queue, drain
// and dispatch, as a socket thread and the main thread run it (here one after the other on one
// core). Beside it, in the same run: a plain copy of the same bytes in the same chunks, and a
// plain hand-off of each frame's payload through a mutex-guarded deque with no verification.
// Items are frames; the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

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

// A fight's commands in the proportions they arrive: moves, attacks and the damage they do.
const Stream& Recorded() {
  static const Stream stream = [] {
    Stream s;
    for (std::size_t i = 0; s.frames < kFrames; ++i) {
      const float t = 0.05f * static_cast<float>(i);
      const int ch = static_cast<int>(i % 12);
      Append(s, BuildMessage<S2C_Battle_Zone_Character_Move>(
                    [&](flatbuffers::FlatBufferBuilder& b) { return CreateS2C_Battle_Zone_Character_Move(b, t, ch, ch + 5, ch); }));
      Append(s, BuildMessage<S2C_Battle_Zone_Character_Attack>([&](flatbuffers::FlatBufferBuilder& b) {
        return CreateS2C_Battle_Zone_Character_Attack(b, t, ch, (ch + 6) % 12, i % 7 == 0, ch + 5);
      }));
      Append(s, BuildMessage<S2C_Battle_Zone_Character_Damage>([&](flatbuffers::FlatBufferBuilder& b) {
        return CreateS2C_Battle_Zone_Character_Damage(b, t, (ch + 6) % 12, 120 + ch, ch, i % 5 == 0,
                                                      CharacterDamageType_None, 3);
      }));
    }
    return s;
  }();
  return stream;
}

int64_t g_sink = 0;
std::map<std::string, double> g_framesPerSecond;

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
  table.AddAction(MAIN_COMMAND_BATTLE, SUB_CMD_BATTLE_S2C_BATTLE_ZONE_CHARACTER_MOVE, [](const tavoril::ReceivedMessage& m) {
    g_sink += (*m.As<S2C_Battle_Zone_Character_Move>())->MoveIndex();
  });
  table.AddAction(MAIN_COMMAND_BATTLE, SUB_CMD_BATTLE_S2C_BATTLE_ZONE_CHARACTER_ATTACK, [](const tavoril::ReceivedMessage& m) {
    g_sink += (*m.As<S2C_Battle_Zone_Character_Attack>())->TargetID();
  });
  table.AddAction(MAIN_COMMAND_BATTLE, SUB_CMD_BATTLE_S2C_BATTLE_ZONE_CHARACTER_DAMAGE, [](const tavoril::ReceivedMessage& m) {
    g_sink += (*m.As<S2C_Battle_Zone_Character_Damage>())->Damage();
  });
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
  for (PacketId id : {tavoril::MessageTraits<S2C_Battle_Zone_Character_Move>::id,
                      tavoril::MessageTraits<S2C_Battle_Zone_Character_Attack>::id,
                      tavoril::MessageTraits<S2C_Battle_Zone_Character_Damage>::id})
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

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions, the medians.
    for (const Run& run : runs) {
      auto it = run.counters.find("frames/s");
      if (it == run.counters.end()) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      rates_[run.run_name.function_name] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double receive = rates_["BM_ReceivePath"], copy = rates_["BM_PlainCopy"], deque = rates_["BM_MutexDequeHandOff"];
    if (receive <= 0) return;
    std::printf("receive path: %.2fM frames/s; copy is %.1fx faster; receive path is %.2fx the mutex-deque hand-off\n",
                receive / 1e6, copy / receive, receive / deque);
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("(checksum %lld)\n", static_cast<long long>(g_sink));
  return 0;
}
