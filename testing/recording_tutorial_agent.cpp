/*
 * Counts the tutorial starts and builds the overlay object on the first maze start that finds
 * none.
 */
#include "testing/recording_tutorial_agent.h"

#include "battle/screen/battle_ui.h"
#include "engine/ui/builders.h"

namespace tavoril {

void RecordingTutorialAgent::StartMazeTutorial() {
  ++startMazeTutorialCalls;
  // A repeated start is still counted, but the existing overlay is kept instead of a second one.
  if (tutorialBattleUI) return;
  engine::Object* parent = &GetObject();
  if (auto* screen = engine::World::Current().FindObjectOfType<BattleUI>(); screen && screen->UICanvaseSafeArea)
    parent = screen->UICanvaseSafeArea.get();
  auto* overlay = engine::ui::MakeStretchedPanel(parent, "TutorialBattleUI")->AddComponent<TutorialBattleUI>();
  tutorialBattleUI = overlay->GetHandle<TutorialBattleUI>();
}

}  // namespace tavoril
