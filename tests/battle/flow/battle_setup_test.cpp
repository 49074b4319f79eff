// The battle's set-up when its scene has loaded, against the loopback server where it reports
// the load.
#include <gtest/gtest.h>

#include "app/device_config_manager.h"
#include "app/tavoril_app.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "testing/recording_battle_ui.h"
#include "tests/net/net_fixture.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;

// Loads a battle manager beside a recording screen in a test world, then checks its fields, the
// screen's recorded calls and what a loopback server receives. The battle type, users and
// preferences have to be in place before LoadBattle and the next frame, because the set-up reads
// them as it runs. Delays are measured on the virtual clock, while Pump gives real time for
// network traffic. The two zone-entry tests load no battle and share one helper that answers the
// connection with a created zone.
struct BattleSetupTest : ::testing::Test {
  NetClient client;
  RecordingBattleUI* ui = nullptr;

  void SetUp() override {
    // SetBattleMapID(1) below picks this row, so a battle loaded without it would have no board
    // size to work from.
    TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([
      {"ID": 1, "RowCount": 8, "ColumnCount": 5, "CellWidth": 2, "CellHeight": 2}])");
    client.network->SetUAID(7);
    client.network->SetBattleMapID(1);
  }
  void TearDown() override {
    // The tutorial test sets IsTutorial on this shared manager, and the flag must not reach the
    // next test.
    UIManager::Reset();
    TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
  }
  // The battle scene's screen and manager, started by the next frame.
  BattleManager* LoadBattle() {
    ui = engine::Object::Create("BattleUI")->AddComponent<RecordingBattleUI>();
    auto* bm = BattleManager::Instance();
    // The screen is attached before any frame runs, so the set-up finds it on its first frame.
    bm->battleUI = ui->GetHandle<BattleUI>();
    return bm;
  }
  size_t LoadCompletes(const loopback::GameServer& server) const {
    size_t n = 0;
    // The comparison adds 1 for a matching frame and 0 for another, so other traffic is not
    // counted.
    for (auto& f : server.Received()) n += f.id == MessageTraits<NT::C2S_Battle_Zone_Load_Complete>::id;
    return n;
  }
  void Connect(loopback::GameServer& server) {
    server.Start();
    bool ended = false;
    client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { ended = true; });
    // A failed ASSERT returns only from this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(client.Pump([&] { return ended; }));
  }
};

TEST_F(BattleSetupTest, AReEntryReportsTheLoadHalfASecondLaterWithoutAnIntro) {
  loopback::GameServer server;
  server.ExpectConnect().Expect<NT::C2S_Battle_Zone_Load_Complete>();
  ASSERT_NO_FATAL_FAILURE(Connect(server));
  client.network->SetBattleZoneType(NT::BattleZoneType_PVP_Matching);
  client.network->SetBattleZoneReEnter(true);
  LoadBattle();
  client.world.Advance(0.4, 0.1f);
  // The predicate is never true, so this waits out the 100 ms. A report sent too early would reach
  // the server in that time and spoil the zero count below.
  client.Pump([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(LoadCompletes(server), 0u);
  // 0.4 s and 0.2 s make 0.6 s, just past the half second.
  client.world.Advance(0.2, 0.1f);
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  EXPECT_EQ(LoadCompletes(server), 1u);
  EXPECT_EQ(ui->CountOf("PlayVersusEffect_PVP"), 0u);
  EXPECT_TRUE(ui->UserDozoz->ActiveSelf());
}

TEST_F(BattleSetupTest, AnOpponentGetsTheVersusIntroWithBothNames) {
  client.network->SetBattleZoneType(NT::BattleZoneType_PVP_Matching);
  // Emptied first, so that the two users found later are exactly the ones added here.
  client.network->BattleGameUserInfos.clear();
  // Id 7 is the UAID given in SetUp, so the first user is the local player and 9 the opponent.
  for (auto [uaid, name] : {std::pair{7, "나"}, {9, "상대"}}) {
    flatbuffers::FlatBufferBuilder b;
    b.Finish(NT::CreateBattleZoneUserInfoDirect(b, uaid, name));
    // The buffer dies with its builder at the end of each pass, so the pointer is good only during
    // this call.
    client.network->AddBattleGameUserInfo(flatbuffers::GetRoot<NT::BattleZoneUserInfo>(b.GetBufferPointer()));
  }
  auto* bm = LoadBattle();
  client.world.Advance(0.6, 0.1f);
  ASSERT_EQ(bm->m_BattleUserInfo.size(), 2u);
  auto intro = ui->CallsOf("PlayVersusEffect_PVP");
  ASSERT_EQ(intro.size(), 1u);
  EXPECT_NE(intro[0].args.find("나"), std::string::npos);
  EXPECT_NE(intro[0].args.find("상대"), std::string::npos);
  EXPECT_FALSE(bm->m_bEnablePVEAIProcess);
}

TEST_F(BattleSetupTest, OnlyAShadowPreferenceOfOneTurnsShadowsOn) {
  struct Case { std::optional<int> value; bool on; };
  // The unset case has to come first: SetInt stores a value, and no later pass removes it. The
  // value 2 shows that the test is for exactly 1, not for any nonzero number.
  for (auto [value, on] : std::initializer_list<Case>{{std::nullopt, true}, {1, true}, {0, false}, {2, false}}) {
    SCOPED_TRACE(value.value_or(-1));
    if (value) DeviceConfigManager::Instance().SetInt("Shadow", *value);
    auto* bm = LoadBattle();
    client.world.Step();
    EXPECT_EQ(bm->Shadow(), on);
    client.world.Destroy(&bm->GetObject());
    // Another frame after Destroy lets the old manager go before the next pass loads a new one.
    client.world.Step();
  }
}

TEST_F(BattleSetupTest, TheTutorialsSetUpWithoutAServer) {
  UIManager::Instance()->IsTutorial = true;
  auto* bm = LoadBattle();  // the maze tutorial: no maze-end bit yet
  client.world.Step();
  EXPECT_EQ(client.network->BattleZoneType, NT::BattleZoneType_PVE);
  // The set-up mirrors the grid; the maze overlay, starting in the same frame, lays it out again
  // for the South side.
  EXPECT_FALSE(GridManager::Instance()->IsReversed());
  EXPECT_EQ(bm->m_iMaxBattleRound, 4);
  client.world.Destroy(&bm->GetObject());
  client.world.Step();

  // With the maze-end step recorded, the same tutorial flag now leads to the second tutorial, a
  // PVP battle against a bot.
  UserInfoManager::Instance()->SetTutorialStep(static_cast<int32_t>(TutorialID::MazeEnd));
  bm = LoadBattle();
  client.world.Step();
  EXPECT_EQ(client.network->BattleZoneType, NT::BattleZoneType_PVP_Matching);
  EXPECT_FALSE(GridManager::Instance()->IsReversed());
  ASSERT_EQ(bm->m_BattleUserInfo.size(), 2u);
  EXPECT_EQ(bm->m_BattleUserInfo[1].NickName, "튜토리얼봇");
  EXPECT_EQ(bm->m_BattleUserInfo[1].MaxEnergy, 600);
}

// The zone-created reply, then the enter request it leads to, 2 s later when a match was sought.
void CreatedZoneIsEntered(BattleSetupTest& t, int32_t matching) {
  auto& client = t.client;
  client.network->SetBattleMatchingID(matching);
  int closed = 0;
  BattleZoneHandlers::CloseMatchingWait = [&] { ++closed; };
  loopback::GameServer server;
  server.ExpectConnect()
      .Reply<NT::S2C_Battle_Zone_Create>([](flatbuffers::FlatBufferBuilder& b) {
        // The map id 11 and key 22 differ, so an enter request that mixed them up would fail the
        // checks below.
        return NT::CreateS2C_Battle_Zone_Create(b, 0, 11, NT::BattleZoneType_PVP_Matching, 22);
      })
      .Expect<NT::C2S_Battle_Zone_Enter>([](const NT::C2S_Battle_Zone_Enter& m) {
        EXPECT_EQ(m.UniqueMapID(), 11);
        EXPECT_EQ(m.KeyNumber(), 22);
      });
  ASSERT_NO_FATAL_FAILURE(t.Connect(server));
  // The stored map id shows that the reply has been handled, so the delay is measured from here.
  ASSERT_TRUE(client.Pump([&] { return client.network->UniqueMapID == 11; }));
  if (matching) {
    // 1.9 s is still short of the two seconds; the 0.2 s further down brings it to 2.1 s.
    client.world.Advance(1.9, 0.1f);
    client.Pump([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(server.Done());
    client.world.Advance(0.2, 0.1f);
  }
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty());
  // The waiting window is closed once for a sought match and not at all when the matching id is 0.
  EXPECT_EQ(closed, matching ? 1 : 0);
  EXPECT_EQ(client.network->BattleZoneKeyNumber, 22);
  BattleZoneHandlers::CloseMatchingWait = nullptr;
}

TEST_F(BattleSetupTest, AGaugeOfNoSoulPointsIsKeptAndLogged) {
  // The two gauges differ, so reading the PVE one by mistake would give 100 instead of 0.
  TBL::GAMECONSTANTDATA_TABLE::LoadFromJson(R"([{"ID": 1, "Name": "PVP_SG_Value", "IntValue": 0},
                                                 {"ID": 2, "Name": "PVE_SG_Value", "IntValue": 100}])");
  // The app takes its constants from the table at this call, so it must follow the load.
  TavorilApp::Instance().InitializeGameConstantData();
  client.network->SetBattleZoneType(NT::BattleZoneType_PVP_Matching);
  // Capturing starts before the frame that runs the set-up, or the message would be missed.
  engine::log::Capture log;
  BattleManager* bm = LoadBattle();
  client.world.Step();
  EXPECT_EQ(bm->SPGaugePoint, 0);
  EXPECT_TRUE(log.Contains("holds 0 soul points")) << log.All();
  TBL::GAMECONSTANTDATA_TABLE::Clear();
  // The app outlives the test, so it reads the emptied table again instead of keeping the zero
  // gauge.
  TavorilApp::Instance().InitializeGameConstantData();
}

TEST_F(BattleSetupTest, ACreatedZoneIsEnteredAtOnce) { CreatedZoneIsEntered(*this, 0); }

TEST_F(BattleSetupTest, ACreatedZoneOfASoughtMatchIsEnteredTwoSecondsLater) { CreatedZoneIsEntered(*this, 5); }

}  // namespace
}  // namespace tavoril
