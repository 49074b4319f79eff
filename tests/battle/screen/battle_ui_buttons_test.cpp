// The battle screen's buttons, pressed by path: battle speed, soul bubble, card create, card-phase
// skip and give up, with what reaches the server.
#include <gtest/gtest.h>

#include <string>

#include "battle/flow/auto_battle_play_agent.h"
#include "tests/battle/screen/battle_screen_fixture.h"

namespace tavoril {
namespace {

constexpr const char* kNotEnoughSoul = "소울 포인트가 부족합니다.";
constexpr const char* kDrawNotDone = "카드 배치 준비 중입니다.";
// A full path, unlike the ones given to Click, which puts the battle canvas and its safe area in
// front. The popup hangs on another canvas.
constexpr const char* kYes = "LobbyCanvas/CommonPopup/Window/btn_2_ok";

class ButtonsTest : public BattleScreenTest {
 protected:
  void SetUp() override {
    BattleScreenTest::SetUp();
    TBL::STRINGTABLEDATA_TABLE::LoadFromJson(
        fmt::format(R"([{{"ID": "Ingame_Error0001", "Description": "{}"}},
      {{"ID": "Ingame_Error0006", "Description": "{}"}}])",
                    kNotEnoughSoul, kDrawNotDone));
    TBL::GAMECONSTANTDATA_TABLE::LoadFromJson(R"([{"ID": 1, "Name": "SoulCharging_Max", "IntValue": 3}])");
    // Has to follow the table's load to pick up the new row. The base TearDown clears the table
    // and calls this again, so the value doesn't reach later tests.
    TavorilApp::Instance().InitializeGameConstantData();
  }
  // A card phase whose drawn cards have arrived.
  void CardPhase(int32_t soulPoints) {
    // Sets the state directly, past the command queue, so a test needn't wait for the intro to let
    // go of the battle.
    bm->m_eCurrentBattleState = NT::BattleGameState_Wait;
    bm->m_bDrawCardEffectComplete = true;
    Me().SoulPoint = soulPoints;
  }
};

TEST_F(ButtonsTest, SpeedCyclesItsLabelAndTakesEffectOnlyInPlay) {
  MakeScreen(NT::BattleZoneType_PVE);
  engine::World& world = client.world;
  bm->m_eCurrentBattleState = NT::BattleGameState_Wait;
  // The label is not the factor: x1.5 runs at 1.25 and x2 at 1.5. The fourth press shows the cycle
  // starting over after x1.
  for (auto [label, scale] : {std::pair{"x1.5", 1.25f}, {"x2", 1.5f}, {"x1", 1.0f}, {"x1.5", 1.25f}}) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(Click("Panel/ButtonGrid/Speed"));
    EXPECT_EQ(ui->TimeScaleButtonText->GetText(), label);
    EXPECT_FLOAT_EQ(ui->PlayTimeScale(), scale);
    EXPECT_EQ(ui->TimeScaleButtonOn->GetObject().ActiveSelf(), scale > 1);
    EXPECT_FLOAT_EQ(world.Time().timeScale, 1);  // a card phase runs at speed 1
  }
  bm->m_eCurrentBattleState = NT::BattleGameState_Play;
  ui->RefreshPlayTimeScale(false);  // as the fight intro does
  EXPECT_FLOAT_EQ(world.Time().timeScale, 1.25f);
  // The fixed step grows with the speed, 0.02 x 1.25 = 0.025, so a real second still holds 1.25 /
  // 0.025 = 50 fixed steps.
  EXPECT_FLOAT_EQ(world.Time().fixedDeltaTime, 0.025f);
  ui->RefreshPlayTimeScale(true);  // the next card phase
  EXPECT_FLOAT_EQ(world.Time().timeScale, 1);
  EXPECT_FLOAT_EQ(world.Time().fixedDeltaTime, 0.02f);
  EXPECT_EQ(ui->TimeScaleButtonText->GetText(), "x1.5");  // the choice stays shown
}

TEST_F(ButtonsTest, SoulBubbleSendsOnceWhileItsGuardIsHeldForASecond) {
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  CardPhase(300);
  const uint16_t charge = IdOf<NT::C2S_Battle_Zone_SoulPoint_Charge>();
  ASSERT_TRUE(Click("Bottom/SoulPointButton"));
  const double first = Now();
  client.world.Advance(0.5f, kStep);
  // This press comes 0.5 s after the first, inside the guard's second, so the count below stays at
  // one.
  Click("Bottom/SoulPointButton");
  EXPECT_EQ(SentOf(charge).size(), 1u);
  client.world.Advance(0.6f, kStep);  // freed after 1 s, reply or not
  Click("Bottom/SoulPointButton");
  ASSERT_EQ(SentOf(charge).size(), 2u);
  EXPECT_GE(SentOf(charge)[1].time - first, 1.0);
  EXPECT_TRUE(ServerGot(charge, 2));
}

TEST_F(ButtonsTest, SoulBubbleGuardOfALaterPressIsHeldForItsOwnSecond) {
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  CardPhase(300);
  const uint16_t charge = IdOf<NT::C2S_Battle_Zone_SoulPoint_Charge>();
  ASSERT_TRUE(Click("Bottom/SoulPointButton"));
  client.world.Advance(0.3f, kStep);
  // Frees the guard 0.3 s after the first press, which lets the press at 0.5 s through while the
  // first press's own timer is still running.
  client.network->SetPacketResponseInfo(5, 83, true);  // freed early, as a reset of the guards does
  client.world.Advance(0.2f, kStep);
  ASSERT_TRUE(Click("Bottom/SoulPointButton"));
  ASSERT_EQ(SentOf(charge).size(), 2u);
  // Now 1.1 s after the first press but 0.6 s after the second. If the first timer still freed the
  // guard, this click would send a third request.
  client.world.Advance(0.6f, kStep);  // the first press's second is over, not the second's
  Click("Bottom/SoulPointButton");
  EXPECT_EQ(SentOf(charge).size(), 2u);
  // 1.1 s after the second press, so its own second has passed and the next click goes through.
  client.world.Advance(0.5f, kStep);
  Click("Bottom/SoulPointButton");
  EXPECT_EQ(SentOf(charge).size(), 3u);
}

TEST_F(ButtonsTest, SoulBubbleDoesNothingInAMaze) {
  MakeScreen(NT::BattleZoneType_PVE);
  CardPhase(300);
  // Calls the handler without the button, which the screen's set-up switches off in a maze, so it
  // is the handler itself that has to refuse.
  ui->OnClickMySoulPointBubble();
  EXPECT_TRUE(SentOf(IdOf<NT::C2S_Battle_Zone_SoulPoint_Charge>()).empty());
}

// The checks run in a fixed order: the draw, the soul points, auto, then the request's guard.
TEST_F(ButtonsTest, CardCreateRefusesInItsCheckOrder) {
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  const uint16_t create = IdOf<NT::C2S_Battle_Zone_Card_Create>();
  // The card create button sits in the menu that the portrait opens, so the menu has to be open
  // first.
  ASSERT_TRUE(Click("Bottom/MyInfo/Portrait"));
  ASSERT_TRUE(ui->MyMenu->ActiveSelf());
  const std::string button = "Bottom/MyInfo/MyMenu/CardCreate";

  ASSERT_TRUE(Click(button));  // the drawn cards have not arrived
  EXPECT_TRUE(client.Shows(kDrawNotDone));

  // 50 points are too few and auto is switched on as well. With two reasons to refuse, the message
  // shown tells which check ran first.
  CardPhase(50);
  ASSERT_TRUE(Click("Panel/ButtonGrid/Auto"));
  ASSERT_TRUE(ui->IsAutoPlay());
  Click(button);
  EXPECT_TRUE(client.Shows(kNotEnoughSoul));  // the soul check comes before auto's
  EXPECT_FALSE(client.Shows("자동전투 상태에서는 불가능합니다."));

  // 100 points pass the soul check, which leaves auto as the next reason.
  Me().SoulPoint = 100;
  Click(button);
  EXPECT_TRUE(client.Shows("자동전투 상태에서는 불가능합니다."));

  // Auto goes off again, so the first of the two presses sends and the second meets the request's
  // guard.
  Click("Panel/ButtonGrid/Auto");
  Click(button);
  Click(button);  // still awaiting its reply
  EXPECT_EQ(SentOf(create).size(), 1u);
  EXPECT_TRUE(client.Shows("잠시 후에 다시 시도하세요."));
  EXPECT_TRUE(ServerGot(create, 1));
}

TEST_F(ButtonsTest, SkipSendsNothingBeforeTheDrawThenToggles) {
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  const uint16_t skip = IdOf<NT::C2S_Battle_Zone_Skip_Waittime>();
  bm->m_eCurrentBattleState = NT::BattleGameState_Wait;
  ASSERT_TRUE(Click("Bottom/TimerSkip"));
  // The battle is in its card phase, but the drawn cards have not arrived, and that alone holds
  // the request back.
  EXPECT_TRUE(SentOf(skip).empty());
  bm->m_bDrawCardEffectComplete = true;
  Click("Bottom/TimerSkip");
  // Half transparent while a skip is asked for; the next press takes the wish back.
  EXPECT_FLOAT_EQ(ui->TimerSkipButton->GetObject().GetComponent<engine::ui::Image>()->color.a, 0.5f);
  Click("Bottom/TimerSkip");
  ASSERT_TRUE(ServerGot(skip, 2));
  std::vector<bool> wanted;
  for (auto& f : server.Received())
    if (f.id == skip)
      wanted.push_back(flatbuffers::GetRoot<NT::C2S_Battle_Zone_Skip_Waittime>(f.payload.data())->WantSkip());
  // Read from the frames the server received, in order: the request carries the new wish, not just
  // the fact of a press.
  EXPECT_EQ(wanted, (std::vector<bool>{true, false}));
  EXPECT_FALSE(ui->WantSkip());
}

TEST_F(ButtonsTest, GivingUpWithAutoOnRemovesTheAgentBeforeTheRequest) {
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  CardPhase(0);
  ASSERT_TRUE(Click("Panel/ButtonGrid/Auto"));
  ASSERT_NE(AutoBattlePlayAgent::Of(*ui), nullptr);
  const uint16_t giveup = IdOf<NT::C2S_Battle_Zone_Giveup>();
  // Starts as true, so the check below also fails when no request goes out.
  bool agentAtSend = true;
  // Replaces the fixture's hook, so `sent` notes nothing from here on and the arrival is checked
  // at the server. It refers to this test's locals; TearDown removes it first thing.
  NetHooks::Sent = [&](uint16_t id, std::span<const uint8_t>) {
    if (id == giveup) agentAtSend = AutoBattlePlayAgent::Of(*ui) != nullptr;
  };
  ASSERT_TRUE(Click("Panel/ButtonGrid/Giveup"));
  // Gives the confirmation popup a step to open before its button is pressed.
  client.world.Step(kStep);
  ASSERT_TRUE(engine::ui::EventSystem::Click(kYes));
  EXPECT_FALSE(agentAtSend);
  EXPECT_FALSE(ui->IsAutoPlay());
  EXPECT_TRUE(ServerGot(giveup, 1));
}

}  // namespace
}  // namespace tavoril
