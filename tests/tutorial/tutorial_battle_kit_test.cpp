// The battle overlay's kit on a battle screen laid out for the finger: its waits, its guided drag
// and delete, each driven through the routed input as a player would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/tbl.h"
#include "engine/anim/text_tween.h"
#include "engine/ui/event_system.h"
#include "tests/battle/flow/cards/card_net_fixture.h"
#include "tutorial/tutorial_agent.h"
#include "tutorial/tutorial_battle_ui.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

constexpr float kStep = CardDragScene::kStep;

// The drag scene in tutorial mode with the real agent's overlay on its screen.
struct KitScene : CardDragScene {
  TutorialBattleUI* overlay = nullptr;
  KitScene() {
    UIManager::Instance()->IsTutorial = true;
    TBL::STRINGTABLEDATA_TABLE::LoadFromJson(R"([
      {"ID": "Tutorial_Info0001", "Description": "카드를 <b>끌어</b> 놓으세요"}])");
    TutorialAgent::Instance()->StartMazeTutorial();
    overlay = TutorialAgent::Instance()->tutorialBattleUI.get();
    client.world.Step(kStep);  // the overlay starts
    overlay->StopAllRoutines();  // the kit alone, without the maze's script
  }
  ~KitScene() { UIManager::Instance()->IsTutorial = false; }

  // Runs `routine` on the overlay; `done` turns true when it ends.
  std::shared_ptr<bool> Run(engine::Routine routine) {
    auto done = std::make_shared<bool>(false);
    overlay->StartRoutine([](engine::Routine r, std::shared_ptr<bool> d) -> engine::Routine {
      co_await std::move(r);
      *d = true;
    }(std::move(routine), done));
    return done;
  }
  void Press() {
    engine::ui::EventSystem::QueueTap({5, 5});
    client.world.Step(kStep);
  }
  // Cards in hand slots 0 and 1; the drag of the first onto cell 5 is guided.
  std::shared_ptr<bool> GuideHand0ToCell5() {
    Put(HandSlot(0), 7, 1);
    Put(HandSlot(1), 8, 1);
    auto done = Run(overlay->DragCard(false, 0, true, 5));
    client.world.Step(kStep);
    return done;
  }
  bool FingerShown() const { return overlay->FingerTargetAndDrag->ActiveSelf(); }
  bool MainHighlightOn(Slot& slot) const {
    const engine::Object& h = overlay->UITargetTingImage->GetObject();
    return h.ActiveSelf() && h.Parent() == &slot.card->GetObject();
  }
};

TEST(TutorialBattleKit, StartingTwiceInOneBattleMakesOneOverlayUnderTheSafeArea) {
  KitScene s;
  ASSERT_NE(s.overlay, nullptr);
  TutorialAgent::Instance()->StartMazeTutorial();
  EXPECT_EQ(TutorialAgent::Instance()->tutorialBattleUI.get(), s.overlay);
  int overlays = 0;
  for (auto* child : s.ui->UICanvaseSafeArea->Children()) overlays += child->Name() == "TutorialBattleUI";
  EXPECT_EQ(overlays, 1);
  EXPECT_EQ(s.overlay->battleui.get(), s.ui);
}

TEST(TutorialBattleKit, ATapWhileTypingOnlyCompletesAndTheNextContinuesATenthLater) {
  KitScene s;
  const std::string whole = "카드를 <b>끌어</b> 놓으세요";
  auto tween = s.overlay->Speak("Tutorial_Info0001");
  EXPECT_FLOAT_EQ(tween->Duration(), static_cast<float>(engine::anim::Utf16Length(whole)) / 15);
  auto done = s.Run(s.overlay->TouchCheckTweener(tween));
  s.client.world.Advance(0.3f, kStep);
  const std::string typed = s.overlay->dec->GetText();
  EXPECT_FALSE(typed.empty());
  EXPECT_LT(typed.size(), whole.size());
  EXPECT_EQ(whole.rfind(typed, 0), 0u) << typed;

  s.Press();
  EXPECT_EQ(s.overlay->dec->GetText(), whole);
  s.client.world.Advance(2, kStep);
  EXPECT_FALSE(*done);  // typing done, still waiting for the tap that continues

  s.Press();
  s.client.world.Advance(0.08f, kStep);
  EXPECT_FALSE(*done);
  s.client.world.Advance(0.06f, kStep);
  EXPECT_TRUE(*done);

  auto alone = s.Run(s.overlay->TouchCheckTweener(nullptr));  // no text: one tap continues
  s.client.world.Step(kStep);
  s.Press();
  s.client.world.Advance(0.15f, kStep);
  EXPECT_TRUE(*alone);
}

TEST(TutorialBattleKit, TypingKeepsTagsWholeAndAMissingKeyTypesNothing) {
  for (auto [visible, prefix] : std::initializer_list<std::pair<size_t, std::string_view>>{
           {0, ""}, {1, "a"}, {2, "a<b>b"}, {3, "a<b>bc</b>"}, {4, "a<b>bc</b>d"}}) {
    SCOPED_TRACE(visible);
    EXPECT_EQ(engine::anim::TypedPrefix("a<b>bc</b>d", visible), prefix);
  }
  EXPECT_EQ(engine::anim::Utf16Length("a한\xF0\x9F\x98\x80"), 4u);  // the emoji takes two units
  KitScene s;
  auto tween = s.overlay->Speak("Tutorial_Info9999");
  s.client.world.Step(kStep);
  EXPECT_EQ(s.overlay->dec->GetText(), "");
  EXPECT_TRUE(s.overlay->DozozBox->ActiveSelf());
}

TEST(TutorialBattleKit, ADropBackOrOnAnotherSlotKeepsTheGuidedDragWaiting) {
  KitScene s;
  auto done = s.GuideHand0ToCell5();
  EXPECT_TRUE(s.FingerShown());
  EXPECT_TRUE(s.MainHighlightOn(s.HandSlot(0)));
  EXPECT_EQ(s.overlay->UITargetTingImage_sub->GetObject().Parent(), &s.BoardSlot(5).GetObject());

  s.Drag(s.At(s.HandSlot(0)), s.At(s.HandSlot(0)));  // back where it came from
  s.Drag(s.At(s.HandSlot(0)), s.At(s.BoardSlot(6)));  // beside the destination
  s.client.world.Step(kStep);
  EXPECT_FALSE(*done);
  EXPECT_EQ(s.HandSlot(0).m_CardInfo.m_iCardID, 7);
  EXPECT_FALSE(s.BoardSlot(6).m_CardInfo.IsValid());
  EXPECT_TRUE(s.FingerShown());  // finger and highlight came back
  EXPECT_TRUE(s.MainHighlightOn(s.HandSlot(0)));

  s.Drag(s.At(s.HandSlot(0)), s.At(s.BoardSlot(5)));
  s.client.world.Step(kStep);
  EXPECT_TRUE(*done);
  EXPECT_EQ(s.BoardSlot(5).m_CardInfo.m_iCardID, 7);
  EXPECT_FALSE(s.FingerShown());
  EXPECT_TRUE(s.overlay->UITargetTingImage_sub->GetObject().ActiveSelf());  // the script hides it
  EXPECT_GE(s.ui->CountOf("RefreshBattleArrange"), 1u);
  EXPECT_FALSE(s.BoardSlot(5).GetObject().GetComponent<engine::ui::Image>()->raycastTarget);  // all locked again
}

TEST(TutorialBattleKit, OnlyTheGuidedCardCanBeLiftedAndTheTrashEndsItsDrag) {
  KitScene s;
  auto done = s.GuideHand0ToCell5();

  s.Drag(s.At(s.HandSlot(1)), s.At(s.BoardSlot(7)));
  s.Drag(s.At(s.HandSlot(1)), s.At(s.BoardSlot(5)));
  EXPECT_EQ(s.HandSlot(1).m_CardInfo.m_iCardID, 8);
  EXPECT_FALSE(s.BoardSlot(7).m_CardInfo.IsValid());
  EXPECT_FALSE(s.BoardSlot(5).m_CardInfo.IsValid());
  EXPECT_FALSE(*done);

  s.Drag(s.At(s.HandSlot(0)), CardDragScene::kTrash);
  s.client.world.Step(kStep);
  EXPECT_FALSE(s.HandSlot(0).m_CardInfo.IsValid());
  EXPECT_TRUE(*done);
}

}  // namespace
}  // namespace tavoril
