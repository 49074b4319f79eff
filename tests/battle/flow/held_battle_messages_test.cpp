// Battle messages that come while the zone's battle scene loads: the client's own "BattleScene",
// loaded by the zone's enter reply, takes them once its set-up and screen are ready; they belong to
// their zone and go with its scene.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/assets/prefab_const_data.h"
#include "app/pool/object_pool_manager.h"
#include "app/services/analytics_event_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "data/tbl.h"
#include "protocol/message_builder.h"
#include "scene/scene_change_manager.h"
#include "testing/deliver_message.h"
#include "tests/net/net_fixture.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;

constexpr int32_t kMe = 7, kOther = 9;

struct HeldBattleMessagesTest : ::testing::Test {
  NetClient client;

  void SetUp() override {
    client.world.DontDestroyOnLoad(&client.root->GetObject());
    client.network->SetUAID(kMe);
    TBL::LOADINGTIPDATA_TABLE::LoadFromJson("[]");
    TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([
      {"ID": 1, "BattleMapSceneName": "PVPMap_01", "RowCount": 3, "ColumnCount": 5, "BattleSlotCount": 5,
       "SlotSizeWidth": 140, "SlotSizeHeight": 90, "SlotSpacing_X": 10, "SlotSpacing_Y": 10}])");
    for (const char* name : {"CardSlot", "CardBattleSlot", "CardInfoTooltip"})
      PrefabConstData::dic[name] = std::string("UI/") + name;
    auto* ui = UIManager::Instance();
    ui->InitManager();
    ui->LoadingUI_Init();
    // "BattleScene" is the client's own; the others stand empty.
    for (const char* name : {"scene_empty", "LobbyScene", "PVPMap_01"})
      client.world.RegisterScene(name, [](engine::Scene&) {});
  }
  void TearDown() override {
    BattleZoneHandlers::DiscardHeld();
    SceneChangeManager::Reset();
    ObjectPoolManager::Reset();
    UserInfoManager::Reset();
    AnalyticsEventManager::Reset();
    UIManager::Reset();
    PrefabConstData::dic.clear();
    TBL::LOADINGTIPDATA_TABLE::Clear();
    TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
  }

  bool Loading() const { return SceneChangeManager::IsInstancing() && SceneChangeManager::Instance()->IsLoading(); }
  void FinishChange() { ASSERT_TRUE(client.world.RunUntil([&] { return !Loading(); }, 20)); }

  static void Enter(int32_t uniqueMapId) {
    Deliver<NT::S2C_Battle_Zone_Enter>([&](FB& b) {
      std::vector users{NT::CreateBattleZoneUserInfoDirect(b, kMe, "나", 1000, 900, NT::BattleTeamType_Red,
                                                           NT::BattleLocationType_South),
                        NT::CreateBattleZoneUserInfoDirect(b, kOther, "상대", 1000, 900, NT::BattleTeamType_Blue,
                                                           NT::BattleLocationType_North)};
      return NT::CreateS2C_Battle_Zone_EnterDirect(b, 0, uniqueMapId, 1, NT::BattleZoneType_PVP_Matching,
                                                   NT::BattleTeamType_Red, NT::BattleLocationType_South, 0,
                                                   &users);
    });
  }
  static void SoulPoint(int32_t uaid, int32_t points) {
    Deliver<NT::S2C_Battle_Zone_Update_SoulPoint>(
        [&](FB& b) { return NT::CreateS2C_Battle_Zone_Update_SoulPoint(b, uaid, points, 0, 0, 0); });
  }
  static void ChangeState(NT::BattleGameState state, int32_t round) {
    Deliver<NT::S2C_Battle_Zone_Change_State>(
        [&](FB& b) { return NT::CreateS2C_Battle_Zone_Change_State(b, state, round, 30, 0); });
  }
  static int32_t SoulPointOf(int32_t uaid) {
    const BattleUserInfo* user = BattleManager::Instance()->GetBattleUserInfo(uaid);
    return user ? user->SoulPoint : -1;
  }
};

TEST_F(HeldBattleMessagesTest, TheyReachTheBattleOnceItsSetUpAndScreenAreReadyInTheOrderReceived) {
  Enter(11);
  SoulPoint(kMe, 10);
  SoulPoint(kOther, 20);
  SoulPoint(kMe, 30);
  EXPECT_EQ(BattleZoneHandlers::HeldCount(), 3u);
  // The scene has come and its manager is awake, but nothing of the battle is set up yet.
  ASSERT_TRUE(client.world.RunUntil([] { return BattleManager::Exists(); }, 20));
  SoulPoint(kOther, 25);
  EXPECT_EQ(BattleZoneHandlers::HeldCount(), 4u);
  FinishChange();

  EXPECT_EQ(BattleZoneHandlers::HeldCount(), 0u);
  BattleManager& bm = *BattleManager::Instance();
  ASSERT_TRUE(bm.battleUI);
  EXPECT_EQ(SoulPointOf(kMe), 30);
  EXPECT_EQ(SoulPointOf(kOther), 25);
  SoulPoint(kMe, 40);  // from now on at once
  EXPECT_EQ(SoulPointOf(kMe), 40);
}

TEST_F(HeldBattleMessagesTest, TheyGoWithTheirZoneAndTheNextBattleHasOnlyItsOwn) {
  Enter(11);
  FinishChange();
  ASSERT_TRUE(BattleManager::Exists());
  Deliver<NT::S2C_Battle_Zone_Exit>([](FB& b) { return NT::CreateS2C_Battle_Zone_Exit(b, 0); });
  FinishChange();
  ASSERT_FALSE(BattleManager::Exists());
  ASSERT_NE(client.network->BattleZoneType, NT::BattleZoneType_None);  // the zone is still recorded
  // A late message of the battle that has gone is not kept for another.
  ChangeState(NT::BattleGameState_Result, 3);
  EXPECT_EQ(BattleZoneHandlers::HeldCount(), 0u);

  Enter(12);
  ChangeState(NT::BattleGameState_Wait, 1);
  FinishChange();
  client.world.Step();  // the manager's first step once the change is over
  BattleManager& bm = *BattleManager::Instance();
  EXPECT_EQ(bm.m_eCurrentBattleState, NT::BattleGameState_Wait);
  EXPECT_EQ(bm.m_iBattleRound, 1);
  EXPECT_TRUE(bm.m_ConQueueBattleStateCommandPacket.empty());
}

TEST_F(HeldBattleMessagesTest, AResetSessionKeepsNothingHeld) {
  Enter(11);
  ChangeState(NT::BattleGameState_Wait, 1);
  ASSERT_EQ(BattleZoneHandlers::HeldCount(), 1u);
  // A reboot closes the sessions and the client comes up with a new dispatch table.
  ResetNetworkManagers();
  SessionManager::Instance()->Init();
  EXPECT_EQ(BattleZoneHandlers::HeldCount(), 0u);
}

}  // namespace
}  // namespace tavoril
