#include "testing/maze_battle.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>
#include <utility>

#include "app/services/analytics_event_manager.h"
#include "app/tavoril_app.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/card_drag_manager.h"
#include "data/tbl.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "protocol/messages.h"
#include "testing/net_pump.h"
#include "testing/recording_battle_ui.h"
#include "testing/sample_data.h"
#include "testing/test_world.h"
#include "user/user_info_manager.h"

namespace tavoril::replay {

namespace {

namespace NT = NetworkTavoril;
using Scripted = loopback::ScriptedBattleServer;

constexpr int32_t kUniqueMapID = 7;
// Sample cards: a class-1 and a class-3 melee character, a character-upgrade and a buff support,
// and the maze's monster.
constexpr int32_t kClass1 = 1001000, kClass3 = 1006000, kUpgrade = 2002000, kBuff = 2001000, kMonster = 5001000;

Scripted::Monster MonsterAt(int32_t id, int32_t cell) { return {id, cell, kMonster, 1, 400}; }

// Round 1: two equal characters to combine, a third with an upgrade to put on it; round 2 (hard):
// one more character and a buff support for a character the fight's stream picks; round 3 (boss):
// a card to combine onto the board's class-3 character.
void Script(Scripted& s) {
  s.uaid = kMyUAID;
  s.mazeId = MazeBattle::kMazeId;
  s.SetRound(1, 3);
  Scripted::Maze maze;
  maze.mapId = MazeBattle::kMazeId;
  maze.nickname = "나";
  maze.deck = {{kClass1, 1}, {kClass3, 1}, {kUpgrade, 1}, {kBuff, 1}};
  maze.first = {{{kClass1, 1, 1, {}}, {kClass1, 1, 1, {}}, {kClass3, 1, 1, {}}, {kUpgrade, 1, 1, {}}},
                30,
                {MonsterAt(101, 22), MonsterAt(102, 27)}};
  maze.rewards = {{1, 300}};
  maze.totalPlayTime = 95;
  maze.totalUseCardCount = 8;
  s.maze = std::move(maze);
  s.rounds = {{{{kBuff, 1, 1, {}}, {kClass1, 1, 1, {}}}, 30, {MonsterAt(103, 22), MonsterAt(104, 27)}},
              {{{kClass3, 1, 1, {}}}, 30, {MonsterAt(105, 22), MonsterAt(106, 27)}}};
}

// Sleeps between looks: a waiting thread that only yielded would keep a core from the server's and
// the socket's threads on a busy machine, and slow the very answers it waits for.
template <typename Done>
bool WaitFor(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  return true;
}

}  // namespace

MazeBattle::MazeBattle(engine::TestWorld& world, Options options) : world_(world) {
  server_ = std::make_unique<loopback::GameServer>();
  server_->AnswerTimeSync(false);
  server_->SetStepTimeout(std::chrono::seconds(120));
  server_->ExpectConnect();
  scripted_ = std::make_unique<Scripted>(*server_);
  Script(*scripted_);
  scripted_->maze->openOnLoad = options.rounds;
  scripted_->HoldAnswers();
  server_->Start();
  bool connected = false;
  NetworkManager::Instance()->ReqConnect_ToLoginServer("127.0.0.1", server_->Port(), [&] { connected = true; });
  if (!loopback::PumpUntil(world_, [&] { return connected; })) failures_.push_back("no connection");

  Recording recording;
  recording.frames = options.frameLimit;
  recording.battleSeed = options.seed;
  recording.tables = [] {
    sample::LoadCatalogue();
    TavorilApp::Instance().InitializeGameConstantData();
    // The sample's characters and monsters.
    UseReplayCharacterModels();
  };
  recording.received.push_back({1, BuildMessage<NT::S2C_Battle_Zone_Create>([](flatbuffers::FlatBufferBuilder& b) {
                                  return NT::CreateS2C_Battle_Zone_Create(b, 0, kUniqueMapID, NT::BattleZoneType_PVE, 0);
                                })});
  battle_ = std::make_unique<BattleReplay>(world_, std::move(recording),
                                           [this](const std::vector<const RecordedFrame*>& frames) {
                                             for (const RecordedFrame* f : frames)
                                               scripted_->Push(loopback::FrameOf(f->message));
                                             AwaitServer();
                                           });
  world_.RegisterScene("MazeMap_01", [](engine::Scene&) {});
  // A maze already cleared once: its Auto button is shown.
  UserInfoManager& user = *UserInfoManager::Instance();
  user.MazeClearList = {kMazeId};
  user.SetClass(4);
  user.SetLevel(17);
  AnalyticsEventManager::Instance()->EnableSendEvent = true;
}

MazeBattle::~MazeBattle() {
  scripted_->ReleaseAnswers(SIZE_MAX);
  battle_.reset();
  server_.reset();  // its thread goes before the serving step it runs
  scripted_.reset();
  DiscardReceiveQueue();
  sample::ClearAllTables();
  TavorilApp::Instance().InitializeGameConstantData();
}

std::vector<std::string> MazeBattle::ServerFailures() const { return server_->Failures(); }

bool MazeBattle::ResultShown() const {
  return BattleManager::Exists() && battle_->UI().shownResult != nullptr;
}

bool MazeBattle::Done() const { return battle_->Done() || ResultShown(); }

size_t MazeBattle::RequestsSent() const {
  size_t n = 0;
  for (const SentFrame& f : battle_->Sent()) n += f.id != MessageTraits<NT::C2S_Time_Sync>::id;
  return n;
}

void MazeBattle::Step() {
  const auto start = std::chrono::steady_clock::now();
  battle_->Step();
  lastFrameMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!sceneSupplied_ && BattleManager::Exists()) {
    sceneSupplied_ = true;
    battle_->Manager().MaxArrangement = kMaxArrangement;
    battle_->UI().countsBoard = true;
    // The screen's drag manager, through which the setup agent drops its cards.
    BuildCardDragManager(battle_->UI().UICanvaseSafeArea.get());
  }
  // The player switches automatic play on as soon as the button shows.
  if (sceneSupplied_ && !autoSwitchedOn_ && battle_->UI().AutoButtonShown()) {
    autoSwitchedOn_ = true;
    battle_->UI().OnClickAutoButton();
  }
  AwaitServer();
}

void MazeBattle::AwaitServer() {
  const size_t sent = RequestsSent();
  // Once the battle result has gone out the serving has ended and nothing more is answered.
  if (!WaitFor([&] { return scripted_->Requests().size() >= sent || server_->Done(); }))
    failures_.push_back(fmt::format("frame {}: the server read {} of {} requests", battle_->Frame(),
                                    scripted_->Requests().size(), sent));
  scripted_->ReleaseAnswers(sent);
  WaitFor([&] { return scripted_->Answered() >= sent || server_->Done(); });
  const size_t due = scripted_->FramesOut() - framesTaken_;
  if (!WaitFor([&] { return ReceiveQueue().size_approx() >= due; }))
    failures_.push_back(fmt::format("frame {}: {} of {} answers arrived", battle_->Frame(),
                                    ReceiveQueue().size_approx(), due));
  framesTaken_ += due;
}

}  // namespace tavoril::replay
