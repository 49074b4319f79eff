// Intros and banners as the battle polls them at its fixed steps, and the handshake requests they
// send, timed by the game clock they left at and checked as the server received them. The intros'
// own template scales in over 0.5 s and closes 1.5 s later.
#include <gtest/gtest.h>

#include "battle/screen/round_result_effect.h"
#include "battle/screen/versus_effect.h"
#include "engine/core/log.h"
#include "engine/scene/templates.h"
#include "tests/battle/screen/battle_screen_fixture.h"

namespace tavoril {
namespace {

// Added to the waits that follow the versus step: with no intro to wait for, load complete is due
// 0.5 + 0.8 = 1.3 s after the battle's first step.
constexpr double kVersusStep = 0.5;  // after the battle's set-up
// Five steps of 0.02 s. Waits that follow one another each round up to a step, so the error of a
// chain adds up.
constexpr double kTolerance = 0.1;   // a few fixed steps: each wait ends at a step

class BannersTest : public BattleScreenTest {
 protected:
  static uint16_t LoadComplete() { return IdOf<NT::C2S_Battle_Zone_Load_Complete>(); }
  static uint16_t CharacterLoadComplete() { return IdOf<NT::C2S_Battle_Zone_CharacterLoad_Complete>(); }
  // Seconds from the battle's first step to the first request of `id`, -1 when none went.
  double SentAfterStart(uint16_t id) const {
    // Requests are noted in the order they left, so the front one is the earliest. A missing
    // request gives -1, which fails the comparisons with 1.3 s instead of passing as a time.
    auto all = SentOf(id);
    return all.empty() ? -1 : all.front().time - startedAt;
  }
  // Counts game time, not real time. The 6 s default must outlast the longest start-up, 0.5 + 2.8
  // = 3.3 s when the intro plays in full.
  bool RunUntil(const std::function<bool()>& done, float seconds = 6) {
    return client.world.RunUntil(done, seconds, kStep);
  }
  // The versus intro of the battle's start has closed and its load complete has gone.
  void PastTheIntro() {
    // Satisfied by any load complete already noted, so a test waiting for a second one has to
    // count them itself. A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(RunUntil([&] { return !SentOf(LoadComplete()).empty(); }));
  }
};

TEST_F(BannersTest, WithoutTheIntroTemplateLoadCompleteGoesOutAfterPointEightSeconds) {
  // Erased before the screen is made, because the versus step looks for the template 0.5 s into
  // the battle.
  PrefabConstData::dic.erase("Intro_PVP");
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  PastTheIntro();
  EXPECT_NEAR(SentAfterStart(LoadComplete()), kVersusStep + 0.8, kTolerance);
  EXPECT_TRUE(ServerGot(LoadComplete(), 1));
  // The state change is queued and not set directly, so it takes effect only when the battle's own
  // steps are free to go on.
  bm->AddBattleStateCommandInfo(std::make_unique<BattleStateCommandInfo>(NT::BattleGameState_Wait, false));
  Steps(2);
  EXPECT_EQ(bm->m_eCurrentBattleState, NT::BattleGameState_Wait);  // nothing holds the battle
}

TEST_F(BannersTest, TheIntroHoldsTheBattleUntilItClosesAndLoadCompleteFollows) {
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  // Polled once a step, so the time noted next is at most a step later than the intro's
  // appearance.
  ASSERT_TRUE(RunUntil([&] { return ui->IsPlayVersusEffect_PVP(); }));
  const double shownAt = Now();
  auto* versus = ui->VersusEffectObject_PVP->GetComponent<VersusEffect>();
  Steps(1);
  EXPECT_EQ(versus->VS_My_NameText->GetText(), "나");
  EXPECT_EQ(versus->VS_Enemy_NameText->GetText(), "상대");
  // Queued while the intro shows. The loop below then checks at each step that the battle still
  // stands at None, which proves that the command waits.
  bm->AddBattleStateCommandInfo(std::make_unique<BattleStateCommandInfo>(NT::BattleGameState_Wait, false));
  while (ui->IsPlayVersusEffect_PVP()) {
    ASSERT_EQ(bm->m_eCurrentBattleState, NT::BattleGameState_None) << "at " << Now() - shownAt;
    // Ends the test when the intro doesn't close, where the loop would otherwise run forever.
    ASSERT_LT(Now() - shownAt, 5);
    client.world.Step(kStep);
  }
  EXPECT_NEAR(Now() - shownAt, 0.5 + 1.5, kTolerance);  // the tweens, then the close delay
  PastTheIntro();
  // 0.5 s of tweens + 1.5 s until it closes + 0.8 s before the request = 2.8 s from its
  // appearance.
  EXPECT_NEAR(SentOf(LoadComplete()).front().time - shownAt, 2.8, kTolerance);
  EXPECT_TRUE(ServerGot(LoadComplete(), 1));
  Steps(1);
  EXPECT_EQ(bm->m_eCurrentBattleState, NT::BattleGameState_Wait);
}

TEST_F(BannersTest, AShownIntroIgnoresAReplayAndAReshowKeepsItsTexts) {
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  ASSERT_TRUE(RunUntil([&] { return ui->IsPlayVersusEffect_PVP(); }));
  // Other names are passed so that a replay would be visible. One child under the effect root
  // shows that no second intro was made.
  ui->PlayVersusEffect_PVP("다른", "", 2, "누군가", "", 2);
  EXPECT_EQ(ui->BattleEtcEffectObject->ChildCount(), 1u);
  PastTheIntro();
  ASSERT_FALSE(ui->IsPlayVersusEffect_PVP());
  EXPECT_TRUE(ui->UserDozoz == nullptr || ui->UserDozoz->ActiveSelf());

  // The closed intro is switched on again and not built anew: the root still has one child, and
  // the name reads as it was first set, not as passed here.
  ui->PlayVersusEffect_PVP("다른", "", 2, "누군가", "", 2);
  ASSERT_TRUE(ui->IsPlayVersusEffect_PVP());
  auto* versus = ui->VersusEffectObject_PVP->GetComponent<VersusEffect>();
  EXPECT_EQ(versus->VS_My_NameText->GetText(), "나");
  EXPECT_EQ(ui->BattleEtcEffectObject->ChildCount(), 1u);
  // Counts to two, since the load complete of the first showing is still in the list.
  ASSERT_TRUE(RunUntil([&] { return SentOf(LoadComplete()).size() == 2; }));  // it closes again
}

TEST_F(BannersTest, BossIntroWithoutItsRootStillSendsLoadComplete) {
  MakeScreen(NT::BattleZoneType_PVE);
  // Emptied right after the first step, well before the versus step at 0.5 s wants to put the boss
  // intro under it.
  ui->BattleEtcEffectObject = {};
  PastTheIntro();
  EXPECT_NEAR(SentAfterStart(LoadComplete()), kVersusStep + 0.8, kTolerance);
}

struct FightCase {
  NT::BattleZoneType zone;
  size_t characterLoadCompletes;
};

TEST_F(BannersTest, TheFightIntroSendsCharacterLoadCompleteWhenItClosesExceptInAMaze) {
  for (auto [zone, sends] :
       {FightCase{NT::BattleZoneType_PVP_Matching, 1}, FightCase{NT::BattleZoneType_PVE, 0}}) {
    SCOPED_TRACE(static_cast<int>(zone));
    MakeScreen(zone);
    PastTheIntro();
    ui->ShowTimer(true);
    ui->PlayRoundFightEffect();
    EXPECT_FALSE(ui->Timer->ActiveSelf());  // the card phase's timer goes with the fight
    ASSERT_TRUE(ui->IsPlayRoundFightEffect());
    EXPECT_TRUE(SentOf(CharacterLoadComplete()).empty());
    ASSERT_TRUE(RunUntil([&] { return !ui->IsPlayRoundFightEffect(); }));
    // 0.1 s of margin: the request may follow the closing by a few steps, and in a maze a wrongly
    // sent one would have time to show.
    Steps(5);
    EXPECT_EQ(SentOf(CharacterLoadComplete()).size(), sends);
    // Asking the server for at least 0 frames would hold at once and prove nothing, so the maze
    // skips it.
    if (sends) {
      EXPECT_TRUE(ServerGot(CharacterLoadComplete(), sends));
    }
    // Both passes use the same canvas name and the manager's single instance, so the old screen
    // and manager go before the next pass makes its own.
    engine::Destroy(&ui->GetObject());
    engine::Destroy(&bm->GetObject());
    Steps(1);
    // Without this the first pass's load complete would end the next PastTheIntro at once, with
    // the intro still to come.
    sent.clear();
  }
}

TEST_F(BannersTest, TheRoundResultGoesAboutThreeSecondsAfterItsTweens) {
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  PastTheIntro();
  // A round without a result makes no banner at all, so the handle stays empty.
  ui->PlayBattleRoundResultEffect(RoundResultType::None);
  EXPECT_FALSE(ui->BattleRoundResultEffectObject);
  ui->PlayBattleRoundResultEffect(RoundResultType::Victory);
  ASSERT_TRUE(ui->IsPlayBattleRoundResultEffect());
  const double shownAt = Now();
  Steps(1);
  auto* result = ui->BattleRoundResultEffectObject->GetComponent<RoundResultEffect>();
  EXPECT_TRUE(result->VictoryEffectObject->ActiveSelf());
  EXPECT_FALSE(result->DefeatEffectObject->ActiveSelf());
  EXPECT_TRUE(result->WinEffect_1->ActiveSelf());
  // Waits for the handle to empty, which means the banner is gone and not merely hidden.
  ASSERT_TRUE(RunUntil([&] { return !ui->BattleRoundResultEffectObject; }));
  EXPECT_NEAR(Now() - shownAt, 0.5 + RoundResultEffect::kFinishDelay, kTolerance);
}

TEST_F(BannersTest, AnIntroWithoutItsCheckCountsAsCompleteAndIsLogged) {
  // A bare panel: it carries no component that could report its tweens as finished.
  engine::Templates::Register("Test/Banner/UncheckedIntro", [](engine::Object* parent) {
    return engine::ui::MakeStretchedPanel(parent, "UncheckedIntro");
  });
  PrefabConstData::dic["Intro_PVP"] = "Test/Banner/UncheckedIntro";
  engine::log::Capture log;
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  // Waits for the object itself, because an intro without its check may count as finished as soon
  // as it is there.
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(ui->VersusEffectObject_PVP); }));
  bm->AddBattleStateCommandInfo(std::make_unique<BattleStateCommandInfo>(NT::BattleGameState_Wait, false));
  while (ui->IsPlayVersusEffect_PVP()) {
    ASSERT_EQ(bm->m_eCurrentBattleState, NT::BattleGameState_None);
    ASSERT_LT(Now() - startedAt, 3);
    client.world.Step(kStep);
  }
  PastTheIntro();
  // No tweens to wait for and no close delay: the load complete follows the versus step by 0.8 s.
  EXPECT_NEAR(SentAfterStart(LoadComplete()), kVersusStep + 0.8, kTolerance);
  // The check is polled step after step, yet the missing component is logged once.
  EXPECT_EQ(log.Count("has no UITweenCompleteCheck"), 1u);
  Steps(2);
  EXPECT_EQ(bm->m_eCurrentBattleState, NT::BattleGameState_Wait);
}

TEST_F(BannersTest, ARoundBannerWithoutItsCheckStillCloses) {
  engine::Templates::Register("Test/Banner/Unchecked", [](engine::Object* parent) {
    return engine::ui::MakeStretchedPanel(parent, "Unchecked");
  });
  PrefabConstData::dic["Round_Normal"] = "Test/Banner/Unchecked";
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  PastTheIntro();
  ui->StartNormalRound();
  ASSERT_TRUE(ui->IsPlayNormalRoundEffect());
  // Three steps, 0.06 s, are enough because there are no tweens to wait for.
  Steps(3);
  EXPECT_FALSE(ui->IsPlayNormalRoundEffect());
}

TEST_F(BannersTest, TheEndBannerEndsOneSecondAfterItsTweens) {
  MakeScreen(NT::BattleZoneType_PVP_Matching);
  PastTheIntro();
  bool ended = false;
  const double from = Now();
  // The lambda captures nothing and takes its pointers as parameters. Parameters are copied into
  // the coroutine's frame, while captures would die with the temporary lambda at the end of this
  // statement and dangle after the first wait.
  bm->StartRoutine([](BattleUI* screen, bool* done) -> engine::Routine {
    co_await screen->PlayBattleEndEffect();
    *done = true;
  }(ui, &ended));
  // No step has run since the start: the routine has already made the banner by the time it first
  // waits.
  ASSERT_TRUE(ui->BattleEndEffectObject);
  ASSERT_TRUE(RunUntil([&] { return ended; }));
  EXPECT_NEAR(Now() - from, 0.5 + 1, kTolerance);
  EXPECT_FALSE(ui->BattleEndEffectObject);
}

}  // namespace
}  // namespace tavoril
