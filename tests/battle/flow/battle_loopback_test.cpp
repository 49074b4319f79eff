// A replayed round as the server sends it: frames over the loopback server, drained by the network
// layer, applied by BattleManager at its fixed steps; and the recorded round, which must replay the
// same step for step whether its frames come over the loopback server or straight to the dispatch.
#include <gtest/gtest.h>

#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "data/tbl.h"
#include "engine/anim/animator.h"
#include "net/packet_handler.h"
#include "testing/battle_recording.h"
#include "testing/recording_battle_ui.h"
#include "tests/battle/flow/lockstep_server.h"
#include "tests/net/net_fixture.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;
constexpr float kStep = 0.125f;

TEST(BattleLoopback, ABurstReplaysFromItsStateChangeAndTheRoundIsReportedOnce) {
  NetClient client;
  client.world.SetFixedDeltaTime(kStep);
  TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([
    {"ID": 1, "RowCount": 8, "ColumnCount": 5, "CellWidth": 2, "CellHeight": 2}])");
  client.network->SetBattleZoneType(NT::BattleZoneType_PVP_Matching);
  client.network->SetBattleMapID(1);
  auto* ui = engine::Object::Create("BattleUI")->AddComponent<RecordingBattleUI>();
  auto* bm = BattleManager::Instance();
  bm->battleUI = ui->GetHandle<BattleUI>();
  client.world.Step(kStep);  // the set-up
  std::vector<BattleCharacter*> characters;
  for (auto [id, cell] : {std::pair{1, 0}, {2, 10}}) {
    auto* c = engine::Object::Create(fmt::format("Character{}", id))->AddComponent<BattleCharacter>();
    c->CharacterID = id;
    c->SetPosition(cell);
    bm->m_listCharacterInfo.push_back(c->GetHandle<BattleCharacter>());
    characters.push_back(c);
  }

  loopback::GameServer server;
  server.ExpectConnect()
      .Reply<NT::S2C_Battle_Zone_Change_State>(
          [](FB& b) { return NT::CreateS2C_Battle_Zone_Change_State(b, NT::BattleGameState_Play, 1, 0, 3); })
      .Reply<NT::S2C_Battle_Zone_Character_Move>(
          [](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Move(b, 0.5f, 2, 15, 10); })
      .Reply<NT::S2C_Battle_Zone_Character_Damage>([](FB& b) {
        return NT::CreateS2C_Battle_Zone_Character_Damage(b, 0.5f, 99, 10, 1, false, NT::CharacterDamageType_None, 0);
      })
      .Reply<NT::S2C_Battle_Zone_Character_Move>(
          [](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Move(b, 0.6f, 1, 3, 0); })
      .Reply<NT::S2C_Battle_Zone_Change_State>(
          [](FB& b) { return NT::CreateS2C_Battle_Zone_Change_State(b, NT::BattleGameState_RoundEnd, 1, 0, 0); })
      .Expect<NT::C2S_Battle_Zone_Round_Result_Complete>();
  server.Start();
  bool ended = false;
  client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { ended = true; });
  ASSERT_TRUE(client.Pump([&] { return ended && bm->m_ConQueueBattleStateCommandPacket.size() == 2; }));
  ASSERT_EQ(bm->m_ConQueueBattleCommandPacket.size(), 3u);

  client.world.Step(kStep);
  EXPECT_EQ(bm->m_eCurrentBattleState, NT::BattleGameState_Play);
  EXPECT_EQ(ui->EnemyCardCountText->GetText(), "3/10");
  EXPECT_TRUE(engine::Approximately(characters[1]->MovePosition(),
                                    *GridManager::Instance()->GetBattleZoneCellPosition(15)));
  EXPECT_FALSE(characters[0]->IsFindMovePosition());  // behind the lost damage: next step

  client.world.Advance(2, kStep);  // the move is the round's: replayed before its end, not kept for the next
  EXPECT_EQ(bm->m_eCurrentBattleState, NT::BattleGameState_RoundEnd);
  EXPECT_TRUE(characters[0]->IsFindMovePosition());
  EXPECT_TRUE(bm->m_ConQueueBattleCommandPacket.empty());
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty());
  size_t reports = 0;
  for (auto& f : server.Received()) reports += f.id == MessageTraits<NT::C2S_Battle_Zone_Round_Result_Complete>::id;
  EXPECT_EQ(reports, 1u);
  TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
}

// A server that only takes what the client sends, for runs whose frames go straight to the dispatch.
struct Listener {
  explicit Listener(NetClient& client) {
    server.AnswerTimeSync(false);
    server.ExpectConnect();
    server.Start();
    Connect(client, server);
  }
  loopback::GameServer server;
};

enum class Delivery { Loopback, Direct };

struct ReplayRun {
  std::vector<replay::StepDigest> digests;
  std::vector<replay::SentFrame> sent;
};

// The whole recording, its frames over the loopback server or handed to the dispatch; the direct
// run still sends over a connection, to a server that only listens.
ReplayRun RunRecording(Delivery delivery) {
  ReplayRun run;
  const replay::Recording recording = replay::RecordedFight();
  NetClient client;
  std::optional<LockstepServer> lockstep;
  std::optional<Listener> listener;
  replay::BattleReplay::Feed feed = replay::BattleReplay::HandToDispatch;
  if (delivery == Delivery::Loopback) {
    lockstep.emplace(recording);
    Connect(client, lockstep->server);
    feed = [&](const auto& frames) { lockstep->Feed(frames); };
  } else {
    listener.emplace(client);
  }
  {
    replay::BattleReplay battle(client.world, recording, feed);
    battle.Run(&run.digests);
    run.sent = battle.Sent();
  }
  if (lockstep) {
    EXPECT_TRUE(lockstep->server.Done());
    EXPECT_TRUE(lockstep->server.Failures().empty());
  }
  ObjectPoolManager::Reset();
  return run;
}

TEST(BattleLoopback, TheRecordedRoundOverTheServerLeavesEachCharacterAsTheServerSaid) {
  const replay::Recording recording = replay::RecordedFight();
  NetClient client;
  LockstepServer lockstep(recording);
  Connect(client, lockstep.server);
  replay::BattleReplay battle(client.world, recording, [&](const auto& frames) { lockstep.Feed(frames); });
  using Id = uint16_t;
  const Id enter = MessageTraits<NT::C2S_Battle_Zone_Enter>::id;
  const Id drawDone = MessageTraits<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>::id;
  const Id roundDone = MessageTraits<NT::C2S_Battle_Zone_Round_Result_Complete>::id;
  auto runTo = [&](int32_t frame) {
    while (battle.Frame() < frame) battle.Step();
  };

  runTo(replay::kLostDamageFrame + 2);  // the frame's drain, then the step that loses the hit
  const engine::Vec3 cell13 = *GridManager::Instance()->GetBattleZoneCellPosition(13);
  EXPECT_FALSE(engine::Approximately(battle.Character(replay::kMine2)->MovePosition(), cell13));
  battle.Step();
  EXPECT_TRUE(engine::Approximately(battle.Character(replay::kMine2)->MovePosition(), cell13));

  // The death of an absent character holds nothing up: the shield behind it comes in the same step.
  runTo(replay::kAbsentDeathFrame + 2);
  EXPECT_EQ(battle.Character(replay::kMine2)->ShieldHP, 30);

  // Played at 3.0 and 4.0 on a clock of 3.5: only the late one starts its clip part-way.
  runTo(replay::kLateAttacksFrame + 2);
  auto clipStarts = [&](int32_t id) {
    std::vector<std::pair<std::string, float>> plays;
    for (const auto& r :
         battle.Character(id)->CharacterAnimator->HistoryOf(engine::anim::Animator::Record::Kind::Play))
      plays.emplace_back(r.name, r.value);
    return plays;
  };
  EXPECT_EQ(battle.Character(replay::kMine1)->State, CharacterState::ATTACK);
  EXPECT_TRUE(clipStarts(replay::kMine1).empty());
  EXPECT_EQ(clipStarts(replay::kEnemy1), (std::vector<std::pair<std::string, float>>{{"ATTACK_1", 0.5f}}));

  runTo(replay::kRoundEndFrame + 1);  // the last step before RoundEnd
  EXPECT_TRUE(battle.Manager().RecvBattleEndCommand);
  struct Final {
    int32_t id, hp, sp, shield;
    CharacterState state;
    int32_t cell;
  };
  for (const Final& f :
       std::initializer_list<Final>{{replay::kMine1, 275, 20, 0, CharacterState::ATTACK, 17},
                                    {replay::kMine2, 235, 30, 0, CharacterState::ATTACK, 13},
                                    {replay::kEnemy1, 350, 10, 0, CharacterState::ATTACK, 22},
                                    {replay::kEnemy2, 0, 0, 0, CharacterState::DIE, 32}}) {
    SCOPED_TRACE(f.id);
    const BattleCharacter* c = battle.Character(f.id);
    ASSERT_TRUE(c);
    EXPECT_EQ(std::tuple(c->HP, c->SP, c->ShieldHP, c->State, c->CurrentIndex()),
              std::tuple(f.hp, f.sp, f.shield, f.state, f.cell));
  }

  battle.Run();
  EXPECT_EQ(battle.Manager().m_eCurrentBattleState, NT::BattleGameState_RoundEnd);
  EXPECT_EQ(battle.FramesSent(enter), (std::vector<int32_t>{1}));  // no match was sought: at once
  EXPECT_EQ(battle.FramesSent(drawDone).size(), 1u);
  EXPECT_EQ(battle.FramesSent(roundDone).size(), 1u);  // once, however long RoundEnd lasts
  EXPECT_TRUE(lockstep.server.Done());
  EXPECT_TRUE(lockstep.server.Failures().empty());
}

TEST(BattleLoopback, TheEnterRequestAndTheLoadReportLeaveOnTheirFrames) {
  struct Case {
    int32_t matchingId;
    bool reEnter;
    std::vector<int32_t> enter, loadComplete;
  };
  // The zone's enter on frame 18 loads the battle scene, whose manager starts on frame 68.
  for (const Case& c : {Case{0, false, {1}, {96}},   // the versus intro reports the load
                        Case{5, false, {17}, {96}},  // a sought match enters 2 s later
                        Case{0, true, {1}, {72}}}) {  // a re-entry reports it 0.5 s in
    SCOPED_TRACE(c.matchingId);
    SCOPED_TRACE(c.reEnter);
    NetClient client;
    Listener listener(client);
    client.network->SetBattleMatchingID(c.matchingId);
    client.network->SetBattleZoneReEnter(c.reEnter);
    {
      replay::BattleReplay battle(client.world, replay::RecordedFight());
      while (battle.Frame() < replay::kWaitFrame) battle.Step();
      EXPECT_EQ(battle.FramesSent(MessageTraits<NT::C2S_Battle_Zone_Enter>::id), c.enter);
      EXPECT_EQ(battle.FramesSent(MessageTraits<NT::C2S_Battle_Zone_Load_Complete>::id), c.loadComplete);
    }
    ObjectPoolManager::Reset();
  }
}

TEST(BattleLoopback, TheRecordedRoundReplaysBitForBitOverTheServerAndByDirectHandOff) {
  ReplayRun loopback = RunRecording(Delivery::Loopback);
  ReplayRun direct = RunRecording(Delivery::Direct);
  ReplayRun again = RunRecording(Delivery::Direct);
  ASSERT_EQ(loopback.digests.size(), static_cast<size_t>(replay::RecordedFight().frames));
  EXPECT_EQ(replay::FirstDifference(loopback.digests, direct.digests), std::nullopt);
  EXPECT_EQ(replay::FirstDifference(direct.digests, again.digests), std::nullopt);
  EXPECT_FALSE(loopback.sent.empty());
  EXPECT_EQ(loopback.sent, direct.sent);
  EXPECT_EQ(direct.sent, again.sent);
}

TEST(BattleReplayDigest, NamesTheFirstStepAndFieldThatDiffer) {
  using replay::StepDigest;
  const std::vector<StepDigest> a{{{"battle clock", 0}, {"character 2 HP", 80}},
                                  {{"battle clock", 1}, {"character 2 HP", 80}}};
  std::vector<StepDigest> b = a;
  EXPECT_EQ(replay::FirstDifference(a, b), std::nullopt);
  b[1][1].value = 70;
  b[1][0].value = 2;
  EXPECT_EQ(replay::FirstDifference(a, b), "step 1: battle clock 1 against 2");
  b[1][0].value = 1;
  EXPECT_EQ(replay::FirstDifference(a, b), "step 1: character 2 HP 80 against 70");
  b.pop_back();
  EXPECT_EQ(replay::FirstDifference(a, b), "2 steps against 1");
}

}  // namespace
}  // namespace tavoril
