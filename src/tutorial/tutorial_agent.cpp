/*
 * Hooks the tutorial into the lobby and the battle during static initialisation and opens its two
 * overlays on demand. Each overlay is made from a template under a screen object that must already
 * exist, otherwise the request is logged and dropped. The agent keeps handles only, which tell it
 * whether an overlay is still live.
 */
#include "tutorial/tutorial_agent.h"

#include "battle/screen/battle_ui.h"
#include "engine/scene/templates.h"
#include "lobby/lobby_manager.h"
#include "tutorial/tutorial_lobby_ui.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {

namespace {

// The lobby scene's root starts the tour through this hook. Defined after the hook in this unit,
// so the hook is initialised first.
const bool lobbyHookSet = [] {
  LobbyManager::startLobbyTutorial = [] { TutorialAgent::Instance()->StartLobbyTutorial(); };
  return true;
}();

const bool battleHookSet = [] {
  // findLive may give null, while liveOrMade goes through Instance and makes the agent, so a mere
  // query belongs to the first.
  IBattleTutorial::findLive = []() -> IBattleTutorial* { return TutorialAgent::Find(); };
  IBattleTutorial::liveOrMade = []() -> IBattleTutorial* { return TutorialAgent::Instance(); };
  return true;
}();

}  // namespace

// Without a live overlay the answer is false.
bool TutorialAgent::CombineAllowed() const {
  const TutorialBattleUI* overlay = tutorialBattleUI.get();
  return overlay && overlay->Combine;
}

void TutorialAgent::StartMazeTutorial() {
  (void)lobbyHookSet;
  // An overlay already being destroyed counts as gone, so a new one can be made beside it.
  if (tutorialBattleUI && !tutorialBattleUI->IsDestroying()) return;
  BattleUI* screen = engine::World::Current().FindObjectOfType<BattleUI>();
  engine::Object* parent = screen ? screen->UICanvaseSafeArea.get() : nullptr;
  if (!parent) {
    engine::log::Warn("tutorial: no battle screen for the overlay");
    return;
  }
  auto* overlay = engine::Templates::InstantiateAs<TutorialBattleUI>(kBattleTemplate, parent);
  if (!overlay) {
    engine::log::Error("tutorial: template {} carries no overlay", kBattleTemplate);
    return;
  }
  tutorialBattleUI = overlay->GetHandle<TutorialBattleUI>();
}

void TutorialAgent::StartLobbyTutorial() {
  if (TutorialLobbyUI* live = tutorialLobbyUI.get(); live && !live->IsDestroying()) {
    live->Restart();
    return;
  }
  engine::ui::Canvas* under = UIManager::Instance()->UnderCanvas.get();
  if (!under) {
    engine::log::Warn("tutorial: no under-canvas for the lobby overlay");
    return;
  }
  auto* overlay = engine::Templates::InstantiateAs<TutorialLobbyUI>(kLobbyTemplate, &under->GetObject());
  if (!overlay) {
    engine::log::Error("tutorial: template {} carries no overlay", kLobbyTemplate);
    return;
  }
  overlay->GetObject().SetAsFirstSibling();
  tutorialLobbyUI = overlay->GetHandle<TutorialLobbyUI>();
}

void TutorialAgent::OnDestroy() {
  // Resetting the handle would not remove the overlay, so its object is destroyed explicitly.
  if (TutorialLobbyUI* overlay = tutorialLobbyUI.get()) engine::World::Current().Destroy(&overlay->GetObject());
  tutorialLobbyUI.reset();
}

}  // namespace tavoril
