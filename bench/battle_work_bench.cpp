// The battle's own work in each frame of two whole battles, beside the same scenes with no battle
// in the same run, frame by frame on the virtual clock with the frame as long as the fixed step:
//   match/battle     the loopback server's matched battle (its match script), from the zone's
//                    creation through two rounds to the result popup, each request answered on the
//                    frame after the one that sent it
//   match/baseline   the same zone, battle and map scenes for as many frames, the load report
//                    left unanswered
//   maze/battle      the sample's maze battle (testing/maze_battle.h) with automatic play on
//   maze/baseline    its scenes with no round opened
// Each run is the same frame for frame, so a frame's battle work is its time in the battle less
// its time in the baseline, each frame's time the fastest over all runs (the machine's own
// interruptions left out); battle_work_ms is the most of it in any frame once the battle scene has
// loaded (goal: 1 ms). x_real_time is battle seconds per wall second of the client's frames
// (goal: 500); the set-up of each run (the server's start, the connection, the table load) and the
// waits for the server are left out. Each figure is the median of the repetitions. Build in
// release mode; run from the source tree or with TAVORIL_SOURCE_DIR set (the sample tables).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/tavoril_app.h"
#include "apps/loopback_game_server/match_script.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/slot.h"
#include "battle/screen/battle_ui.h"
#include "bench/bench_goals.h"
#include "bench/offline_client.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "protocol/messages.h"
#include "testing/battle_recording.h"
#include "testing/loopback_game_server.h"
#include "testing/maze_battle.h"
#include "testing/net_pump.h"
#include "testing/sample_data.h"

namespace {

namespace NT = NetworkTavoril;
using tavoril::BattleManager;
using tavoril::replay::BattleReplay;
using tavoril::replay::MazeBattle;
using tavoril::replay::Recording;
using Client = tavoril::bench::OfflineClient;

constexpr int kIterations = 6;
constexpr int32_t kFrameLimit = 4000;
// The match script's player and zone, and the cell the player's card goes to in each round.
constexpr int32_t kMatchUAID = 1001, kMatchMap = 77, kMatchKey = 5;
constexpr int kPlacementCells[] = {7, 12};

// The match script answered in the client's process: the client's requests leave over a real
// connection (to a server that only takes them in), the script's answers go to the receive
// dispatch before the next frame, so every run is the same frame for frame.
class MatchedBattle {
 public:
  MatchedBattle(engine::TestWorld& world, bool battle, int32_t frameLimit) : battle_(battle) {
    sink_.AnswerTimeSync(false);
    sink_.SetStepTimeout(std::chrono::seconds(120));
    sink_.ExpectConnect().ServeUntil(
        [](const tavoril::loopback::ReceivedFrame&, bool&) { return std::vector<std::vector<uint8_t>>{}; });
    sink_.Start();
    bool connected = false;
    tavoril::NetworkManager::Instance()->ReqConnect_ToLoginServer("127.0.0.1", sink_.Port(),
                                                                  [&] { connected = true; });
    tavoril::loopback::PumpUntil(world, [&] { return connected; });
    serve_ = loopback_server::MatchServing(mismatches_);

    Recording recording;
    recording.frames = frameLimit;
    recording.battleSeed = 1;
    recording.tables = [] {
      sample::LoadCatalogue();
      tavoril::TavorilApp::Instance().InitializeGameConstantData();
      tavoril::replay::UseReplayCharacterModels();
    };
    recording.received.push_back(
        {1, tavoril::BuildMessage<NT::S2C_Battle_Zone_Create>([](flatbuffers::FlatBufferBuilder& b) {
           return NT::CreateS2C_Battle_Zone_Create(b, 0, kMatchMap, NT::BattleZoneType_PVP_Matching,
                                                   kMatchKey);
         })});
    replay_ = std::make_unique<BattleReplay>(world, std::move(recording));
    tavoril::NetworkManager::Instance()->SetUAID(kMatchUAID);
  }
  ~MatchedBattle() {
    replay_.reset();
    tavoril::DiscardReceiveQueue();
    sample::ClearAllTables();
    tavoril::TavorilApp::Instance().InitializeGameConstantData();
  }

  // The answers to the last frame's requests reach the dispatch at the start of this one, as the
  // frame's drain of the receive queue would hand them on.
  void Step() {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& frame : answers_) {
      const uint16_t id = static_cast<uint16_t>(frame[4] | frame[5] << 8);
      tavoril::PacketHandler::Instance().DoAction(id, std::span<const uint8_t>(frame).subspan(6));
    }
    answers_.clear();
    replay_->Step();
    if (battle_) PlayTheCardPhase();
    lastFrameMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const auto& sent = replay_->Sent();
    for (; served_ < sent.size(); ++served_) {
      const tavoril::replay::SentFrame& f = sent[served_];
      if (f.id == tavoril::MessageTraits<NT::C2S_Time_Sync>::id) continue;
      // Without a battle the server goes quiet once the scenes have loaded.
      if (!battle_ && f.id == tavoril::MessageTraits<NT::C2S_Battle_Zone_Load_Complete>::id) quiet_ = true;
      if (quiet_) continue;
      bool done = false;
      for (auto& answer : serve_({f.id, f.payload}, done)) answers_.push_back(std::move(answer));
    }
  }
  // The player's card phase as the match job plays it: a hand card onto its cell of the round, then
  // the skip once the server's answer shows it there. Sent as the screen's drag and button send them.
  void PlayTheCardPhase() {
    if (!BattleManager::Exists()) return;
    BattleManager& battle = *BattleManager::Instance();
    const tavoril::BattleUI* ui = battle.battleUI.get();
    const int round = battle.GetCurrnetRound();
    if (!ui || battle.m_eCurrentBattleState != NT::BattleGameState_Wait || !battle.m_bDrawCardEffectComplete ||
        round < 1 || round > static_cast<int>(std::size(kPlacementCells)) || skippedRound_ == round)
      return;
    const int cell = kPlacementCells[round - 1];
    auto& network = *tavoril::NetworkManager::Instance();
    if (placedRound_ == round) {
      const tavoril::Slot* placed = ui->UIWorldSlotList[static_cast<size_t>(cell)].get();
      if (!placed || !placed->m_CardInfo.IsValid()) return;
      network.SendBattleZoneSkipWaitTime(true);
      skippedRound_ = round;
      return;
    }
    for (const auto& handle : ui->UISlotList) {
      const tavoril::Slot* hand = handle.get();
      if (!hand || !hand->m_CardInfo.IsValid()) continue;
      network.SendBattleZoneCardSwap(NT::CardSlotType_Battle, cell, NT::CardSlotType_Deck, hand->SlotIndex);
      placedRound_ = round;
      return;
    }
  }
  bool ResultShown() const { return BattleManager::Exists() && BattleManager::Instance()->resultPopup.get(); }
  bool Done() const { return replay_->Done() || ResultShown(); }
  double LastFrameMs() const { return lastFrameMs_; }
  int32_t Frame() const { return replay_->Frame(); }
  // Requests the match script did not expect.
  const std::vector<std::string>& Failures() const { return mismatches_; }

 private:
  bool battle_;
  tavoril::loopback::GameServer sink_;
  tavoril::loopback::GameServer::Serve serve_;
  std::vector<std::string> mismatches_;
  std::unique_ptr<BattleReplay> replay_;
  std::vector<std::vector<uint8_t>> answers_;
  size_t served_ = 0;
  bool quiet_ = false;
  int placedRound_ = 0, skippedRound_ = 0;
  double lastFrameMs_ = 0;
};

class Maze {
 public:
  Maze(engine::TestWorld& world, bool battle, int32_t frameLimit)
      : maze_(world, MazeBattle::Options{.seed = 1, .rounds = battle, .frameLimit = frameLimit}) {}
  void Step() { maze_.Step(); }
  bool ResultShown() const { return maze_.ResultShown(); }
  bool Done() const { return maze_.Done(); }
  double LastFrameMs() const { return maze_.LastFrameMs(); }
  int32_t Frame() { return maze_.Battle().Frame(); }
  // What went wrong with the lockstep.
  const std::vector<std::string>& Failures() const { return maze_.Failures(); }

 private:
  MazeBattle maze_;
};

// Each frame's fastest time over every run, in ms; -1 before the battle scene has loaded.
using FrameTimes = std::vector<double>;
std::map<std::string, FrameTimes> frameTimes;  // by benchmark

struct Run {
  int32_t frames = -1;  // -1: the battle did not reach its result popup
  double clientMs = 0;  // the client's frames alone
  std::string failure;  // of the server's part
};

template <typename Battle>
Run RunOnce(bool battle, int32_t frameLimit, FrameTimes* times) {
  auto client = std::make_unique<Client>();
  std::optional<Battle> road;
  road.emplace(client->world, battle, frameLimit);
  Run run;
  while (!road->Done()) {
    const bool loaded = BattleManager::Exists();
    const auto frame = static_cast<size_t>(road->Frame());
    road->Step();
    run.clientMs += road->LastFrameMs();
    if (!times || !loaded) continue;
    if (times->size() <= frame) times->resize(frame + 1, -1);
    double& best = (*times)[frame];
    best = best < 0 ? road->LastFrameMs() : std::min(best, road->LastFrameMs());
  }
  run.frames = battle && !road->ResultShown() ? -1 : road->Frame();
  if (!road->Failures().empty()) run.failure = road->Failures().front();
  return run;
}

template <typename Battle>
int32_t BattleFrameCount() {
  static const int32_t frames = RunOnce<Battle>(true, kFrameLimit, nullptr).frames;
  return frames;
}

template <typename Battle>
void Play(benchmark::State& state, const std::string& kind, bool battle) {
  const int32_t limit = BattleFrameCount<Battle>();
  if (limit < 0) {
    state.SkipWithError("the battle did not reach its result popup");
    return;
  }
  FrameTimes& times = frameTimes[kind + (battle ? "/battle" : "/baseline")];
  Run run;
  for (auto _ : state) {
    run = RunOnce<Battle>(battle, limit, &times);
    // The client's frames stand for the iteration; the set-up and the server's part do not count.
    state.SetIterationTime(run.clientMs / 1000);
  }
  if (!run.failure.empty()) state.SkipWithError(run.failure.c_str());
  if (run.frames < 0) state.SkipWithError("the battle did not reach its result popup");
  state.counters["frames"] = limit;
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(limit) * Recording::kStep,
                                                     benchmark::Counter::kIsIterationInvariantRate);
  if (!battle) return;
  const FrameTimes& base = frameTimes[kind + "/baseline"];
  double work = 0;
  for (size_t f = 0; f < times.size() && f < base.size(); ++f)
    if (times[f] >= 0 && base[f] >= 0) work = std::max(work, times[f] - base[f]);
  state.counters["battle_work_ms"] = work;
}

void BM_MatchBaseline(benchmark::State& state) { Play<MatchedBattle>(state, "match", false); }
void BM_MatchBattle(benchmark::State& state) { Play<MatchedBattle>(state, "match", true); }
void BM_MazeBaseline(benchmark::State& state) { Play<Maze>(state, "maze", false); }
void BM_MazeBattle(benchmark::State& state) { Play<Maze>(state, "maze", true); }

// Whole runs, timed by the client's frames.
void WholeRuns(benchmark::internal::Benchmark* b) {
  b->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
}
// The baselines run first: the battle's work is reckoned against them.
BENCHMARK(BM_MatchBaseline)->Name("match/baseline")->Apply(WholeRuns);
BENCHMARK(BM_MatchBattle)->Name("match/battle")->Apply(WholeRuns);
BENCHMARK(BM_MazeBaseline)->Name("maze/baseline")->Apply(WholeRuns);
BENCHMARK(BM_MazeBattle)->Name("maze/battle")->Apply(WholeRuns);

}  // namespace

int main(int argc, char** argv) {
  return tavoril::bench::RunWithGoals(argc, argv, [](tavoril::bench::Goals& goals) {
    for (const char* kind : {"match", "maze"}) {
      const std::string battle = fmt::format("{}/battle", kind), baseline = fmt::format("{}/baseline", kind);
      if (auto ratio = goals.Ratio(battle, baseline))
        fmt::print("{} battle / baseline, the client's frames: {:.2f} (no goal)\n", kind, *ratio);
      goals.AtMost(
          fmt::format("{} battle, worst frame's battle work (battle less baseline), ms", kind).c_str(),
          goals.Runs().Counter(battle, "battle_work_ms"), 1);
      goals.AtLeast(fmt::format("{} battle, battle seconds / wall seconds", kind).c_str(),
                    goals.Runs().Counter(battle, "x_real_time"), 500);
    }
  });
}
