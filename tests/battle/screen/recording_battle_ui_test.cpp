/*
 * Checks a battle screen double that records the calls made to it and plays its banners by the
 * clock alone. The first test reads the hand, board and marker lists that battle code indexes,
 * then the text form of recorded arguments. The second moves a test world's time past the banners'
 * lengths. A banner ends when its Check method is called after its time is up, so something has to
 * keep calling it: a small component for the fight banner, the test itself for the intro.
 */
#include "testing/recording_battle_ui.h"

#include <gtest/gtest.h>

#include "battle/flow/cards/skill_checker.h"
#include "battle/flow/cards/slot.h"
#include "engine/core/world.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

constexpr float kStep = 0.02f;

// The battle's side of the banner protocol: Check once per fixed step while it shows.
class BannerWatcher final : public engine::Component {
 public:
  RecordingBattleUI* ui = nullptr;
  // Negative until an end has been seen.
  double endedAt = -1;

 protected:
  void FixedUpdate() override {
    if (!ui->IsPlayRoundFightEffect()) return;
    ui->CheckRoundFightEffect();
    // The state is asked again after the Check, because that call is what ends the banner; the
    // time is that of the same step.
    if (!ui->IsPlayRoundFightEffect()) endedAt = engine::Time().fixedTime;
  }
};

TEST(RecordingBattleUI, KeepsTheHandBoardAndMarkersTheBattleAddresses) {
  engine::TestWorld world;
  auto* ui = world.CreateObject("BattleUI")->AddComponent<RecordingBattleUI>();
  ASSERT_EQ(ui->UISlotList.size(), 10u);
  ASSERT_EQ(ui->UIWorldSlotList.size(), 40u);
  ASSERT_EQ(ui->SkillCheckerList.size(), 40u);
  EXPECT_EQ(ui->TotalWorldSlotCount, 40);
  EXPECT_EQ(ui->MyWorldSlotCount, 20);
  EXPECT_EQ(ui->EffectPosPivotList.size(), 8u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(ui->UISlotList[i]->SlotIndex, i);
    EXPECT_FALSE(ui->UISlotList[i]->IsBattleSlot);
  }
  auto* cell23 = ui->UIWorldSlotList[23].get();
  EXPECT_TRUE(cell23->IsBattleSlot);
  EXPECT_EQ(cell23->SlotIndex, 23);
  EXPECT_EQ(cell23->lineIndex, 4);
  EXPECT_TRUE(cell23->IsEnemyBattleSlot());
  // Cell 19 is the last of the 20 own cells; 23 lies past them, on the enemy's side.
  EXPECT_TRUE(ui->UIWorldSlotList[19]->IsMyBattleSlot());
  ASSERT_TRUE(ui->UICanvaseSafeArea);
  ASSERT_TRUE(ui->myAni);
  EXPECT_TRUE(ui->myAni->HasParameter("MatchRound_Win", engine::anim::AnimatorParameterType::Trigger));

  ui->SetSkillChecker({3, 4}, true);
  ui->UpdateMyEnergy(-30, 300);
  ui->PlayBattleRoundResultEffect(RoundResultType::Victory);
  // The reads above are not recorded, so exactly the three calls remain. Arguments are joined by
  // commas, with enums as numbers.
  ASSERT_EQ(ui->Calls().size(), 3u);
  EXPECT_EQ(ui->Calls()[0].args, "[3, 4],true");
  EXPECT_EQ(ui->CallsOf("UpdateMyEnergy").front().args, "-30,300");
  EXPECT_EQ(ui->CallsOf("PlayBattleRoundResultEffect").front().args, "2");
}

TEST(RecordingBattleUI, BannersEndAFixedTimeAfterTheyShowAndAnIntroDoesNotRestart) {
  engine::TestWorld world;
  world.SetFixedDeltaTime(kStep);
  auto* object = world.CreateObject("BattleUI");
  auto* ui = object->AddComponent<RecordingBattleUI>();
  auto* watcher = object->AddComponent<BannerWatcher>();
  watcher->ui = ui;

  world.Advance(0.1, kStep);
  ui->PlayRoundFightEffect();
  EXPECT_TRUE(ui->IsPlayRoundFightEffect());
  world.Advance(RecordingBattleUI::kFightSeconds + 0.1, kStep);
  EXPECT_FALSE(ui->IsPlayRoundFightEffect());
  // The end is noticed only on a fixed step, so it may come up to one step late.
  EXPECT_NEAR(watcher->endedAt, 0.1 + RecordingBattleUI::kFightSeconds, kStep + 1e-6);

  ui->PlayVersusEffect_PVE();
  world.Advance(2, kStep);
  ui->PlayVersusEffect_PVE();  // still playing: its end stays where it was
  world.Advance(1.01, kStep);
  // 3.01 s have passed since the first call but only 1.01 s since the second, which is recorded
  // yet leaves the end alone.
  ui->CheckVersusEffect_PVE();
  EXPECT_FALSE(ui->IsPlayVersusEffect_PVE());
  EXPECT_EQ(ui->CountOf("PlayVersusEffect_PVE"), 2u);

  auto* host = world.Spawn("sequence").get();
  auto ending = host->StartRoutine(ui->PlayBattleEndEffect());
  // Bracketed from both sides: still running 0.1 s before its length, finished 0.1 s after.
  world.Advance(RecordingBattleUI::kBattleEndSeconds - 0.1, kStep);
  EXPECT_TRUE(ending.IsRunning());
  world.Advance(0.2, kStep);
  EXPECT_FALSE(ending.IsRunning());
}

}  // namespace
}  // namespace tavoril
