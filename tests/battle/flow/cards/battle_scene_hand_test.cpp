// The hand of the client's own "BattleScene", loaded by the zone's enter reply with the screen its
// templates build: drawn cards come through the registered handlers, and a finger drags one of
// them from the hand onto a cell of the player's half through the hit test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/assets/prefab_const_data.h"
#include "app/pool/object_pool_manager.h"
#include "app/services/analytics_event_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "battle/flow/cards/card.h"
#include "battle/flow/cards/card_drag_manager.h"
#include "battle/flow/cards/slot.h"
#include "battle/screen/battle_ui.h"
#include "engine/io/files.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "protocol/message_builder.h"
#include "scene/scene_change_manager.h"
#include "testing/deliver_message.h"
#include "testing/sample_data.h"
#include "tests/battle/flow/lockstep_server.h"
#include "tests/net/net_fixture.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
namespace eui = engine::ui;
using FB = flatbuffers::FlatBufferBuilder;

constexpr int32_t kMe = 1001, kOther = 8;
constexpr float kStep = 0.02f;
// Sample cards with rating frames; the sample's first map is 5 columns by 8 rows, the first twenty
// cells the player's.
constexpr int32_t kCardA = 1001000, kCardB = 1002000;

struct BattleSceneHandTest : ::testing::Test {
  NetClient client;
  loopback::GameServer server;

  void SetUp() override {
    client.world.SetFixedDeltaTime(kStep);
    client.world.DontDestroyOnLoad(&client.root->GetObject());
    client.network->SetUAID(kMe);
    sample::LoadCatalogue();
    if (auto names = engine::io::ReadFile(sample::SourceDir() / "sample/content/Table/PREFAB_CONST_DATA.json"))
      PrefabConstData::SetData(*names);
    auto* ui = UIManager::Instance();
    ui->InitManager();
    ui->LoadingUI_Init();
    for (const char* name : {"scene_empty", "LobbyScene", "PVPMap_01"})
      client.world.RegisterScene(name, [](engine::Scene&) {});
    server.AnswerTimeSync(false);
    server.ExpectConnect().ServeUntil(
        [](const loopback::ReceivedFrame&, bool&) { return std::vector<std::vector<uint8_t>>{}; });
    server.Start();
    Connect(client, server);
  }
  void TearDown() override {
    BattleZoneHandlers::DiscardHeld();
    SceneChangeManager::Reset();
    ObjectPoolManager::Reset();
    UserInfoManager::Reset();
    AnalyticsEventManager::Reset();
    UIManager::Reset();
    PrefabConstData::dic.clear();
    sample::ClearAllTables();
  }

  // The zone entered and its scene loaded, then a card phase whose draw gives `cards` to hand
  // slots 0, 1, ... (a card of `lost` to no slot: the hand is full); the draw played out and its
  // report answered.
  BattleUI& EnterAndDraw(const std::vector<int32_t>& cards, int32_t lost = 0) {
    Deliver<NT::S2C_Battle_Zone_Enter>([&](FB& b) {
      std::vector users{NT::CreateBattleZoneUserInfoDirect(b, kMe, "나", 1000, 1000, NT::BattleTeamType_Red,
                                                           NT::BattleLocationType_South),
                        NT::CreateBattleZoneUserInfoDirect(b, kOther, "상대", 1000, 1000, NT::BattleTeamType_Blue,
                                                           NT::BattleLocationType_North)};
      return NT::CreateS2C_Battle_Zone_EnterDirect(b, 0, 77, 1, NT::BattleZoneType_PVP_Matching,
                                                   NT::BattleTeamType_Red, NT::BattleLocationType_South, 0,
                                                   &users);
    });
    EXPECT_TRUE(client.world.RunUntil(
        [] { return !(SceneChangeManager::IsInstancing() && SceneChangeManager::Instance()->IsLoading()); }, 20));
    BattleManager& bm = *BattleManager::Instance();
    Deliver<NT::S2C_Battle_Zone_Change_State>(
        [](FB& b) { return NT::CreateS2C_Battle_Zone_Change_State(b, NT::BattleGameState_Wait, 1, 20, 4); });
    Deliver<NT::S2C_Battle_Zone_Random_CardDeck>([&](FB& b) {
      std::vector<flatbuffers::Offset<NT::RandomCardDeckInfo>> entries;
      for (size_t i = 0; i < cards.size(); ++i)
        entries.push_back(NT::CreateRandomCardDeckInfo(b, static_cast<int32_t>(i),
                                                       NT::CreateCardInfo(b, cards[i], 1, 1), false));
      if (lost) entries.push_back(NT::CreateRandomCardDeckInfo(b, -1, NT::CreateCardInfo(b, lost, 1, 1), false));
      return NT::CreateS2C_Battle_Zone_Random_CardDeckDirect(b, kMe, 4, &entries);
    });
    EXPECT_TRUE(client.world.RunUntil([&] { return bm.m_bRecvRandomCardDeck; }, 10));
    client.world.Advance(3, kStep);  // the draw's animation
    EXPECT_TRUE(client.Pump([&] { return !ServerPayloads<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>().empty(); }));
    Deliver<NT::S2C_Battle_Zone_DrawCard_Effect_Complete>(
        [](FB& b) { return NT::CreateS2C_Battle_Zone_DrawCard_Effect_Complete(b, 0); });
    client.world.Advance(0.5f, kStep);
    return *bm.battleUI;
  }

  template <typename T>
  std::vector<std::vector<uint8_t>> ServerPayloads() {
    std::vector<std::vector<uint8_t>> out;
    for (auto& f : server.Received())
      if (f.id == MessageTraits<T>::id) out.push_back(f.payload);
    return out;
  }

  static engine::Vec2 Centre(engine::Object& o) {
    const eui::RectTransform& rect = eui::RectOf(o);
    return eui::LocalPointToScreenPoint(rect, rect.GetRect().Center());
  }
  // Whether a finger at the centre of `o` lands on it or on a part of it.
  static bool Reaches(engine::Object& o) {
    for (engine::Object* hit = eui::EventSystem::Raycast(Centre(o)); hit; hit = hit->Parent())
      if (hit == &o) return true;
    return false;
  }
  // Press, move in a few steps, release: one pointer event a frame.
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    for (auto [at, kind] : std::initializer_list<std::pair<engine::Vec2, int>>{
             {from, 0}, {from, 1}, {{from.x + 15, from.y + 15}, 0}, {{(from.x + to.x) / 2, (from.y + to.y) / 2}, 0},
             {to, 0}, {to, 2}}) {
      if (kind == 1)
        eui::EventSystem::QueuePointerDown(at);
      else if (kind == 2)
        eui::EventSystem::QueuePointerUp(at);
      else
        eui::EventSystem::QueuePointerMove(at);
      client.world.Step(kStep);
    }
  }
};

TEST_F(BattleSceneHandTest, DrawnCardsJoinTheHandGridAndTheRestStayParked) {
  BattleUI& ui = EnterAndDraw({kCardA, kCardB});
  const engine::Object* grid = &CardDragManager::Instance()->gridLayoutGroup->GetObject();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Slot& slot = *ui.UISlotList[static_cast<size_t>(i)];
    const bool drawn = i < 2;
    EXPECT_EQ(slot.m_CardInfo.IsValid(), drawn);
    EXPECT_EQ(slot.GetObject().Parent() == grid, drawn);
    if (drawn) {
      EXPECT_TRUE(slot.card && slot.card->GetObject().ActiveInHierarchy());
    }
  }
}

TEST_F(BattleSceneHandTest, AFingerDragsADrawnCardOntoACellOfThePlayersHalf) {
  BattleUI& ui = EnterAndDraw({kCardA, kCardB});
  engine::Object& hand = ui.UISlotList[1]->GetObject();
  engine::Object& cell = ui.UIWorldSlotList[7]->GetObject();
  ASSERT_TRUE(ui.UIWorldSlotList[7]->IsMyBattleSlot());
  EXPECT_TRUE(Reaches(hand));
  EXPECT_TRUE(Reaches(cell));
  Drag(Centre(hand), Centre(cell));
  ASSERT_TRUE(client.Pump([&] { return !ServerPayloads<NT::C2S_Battle_Zone_Card_Swap>().empty(); }));
  const auto payloads = ServerPayloads<NT::C2S_Battle_Zone_Card_Swap>();
  ASSERT_EQ(payloads.size(), 1u);
  const auto* swap = flatbuffers::GetRoot<NT::C2S_Battle_Zone_Card_Swap>(payloads[0].data());
  EXPECT_EQ(swap->UAID(), kMe);
  EXPECT_EQ(swap->SrcCardSlotType(), NT::CardSlotType_Deck);
  EXPECT_EQ(swap->SrcCardSlotIndex(), 1);
  EXPECT_EQ(swap->DestCardSlotType(), NT::CardSlotType_Battle);
  EXPECT_EQ(swap->DestCardSlotIndex(), 7);
}

TEST_F(BattleSceneHandTest, ALostCardShownGoingCoversNoCellOfThePlayersHalf) {
  BattleUI& ui = EnterAndDraw({kCardA}, kCardB);
  ASSERT_TRUE(ui.UIProductionSlotList[0]->card->GetObject().ActiveInHierarchy());
  for (int cell = 0; cell < 20; ++cell) {
    SCOPED_TRACE(cell);
    EXPECT_TRUE(Reaches(ui.UIWorldSlotList[static_cast<size_t>(cell)]->GetObject()));
  }
  EXPECT_TRUE(Reaches(ui.UISlotList[0]->GetObject()));
}

// The skip button on the bottom bar is drawn with the board's cells built after it; a tap by path
// goes through the same hit test as a finger.
TEST_F(BattleSceneHandTest, TheTimersSkipTakesATapOnceTheDrawHasPlayed) {
  BattleUI& ui = EnterAndDraw({kCardA, kCardB});
  ASSERT_TRUE(ui.TimerSkipButton);
  const std::string path = ui.TimerSkipButton->GetObject().Path();
  EXPECT_EQ(path, "BattleUI/Panel/SafeArea/Bottom/TimerSkip");
  EXPECT_TRUE(eui::EventSystem::Click(path));
  ASSERT_TRUE(client.Pump([&] { return !ServerPayloads<NT::C2S_Battle_Zone_Skip_Waittime>().empty(); }));
  const auto payloads = ServerPayloads<NT::C2S_Battle_Zone_Skip_Waittime>();
  ASSERT_EQ(payloads.size(), 1u);
  const auto* skip = flatbuffers::GetRoot<NT::C2S_Battle_Zone_Skip_Waittime>(payloads[0].data());
  EXPECT_EQ(skip->UAID(), kMe);
  EXPECT_TRUE(skip->WantSkip());
  // The board's cells stay reachable with the button over them.
  for (int cell = 0; cell < 20; ++cell) {
    SCOPED_TRACE(cell);
    EXPECT_TRUE(Reaches(ui.UIWorldSlotList[static_cast<size_t>(cell)]->GetObject()));
  }
}

}  // namespace
}  // namespace tavoril
