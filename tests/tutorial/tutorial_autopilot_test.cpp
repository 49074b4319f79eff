// The autopilot on a short overlay sequence of each kind it answers, everything by hit test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/tbl.h"
#include "engine/ui/builders.h"
#include "engine/ui/selectable.h"
#include "testing/tutorial_autopilot.h"
#include "tests/battle/flow/cards/card_net_fixture.h"
#include "tutorial/tutorial_agent.h"
#include "tutorial/tutorial_battle_ui.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {
namespace {

constexpr float kStep = CardDragScene::kStep;

// Speech, a highlighted button, a guided drag, a guided delete, a lone finger and the closing
// panel, one after the other, as a step of the scripts strings them.
engine::Routine Sequence(TutorialBattleUI& o, engine::ui::Button& button, engine::Object& canvas,
                         std::shared_ptr<std::vector<std::string>> seen) {
  co_await o.TouchCheckTweener(o.Speak("Tutorial_Info0001"));
  o.Show(o.DozozBox, false);
  seen->push_back("spoken");
  co_await o.PressControl(*o.UITargetBtnImage, button.GetObject(), canvas, [&button] { button.onClick.Invoke(); });
  co_await o.DragCard(false, 0, true, 5);
  o.Show(o.UITargetTingImage_sub, false);
  seen->push_back("placed");
  co_await o.DeleteDrag(false, 1);
  seen->push_back("deleted");
  engine::ui::RectOf(*o.FingerTouch).SetAnchoredPosition({300, 500});  // over nothing that takes a tap
  o.Show(o.FingerTouch, true);
  co_await o.TouchCheckTweener(nullptr);
  o.Show(o.FingerTouch, false);
  o.Show(o.ResultPopup, true);
  o.bClickAction = false;
  co_await engine::Until([&o] { return o.bClickAction; });
  o.Show(o.ResultPopup, false);
  seen->push_back("closed");
}

TEST(TutorialAutopilot, PlaysEachKindOfWaitThroughTheScreenAlone) {
  CardDragScene s;
  UIManager::Instance()->IsTutorial = true;
  TBL::STRINGTABLEDATA_TABLE::LoadFromJson(R"([{"ID": "Tutorial_Info0001", "Description": "안녕하세요"}])");
  engine::ui::Button& create = engine::ui::MakeButton(s.ui->UICanvaseSafeArea.get(), "CardCreate", "+");
  engine::ui::RectOf(create.GetObject()).SetAnchoredPosition({-400, 300});
  TutorialAgent::Instance()->StartMazeTutorial();  // over the whole screen, as in a battle
  TutorialBattleUI& overlay = *TutorialAgent::Instance()->tutorialBattleUI;
  int created = 0;
  create.onClick.AddListener([&] { ++created; });
  s.Put(s.HandSlot(0), 7, 1);
  s.Put(s.HandSlot(1), 8, 1);
  s.Put(s.HandSlot(2), 8, 2);
  s.client.world.Step(kStep);

  overlay.StopAllRoutines();  // the kit alone, without the maze's script
  auto seen = std::make_shared<std::vector<std::string>>();
  overlay.StartRoutine(Sequence(overlay, create, s.ui->UICanvas->GetObject(), seen));
  auto* pilot = s.client.world.Spawn("Autopilot")->GetObject().AddComponent<TutorialAutopilot>();
  ASSERT_TRUE(s.client.world.RunUntil([&] { return seen->size() == 4; }, 60, kStep))
      << ::testing::PrintToString(pilot->gestures) << "\n" << s.client.Screen();

  EXPECT_EQ(created, 1);
  EXPECT_EQ(s.BoardSlot(5).m_CardInfo.m_iCardID, 7);
  EXPECT_FALSE(s.HandSlot(1).m_CardInfo.IsValid());
  EXPECT_EQ(pilot->gestures, (std::vector<std::string>{"press DozozBox", "tap UITargetBtnImage",
                                                       "drag UITargetTingImage -> UITargetTingImage_sub",
                                                       "drag UITargetTingImage -> TrashCan", "tap FingerTouch",
                                                       "tap ResultPopup/CloseBtn"}));
  UIManager::Instance()->IsTutorial = false;
}

}  // namespace
}  // namespace tavoril
