#pragma once
// What the lobby tour's tests read of the screen: the agent's lobby overlay and whether the lobby
// canvas takes the pointer itself; and a tour stopped for tests that drive the overlay by hand.
#include "engine/anim/tween.h"
#include "engine/ui/canvas.h"
#include "lobby/lobby_screens.h"
#include "tutorial/tutorial_agent.h"
#include "tutorial/tutorial_lobby_ui.h"

namespace tavoril {

inline TutorialLobbyUI* LobbyOverlay() {
  return TutorialAgent::IsInstancing() ? TutorialAgent::Instance()->tutorialLobbyUI.get() : nullptr;
}

inline bool LobbyTakesInput() {
  engine::ui::Canvas* canvas = LobbyScreens::Instance().LobbyUICanvas();
  auto* raycaster = canvas ? canvas->GetObject().GetComponent<engine::ui::GraphicRaycaster>() : nullptr;
  return raycaster && raycaster->Enabled();
}

// Stops the tour's step and its typing, for a test that drives the overlay by hand.
inline void QuietTour(TutorialLobbyUI& overlay) {
  overlay.StopAllRoutines();
  engine::anim::TweenEngine::KillTweensOf(&overlay.GetObject());
}

}  // namespace tavoril
