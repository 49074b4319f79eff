#pragma once
// The tutorial's overlay on the lobby ("TutorialLobbyUI"): while the tour runs the lobby's own
// raycasters are off, so the highlight's button is the only way to a lobby control.
#include <cstdint>
#include <memory>

#include "engine/core/routine.h"
#include "tutorial/tutorial_overlay.h"

namespace tavoril {

enum class eTutorialLobby : int32_t {
  None = 0,
  OpenCard = 1,
  CardLevelUp = 2,
  Mastery = 3,
  LobbyEnd = 4,
  PVPStart = 5,
  PVPEnd = 6,
  TutorialEnd = 7,
};

class TutorialLobbyUI : public TutorialOverlay {
 public:
  eTutorialLobby curTutorialStep = eTutorialLobby::None;

  // Runs the start-up again: the tour resumes where the progress set says.
  void Restart();
  // The next step of the tour after the counter's value; nothing past the closing step.
  void NextStep();

  // A press completes the typing and continues at once; without one the wait ends with the typing.
  engine::Routine TouchCheckTweenerWait(std::shared_ptr<engine::anim::Tween> tween);
  // Presses a lobby control through the highlight (reference root: the lobby canvas).
  engine::Routine PressLobbyControl(engine::Object& control, std::function<void()> press);

  // The lobby's raycasters: off while the tour runs.
  static void SetLobbyInput(bool on);

 protected:
  void Start() override { Restart(); }
  void OnDestroy() override;

 private:
  engine::Routine StepRoutine(eTutorialLobby after);

  engine::RoutineHandle runningStep;
};

}  // namespace tavoril
