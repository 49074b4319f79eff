/*
 * Drives a recording agent through the TutorialAgent interface in a bare test world, then reads
 * back the calls and arguments it stored. The battle screen is created before the agent, since the
 * overlay is expected under that screen's safe area.
 */
#include "testing/recording_tutorial_agent.h"

#include <gtest/gtest.h>

#include "testing/recording_battle_ui.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

TEST(RecordingTutorialAgent, IsFoundByTheBattleAndMakesItsOverlayOnceUnderTheScreensSafeArea) {
  engine::TestWorld world;
  EXPECT_EQ(TutorialAgent::Find(), nullptr);
  auto* screen = world.CreateObject("BattleUI")->AddComponent<RecordingBattleUI>();
  auto* agent = world.CreateObject("TutorialAgent")->AddComponent<RecordingTutorialAgent>();
  ASSERT_EQ(TutorialAgent::Find(), agent);

  TutorialAgent* service = agent;
  service->StartMazeTutorial();
  service->StartMazeTutorial();
  ASSERT_TRUE(agent->tutorialBattleUI);
  EXPECT_EQ(agent->tutorialBattleUI->GetObject().Parent(), screen->UICanvaseSafeArea.get());
  int overlays = 0;
  // The comparison adds 1 for each child of that name, so an overlay made again by the second
  // start would give 2 here.
  for (auto* child : screen->UICanvaseSafeArea->Children()) overlays += child->Name() == "TutorialBattleUI";
  EXPECT_EQ(overlays, 1);
  EXPECT_FALSE(agent->tutorialBattleUI->Combine);

  service->StartPVPTutorial();
  service->RoundEnd(NetworkTavoril::BattleResultType_RedWin, true);
  EXPECT_EQ(agent->startMazeTutorialCalls, 2);
  EXPECT_EQ(agent->startPVPTutorialCalls, 1);
  ASSERT_EQ(agent->roundEnds.size(), 1u);
  EXPECT_EQ(agent->roundEnds[0].resultType, NetworkTavoril::BattleResultType_RedWin);
  EXPECT_TRUE(agent->roundEnds[0].perfectWin);
}

}  // namespace
}  // namespace tavoril
