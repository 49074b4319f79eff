#include "tutorial/tutorial_lobby_ui.h"

#include "data/user/user_info_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "lobby/lobby_screens.h"
#include "tutorial/tutorial_agent.h"

namespace tavoril {

namespace eui = engine::ui;

void TutorialLobbyUI::SetLobbyInput(bool on) {
  if (eui::Canvas* canvas = LobbyScreens::Instance().LobbyUICanvas())
    if (auto* raycaster = canvas->GetObject().GetComponent<eui::GraphicRaycaster>()) raycaster->SetEnabled(on);
}

void TutorialLobbyUI::Restart() {
  runningStep.Stop();
  EmptyText();
  curTutorialStep = eTutorialLobby::None;
  const UserInfoManager& user = *UserInfoManager::Instance();
  if (user.CheckTutorial(TutorialID::EndTutorial)) {
    engine::World::Current().Destroy(&GetObject());
    return;
  }
  if (user.CheckTutorial(TutorialID::LobbyEnd)) curTutorialStep = eTutorialLobby::LobbyEnd;
  if (user.CheckTutorial(TutorialID::PVPEnd) || user.CheckTutorial(TutorialID::SkipTutorial))
    curTutorialStep = eTutorialLobby::PVPStart;
  HideHighlightAndFinger();
  Show(DozozBox, false);
  SetLobbyInput(false);
  NextStep();
}

void TutorialLobbyUI::NextStep() {
  const eTutorialLobby after = curTutorialStep;
  if (after >= eTutorialLobby::PVPEnd) return;
  curTutorialStep = static_cast<eTutorialLobby>(static_cast<int32_t>(after) + 1);
  if (engine::Routine step = StepRoutine(after)) runningStep = StartRoutine(std::move(step));
}

engine::Routine TutorialLobbyUI::StepRoutine(eTutorialLobby after) {
  engine::log::Info("tutorial: the lobby tour has no script after step {}", static_cast<int32_t>(after));
  return {};
}

void TutorialLobbyUI::OnDestroy() { SetLobbyInput(true); }

engine::Routine TutorialLobbyUI::TouchCheckTweenerWait(std::shared_ptr<engine::anim::Tween> tween) {
  while (true) {
    const bool typing = tween && tween->IsPlaying();
    if (eui::Input::PointerDownThisFrame()) {
      if (typing) tween->Complete();
      co_return;
    }
    if (!typing) co_return;
    co_await engine::NextFrame();
  }
}

engine::Routine TutorialLobbyUI::PressLobbyControl(engine::Object& control, std::function<void()> press) {
  eui::Image* highlight = UITargetTingImage.get();
  eui::Canvas* canvas = LobbyScreens::Instance().LobbyUICanvas();
  if (!highlight || !canvas) {
    engine::log::Warn("tutorial: no highlight or lobby canvas to press {}", control.Path());
    co_return;
  }
  co_await PressControl(*highlight, control, canvas->GetObject(), std::move(press));
}

}  // namespace tavoril
