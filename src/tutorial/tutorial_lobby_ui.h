#pragma once
// The tutorial's overlay on the lobby ("TutorialLobbyUI"): while the tour runs the lobby's own
// raycasters are off, so the highlight's button is the only way to a lobby control.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
  // A wait for a lobby screen or control gives up after this, and the tour goes on.
  static constexpr double kGiveUpSeconds = 10;
  // Where the finger rests while the player taps through the box opening, on the overlay.
  static constexpr engine::Vec3 kBoxOpeningFinger{0, -452, 0};

  eTutorialLobby curTutorialStep = eTutorialLobby::None;

  // Runs the start-up again: the step under way stops and the tour resumes where the progress
  // set says.
  void Restart();
  // The next step of the tour after the counter's value; nothing past the closing step.
  void NextStep();

  // The steps; the first three go on with the next one when they end or give up.
  engine::Routine Step_1();  // a box opened
  engine::Routine Step_2();  // a card levelled up and put into the deck
  engine::Routine Step_3();  // a mastery learned
  engine::Routine Step_4();  // the PVP button, which leaves for the battle against the bot
  engine::Routine Step_5();  // the PVP button again, on a return before that battle was won
  engine::Routine TutorialEnd();

  // A press completes the typing and continues at once; without one the wait ends with the typing.
  engine::Routine TouchCheckTweenerWait(std::shared_ptr<engine::anim::Tween> tween);
  // Presses a lobby control through the highlight (reference root: the lobby canvas).
  engine::Routine PressLobbyControl(engine::Object& control, std::function<void()> press);
  // Tests `find` every `interval` seconds (each frame at 0) until it yields an object, which
  // `found` receives; after kGiveUpSeconds `found` stays null and the missing `what` is logged.
  engine::Routine WaitFor(std::string what, std::function<engine::Object*()> find, double interval,
                          engine::Object*& found);

  // The lobby's raycasters: off while the tour runs.
  static void SetLobbyInput(bool on);

 protected:
  void Start() override { Restart(); }
  void OnDestroy() override;

 private:
  engine::Routine StepRoutine(eTutorialLobby after);
  // Waits for the control `find` yields and presses it through the highlight: on the tap `press`
  // runs on it, its own click when empty. `pressed` says whether the control came. Positions are
  // seen from `referenceRoot`, the lobby canvas when null.
  engine::Routine Press(std::string what, std::function<engine::Object*()> find, bool& pressed,
                        std::function<void(engine::Object&)> press = {},
                        engine::Object* referenceRoot = nullptr);
};

}  // namespace tavoril
