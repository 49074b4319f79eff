/*
 * Drives the lobby's top bar directly, with no sign-in or server replies: tests write the player's
 * values into the user singleton, call the hub or the lobby screens, and step the world to see
 * what the texts, gauges, red dots and flying rewards show. Rewards follow one rule throughout:
 * the player already holds the new total when the display starts, so the counters work out the old
 * value by subtraction and count up from it. Effects are found by name among the scene's roots,
 * and they are gone once their flight is over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/assets/prefab_const_data.h"
#include "engine/anim/particle_system.h"
#include "engine/scene/templates.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "testing/lobby_fixture.h"
#include "ui/screen/ui_manager.h"
#include "ui/widget/particle_movement.h"
#include "ui/widget/red_dot.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

// The lobby canvas made by the screen manager's lobby side, without a sign-in.
struct TopBar {
  LobbyFixture f;
  LobbyPanelHolder* hub = nullptr;
  // The fixture member is built before this body runs, so the world exists by now. The current UI
  // is set before the lobby is made, and the hub can be fetched only after that.
  TopBar() {
    UIManager::Instance()->currentUI = CurrentUIType::Lobby;
    LobbyScreens::Instance().SetLobbyUI();
    hub = LobbyScreens::Instance().Hub();
    f.world.Step();
  }
  UserInfoManager& User() { return *UserInfoManager::Instance(); }
  // Every text the counter shows, in order, frame by frame.
  std::vector<std::string> Watch(const engine::Handle<engine::ui::Text>& text, double seconds) {
    // The first entry is the text before any step, so it shows what was written at the moment the
    // routine started. Later entries are added on a change only; a value that stays for several
    // frames appears once.
    std::vector<std::string> shown{text->GetText()};
    for (double t = 0; t < seconds; t += engine::TestWorld::kFrame) {
      f.world.Step();
      if (text->GetText() != shown.back()) shown.push_back(text->GetText());
    }
    return shown;
  }
  std::vector<engine::Object*> Effects(std::string_view name) {
    std::vector<engine::Object*> out;
    for (auto* r : f.world.ActiveScene()->Roots())
      if (r->Name() == name && !r->IsDestroying()) out.push_back(r);
    return out;
  }
};

TEST(TopBarCounter, CountsInStepsOfATenthOfTheAmountThenWritesTheEnd) {
  struct Case {
    int64_t start, add;
    bool goods;
    std::vector<std::string> shown;
  };
  // 25 / 10 gives steps of 2, ten of them reach 1,020, and the end value closes the gap of 5. For
  // -3 a tenth would be 0, so the counter moves by 1 instead. An amount of 0 writes the end value
  // alone.
  for (const Case& c : std::initializer_list<Case>{
           {1000,
            25,
            true,
            {"1,002", "1,004", "1,006", "1,008", "1,010", "1,012", "1,014", "1,016", "1,018", "1,020",
             "1,025"}},
           {100, -3, false, {"99", "98", "97"}},
           {100, 0, false, {"100"}},
       }) {
    SCOPED_TRACE(c.add);
    TopBar bar;
    // A placeholder that no count can produce. As it is missing from the expected lists, the first
    // number must be written as the routine starts.
    bar.hub->trophyText->SetText("-");
    int ends = 0;
    bar.hub->StartRoutine(
        bar.hub->UpdateCountAction(1, c.start, c.add, bar.hub->trophyText, c.goods, [&] { ++ends; }));
    const std::vector<std::string> shown = bar.Watch(bar.hub->trophyText, 2);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(ends, 1);
  }
}

TEST(TopBarCounter, AnAddedZeroEndsAtOnce) {
  TopBar bar;
  int ends = 0;
  // No step follows, so the text and the end action must both be done when StartRoutine returns.
  bar.hub->StartRoutine(bar.hub->UpdateCountAction(1, 7, 0, bar.hub->trophyText, false, [&] { ++ends; }));
  EXPECT_EQ(bar.hub->trophyText->GetText(), "7");
  EXPECT_EQ(ends, 1);
}

TEST(TopBarCounter, OnADisabledCanvasGoldJumpsToItsEndWithoutEndAction) {
  TopBar bar;
  LobbyScreens::Instance().LobbyUICanvas()->SetEnabled(false);
  int ends = 0;
  // The amount comes first here and the starting value second, the reverse of UpdateCountAction.
  bar.hub->GoldUpdateAction(25, 1000, [&] { ++ends; });
  EXPECT_EQ(bar.hub->goldText->GetText(), "1,025");
  bar.f.world.Advance(2);
  // The end action is dropped, not delayed: two seconds later it has still not run.
  EXPECT_EQ(ends, 0);
}

TEST(TopBarClass, ClassFiveOffersTheQuestionnaireOnce) {
  for (int32_t cls : {4, 5}) {
    SCOPED_TRACE(cls);
    TopBar bar;
    bar.User().m_iClass = cls;
    bar.User().tutorialStep = 64;
    // Called twice with time between, since the offer must not be repeated. The completed flag
    // checked below is set along with the offer at class 5 and stays unset at class 4.
    bar.hub->UpdateLobbyClassInfoUI();
    bar.f.world.Advance(1);
    bar.hub->UpdateLobbyClassInfoUI();
    bar.f.world.Advance(1);
    const std::string dump = bar.f.Screen();
    size_t offers = 0;
    for (auto at = dump.find("축하합니다!"); at != std::string::npos; at = dump.find("축하합니다!", at + 1))
      ++offers;
    EXPECT_EQ(offers, cls == 5 ? 1u : 0u);
    EXPECT_EQ(bar.User().CheckTutorial(TutorialID::QuestionnaireComplete), cls == 5);
    EXPECT_EQ(bar.hub->classText->GetText(), std::to_string(cls));
  }
}

TEST(TopBarRedDots, UnreadMailBelowZeroTurnsTheMailAndMenuDotsOff) {
  TopBar bar;
  bar.User().SetPostCount(3, 2);
  bar.hub->RedDotUpdate(RedDotContentsType::Mail);
  std::vector<RedDot*> mailDots;
  // Unread mail feeds two dots, its own and the one on the menu, so both have to follow the count.
  for (auto& dot : bar.hub->RedDotList)
    if (dot->type == RedDotType::Mail || dot->type == RedDotType::Hamburger) mailDots.push_back(dot.get());
  ASSERT_EQ(mailDots.size(), 2u);
  for (auto* dot : mailDots) EXPECT_TRUE(dot->redotImage->Enabled());
  // A negative count must end as 0, not as -1 in the dot's value.
  bar.User().SetPostCount(3, -1);
  bar.hub->RedDotUpdate(RedDotContentsType::Mail);
  for (auto* dot : mailDots) {
    EXPECT_FALSE(dot->redotImage->Enabled());
    EXPECT_EQ(dot->CountValue, 0);
  }
}

TEST(RewardFlight, TheBurstGrowsWithTheReward) {
  struct Case {
    int32_t item;
    int32_t count;
    const char* effect;
    const char* emitter;
    int burst;
  };
  TopBar bar;
  // The counts sit on the edges of each band: 200 gold still gives 10 coins and 201 gives 20,
  // while one stamp gives 1 and two give 5. The child that emits is named differently for stamps.
  for (const Case& c : std::initializer_list<Case>{{1, 200, "UI_CoinAction_01", "Burst", 10},
                                                   {1, 201, "UI_CoinAction_01", "Burst", 20},
                                                   {1, 1001, "UI_CoinAction_01", "Burst", 30},
                                                   {21, 10, "UI_CrownAction_01", "Burst", 5},
                                                   {21, 11, "UI_CrownAction_01", "Burst", 10},
                                                   {13, 1, "UI_StampAction_01", "Stamp001", 1},
                                                   {13, 2, "UI_StampAction_01", "Stamp001", 5},
                                                   {13, 6, "UI_StampAction_01", "Stamp001", 10}}) {
    SCOPED_TRACE(::testing::Message() << c.item << " x" << c.count);
    LobbyScreens::Instance().PlayItemRewardActionEffect({c.item, c.count}, {0, 0, 0});
    auto effects = bar.Effects(c.effect);
    ASSERT_EQ(effects.size(), 1u);
    auto* particles = effects[0]->Find(c.emitter)->GetComponent<engine::anim::ParticleSystem>();
    EXPECT_EQ(particles->emission.bursts.front().count, c.burst);
    bar.f.world.Step();
    EXPECT_EQ(particles->ParticleCount(), c.burst);
    // Waits until the effect is gone, so that the next case finds only its own.
    EXPECT_TRUE(bar.f.world.RunUntil([&] { return bar.Effects(c.effect).empty(); }, 2));
  }
}

TEST(RewardFlight, ArrivalCountsTheGoldUpFromItsValueBeforeTheReward) {
  TopBar bar;
  bar.User().m_iGold = 1025;  // the reward of 25 is already held
  bar.hub->goldText->SetText("1,000");
  LobbyScreens::Instance().PlayItemRewardActionEffect({1, 25}, {0, 0, 0});
  // The text stays at the old value during the flight, although the player already has 1025.
  EXPECT_EQ(bar.hub->goldText->GetText(), "1,000");
  ASSERT_TRUE(bar.f.world.RunUntil([&] { return bar.Effects("UI_CoinAction_01").empty(); }, 2));
  bar.f.world.Advance(0.05);
  // Counting starts at 1025 - 25 = 1000 when the coins have arrived, so shortly afterwards the end
  // is not yet reached.
  EXPECT_NE(bar.hub->goldText->GetText(), "1,025");  // counting up from the value before it
  bar.f.world.Advance(1.1);
  EXPECT_EQ(bar.hub->goldText->GetText(), "1,025");
}

TEST(RewardFlight, AQueuedRewardOfZeroUpdatesAtOnceWithoutAnEffect) {
  TopBar bar;
  bar.User().m_iGold = 500;
  bar.hub->goldText->SetText("-");
  LobbyScreens::Instance().AddRewardActionData({1, 0}, {0, 0, 0});
  // With nothing to fly, the text is set straight from the player's gold and the entry leaves the
  // queue in the same call.
  LobbyScreens::Instance().RewardAction();
  EXPECT_EQ(bar.hub->goldText->GetText(), "500");
  EXPECT_TRUE(bar.Effects("UI_CoinAction_01").empty());
  EXPECT_TRUE(LobbyScreens::Instance().rewardActionList.empty());
}

TEST(RewardFlight, AnEffectWithoutItsEmittingChildStillCountsUp) {
  TopBar bar;
  // Same root name as the real effect but no Burst child, so Effects would still find it if it
  // stayed.
  engine::Templates::Register("UI/Test_CoinWithoutBurst", [](engine::Object* p) {
    auto* root = engine::Object::Create("UI_CoinAction_01", p);
    root->AddComponent<Effects::ParticleMovement>();
    return root;
  });
  PrefabConstData::dic["UI_CoinAction_01"] = "UI/Test_CoinWithoutBurst";
  bar.User().m_iGold = 1100;
  bar.hub->goldText->SetText("1,000");
  int completions = 0;
  LobbyScreens::Instance().PlayItemRewardActionEffect({1, 100}, {0, 0, 0}, [&] { ++completions; });
  // With no particles to wait for, completion is reported once, before any step, and the count
  // from 1,000 to 1,100 still runs.
  EXPECT_EQ(completions, 1);
  bar.f.world.Step();
  EXPECT_TRUE(bar.Effects("UI_CoinAction_01").empty());
  bar.f.world.Advance(1.1);
  EXPECT_EQ(bar.hub->goldText->GetText(), "1,100");
}

TEST(TopBar, ShowsThePlayersStateFromTheTables) {
  TopBar bar;
  UserInfoManager& user = bar.User();
  user.UserName = "Tester";
  user.m_iGold = 12345;
  user.m_iJewel = 50;
  user.m_iTrophy = 400;
  user.m_iClass = 2;
  user.m_level = 2;
  // Experience is held as a total: level 2 starts at 100, so 150 shows as 50 of 200 and fills
  // 0.25.
  user.m_iEXP = 150;
  user.m_iRoyalPass = 30;
  user.QuestCardPackID = 60000;
  user.QuestCardPackNeedPoint = 0;
  user.m_iQuestPoint = 5;
  bar.hub->UpdateUserInfo();
  EXPECT_EQ(bar.hub->NickNameText->GetText(), "Tester");
  EXPECT_EQ(bar.hub->goldText->GetText(), "12,345");
  EXPECT_EQ(bar.hub->trophyText->GetText(), "400");
  EXPECT_EQ(bar.hub->royalPassText->GetText(), "30/100");
  EXPECT_FLOAT_EQ(bar.hub->royalPassGauge->FillAmount(), 0.3f);
  EXPECT_EQ(bar.hub->expText->GetText(), "50/200");
  EXPECT_FLOAT_EQ(bar.hub->levelGauge->FillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(bar.hub->questGauge->FillAmount(), 0);      // a need of 0 divides nothing
  EXPECT_FLOAT_EQ(bar.hub->classGuage->FillAmount(), 0.25f);  // 400 between 300 and 700
}

}  // namespace
}  // namespace tavoril

namespace tavoril {
namespace {

TEST(TopBarClass, TheLastClassShowsAFullGauge) {
  TopBar bar;
  bar.User().m_iClass = 3;  // the sample's last class row
  // No class follows, so there is no upper trophy bound to measure 720 against, and the gauge is
  // simply full.
  bar.User().m_iTrophy = 720;
  bar.hub->UpdateLobbyClassInfoUI();
  EXPECT_FLOAT_EQ(bar.hub->classGuage->FillAmount(), 1);
}

TEST(TopBarExp, TheGaugeCountsUpFromTheValuesBeforeTheGainsThePlayerAlreadyHolds) {
  struct Case {
    int32_t level, exp, addExp, addLevel;
    std::string endText;
    std::string levelText;
  };
  // Level 2 starts at 100. In the first case 150 + 100 = 250 shows as 150/200 on the same level;
  // in the second 50 + 100 = 150 crosses into level 2 and shows as 50/200.
  for (const Case& c :
       std::initializer_list<Case>{{2, 150, 100, 0, "150/200", "2"}, {1, 50, 100, 1, "50/200", "2"}}) {
    SCOPED_TRACE(c.addLevel);
    TopBar bar;
    UserInfoManager& user = bar.User();
    // The player gets the totals after the gain, while the level text below still shows the old
    // level, as it would when the animation begins.
    user.m_level = c.level + c.addLevel;
    user.m_iEXP = c.exp + c.addExp;
    user.m_iMasteryPoint = 1;
    bar.hub->levelText->SetText(std::to_string(c.level));
    bar.hub->DozozEXPUpdateAction(c.addExp, c.addLevel, 1);
    bar.f.world.Advance(3);
    EXPECT_EQ(bar.hub->expText->GetText(), c.endText);
    EXPECT_EQ(bar.hub->levelText->GetText(), c.levelText);
    // The animation only displays: adding the gains to the player here would count them twice.
    EXPECT_EQ(user.m_iEXP, c.exp + c.addExp);
    EXPECT_EQ(user.m_level, c.level + c.addLevel);
    EXPECT_EQ(user.m_iMasteryPoint, 1);
  }
}

}  // namespace
}  // namespace tavoril
