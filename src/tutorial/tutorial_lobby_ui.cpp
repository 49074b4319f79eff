/*
 * Runs the lobby tour as a chain of step routines, with the lobby's raycaster off while it lasts.
 * `Restart` clears whatever was running, picks the resume point from the user's tutorial progress
 * and calls `NextStep`, which advances the counter and starts the matching routine. `Press` waits
 * for a control to appear, lays the highlight over it and runs its action on the tap. Destroying
 * the overlay gives the lobby its input back.
 */
#include "tutorial/tutorial_lobby_ui.h"

#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "lobby/lobby_screens.h"
#include "tutorial/tutorial_agent.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace eui = engine::ui;

void TutorialLobbyUI::SetLobbyInput(bool on) {
  if (eui::Canvas* canvas = LobbyScreens::Instance().LobbyUICanvas())
    if (auto* raycaster = canvas->GetObject().GetComponent<eui::GraphicRaycaster>())
      raycaster->SetEnabled(on);
}

void TutorialLobbyUI::Restart() {
  // The step under way goes whole: its waits are routines of their own on this overlay.
  StopAllRoutines();
  // `Speak` gives its typing tween this object as target, so a sentence cut off midway is stopped
  // here, before the text is emptied.
  engine::anim::TweenEngine::KillTweensOf(&GetObject());
  EmptyText();
  curTutorialStep = eTutorialLobby::None;
  const UserInfoManager& user = *UserInfoManager::Instance();
  if (user.CheckTutorial(TutorialID::EndTutorial)) {
    // `OnDestroy` turns the lobby's input back on, so this early exit needs no call of its own.
    engine::World::Current().Destroy(&GetObject());
    return;
  }
  // The later check wins: with both LobbyEnd and PVPEnd recorded the counter becomes PVPStart (5),
  // so `NextStep` moves it to 6 and runs `TutorialEnd`.
  if (user.CheckTutorial(TutorialID::LobbyEnd)) curTutorialStep = eTutorialLobby::LobbyEnd;
  if (user.CheckTutorial(TutorialID::PVPEnd) || user.CheckTutorial(TutorialID::SkipTutorial))
    curTutorialStep = eTutorialLobby::PVPStart;
  HideHighlightAndFinger();
  Show(DozozBox, false);
  SetLobbyInput(false);
  NextStep();
}

void TutorialLobbyUI::NextStep() {
  // The old value picks the routine while the counter already names the step being started: from
  // None (0) it becomes OpenCard (1) and `Step_1` runs.
  const eTutorialLobby after = curTutorialStep;
  if (after >= eTutorialLobby::PVPEnd) return;
  curTutorialStep = static_cast<eTutorialLobby>(static_cast<int32_t>(after) + 1);
  StartRoutine(StepRoutine(after));
}

engine::Routine TutorialLobbyUI::StepRoutine(eTutorialLobby after) {
  switch (after) {
    case eTutorialLobby::None:
      return Step_1();
    case eTutorialLobby::OpenCard:
      return Step_2();
    case eTutorialLobby::CardLevelUp:
      return Step_3();
    case eTutorialLobby::Mastery:
      return Step_4();
    case eTutorialLobby::LobbyEnd:
      return Step_5();
    default:
      return TutorialEnd();
  }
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

engine::Routine TutorialLobbyUI::WaitFor(std::string what, std::function<engine::Object*()> find,
                                         double interval, engine::Object*& found) {
  const double giveUpAt = engine::Time().time + kGiveUpSeconds;
  // The search comes before the deadline check, so an object that is already there costs no wait.
  // `found` is a reference that must outlive this routine.
  while (!(found = find())) {
    if (engine::Time().time >= giveUpAt) {
      engine::log::Warn("tutorial: {} did not come within {} s; the tour goes on", what, kGiveUpSeconds);
      co_return;
    }
    co_await (interval > 0 ? engine::Seconds(interval) : engine::NextFrame());
  }
}

engine::Routine TutorialLobbyUI::Press(std::string what, std::function<engine::Object*()> find, bool& pressed,
                                       std::function<void(engine::Object&)> press,
                                       engine::Object* referenceRoot) {
  pressed = false;
  engine::Object* control = nullptr;
  co_await WaitFor(std::move(what), std::move(find), 0, control);
  if (!control) co_return;
  // Says that the control came, not that it was tapped; the tap is still awaited below.
  pressed = true;
  // The control is held by handle because it may be destroyed before the tap, which then does
  // nothing.
  auto onTap = [target = control->GetHandle(), press = std::move(press)] {
    engine::Object* o = target.get();
    if (!o) return;
    if (press)
      press(*o);
    else
      InvokeClick(*o);
  };
  if (referenceRoot && UITargetTingImage)
    co_await PressControl(*UITargetTingImage, *control, *referenceRoot, std::move(onTap));
  else
    co_await PressLobbyControl(*control, std::move(onTap));
}

engine::Routine TutorialLobbyUI::PressLobbyControl(engine::Object& control, std::function<void()> press) {
  eui::Image* highlight = UITargetTingImage.get();
  eui::Canvas* canvas = LobbyScreens::Instance().LobbyUICanvas();
  // Ending here leaves `press` unrun, though `Press` has already set `pressed` to true.
  if (!highlight || !canvas) {
    engine::log::Warn("tutorial: no highlight or lobby canvas to press {}", control.Path());
    co_return;
  }
  co_await PressControl(*highlight, control, canvas->GetObject(), std::move(press));
}

}  // namespace tavoril
