// Where the tutorial resumes after the user data, from the reply's routing through the lobby
// scene's start-up to the tour's first step; and the lobby overlay's pass-through.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/tbl.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "scene/scene_change_manager.h"
#include "testing/lobby_fixture.h"
#include "tests/tutorial/lobby_overlay_probe.h"
#include "tutorial/tutorial_agent.h"
#include "tutorial/tutorial_lobby_ui.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

// Each flag is its own power of two, so a progress set is built with `|` and no flag hides
// another: kNick | kMaze is 5, and kNick | kMaze | kLobby is 13.
constexpr int32_t kNick = 1, kSkip = 2, kMaze = 4, kLobby = 8, kPVPStart = 16, kPVPEnd = 32, kEnd = 64,
                  kQuestionnaire = 128;

// A fixture in the lobby for a progress set.
bool EnterLobby(LobbyFixture& f, int32_t tutorial) {
  // Fields other than the progress set keep their defaults. The sign-in's result is passed back,
  // so a caller has to assert it before touching the lobby.
  loopback::UserLoadDescription d;
  d.tutorial = tutorial;
  return f.SignInToLobby(d);
}

// One row: the progress bits in the user data and what must be seen after signing in. An empty
// `tour` means that no lobby overlay may exist at all.
struct ResumeCase {
  int32_t progress;
  const char* firstScene;                // "nickname", "battle", "lobby"
  bool tutorialMode;
  std::optional<eTutorialLobby> tour;    // the counter once the tour's first routine started
};

TEST(TutorialResume, TheProgressSetPicksTheFirstSceneAndTheTourStep) {
  const ResumeCase cases[] = {
      {0, "nickname", true, std::nullopt},
      {kNick, "battle", true, std::nullopt},
      {kNick | kMaze, "lobby", true, eTutorialLobby::OpenCard},                     // Step_1
      {kNick | kMaze | kLobby, "lobby", true, eTutorialLobby::PVPStart},            // Step_5
      {kNick | kMaze | kLobby | kPVPEnd, "lobby", true, eTutorialLobby::PVPEnd},    // TutorialEnd
      {kNick | kSkip, "lobby", true, eTutorialLobby::PVPEnd},                       // TutorialEnd
      {kNick | kMaze | kLobby | kPVPEnd | kEnd, "lobby", false, std::nullopt},
      {kEnd, "lobby", false, std::nullopt},
  };
  // Every row runs twice, plain and with bits 16 and 128 added, which must not change the outcome:
  // the kNick row is tried as 1 and as 145.
  for (const ResumeCase& c : cases)
    for (int32_t neutral : {0, kPVPStart | kQuestionnaire}) {
      const int32_t progress = c.progress | neutral;
      SCOPED_TRACE(progress);
      LobbyFixture f;
      int nicknames = 0;
      // Counting calls in place of the popup is how the nickname stage is recognised below.
      LobbyScreens::Instance().showCreateNicknamePopup = [&] { ++nicknames; };
      loopback::UserLoadDescription d;
      d.tutorial = progress;
      // The reply is scripted before signing in so that it carries this row's bits. EnterLobby
      // does not fit here, as the first two rows end outside the lobby.
      f.Script(d);
      ASSERT_TRUE(f.SignIn());
      // RunUntil would end at once if loading had not begun yet, so a second passes before the
      // wait for it to finish.
      f.world.Advance(1);
      ASSERT_TRUE(f.world.RunUntil([] { return !SceneChangeManager::Instance()->IsLoading(); }, 20));
      // The first sign found decides: a nickname request, then any loaded scene, then the lobby as
      // current UI. "none" matches no row, so a start-up that got nowhere fails.
      const std::string first = nicknames ? "nickname"
                                : !f.scenesLoaded.empty() ? "battle"
                                : UIManager::Instance()->currentUI == CurrentUIType::Lobby ? "lobby"
                                                                                         : "none";
      EXPECT_EQ(first, c.firstScene);
      // Wrapped in std::string so that the text is compared and not two pointers.
      if (c.firstScene == std::string("battle")) {
        EXPECT_EQ(f.scenesLoaded, (std::vector<std::string>{"BattleScene", "MazeMap_01"}));
      }
      EXPECT_EQ(UIManager::Instance()->IsTutorial, c.tutorialMode);
      TutorialLobbyUI* overlay = LobbyOverlay();
      // An overlay must exist exactly when the row names a step. Being fatal, this check also
      // guards the `*c.tour` below from reading an empty optional.
      ASSERT_EQ(overlay != nullptr, c.tour.has_value());
      if (overlay) {
        EXPECT_EQ(overlay->curTutorialStep, *c.tour);
        EXPECT_FALSE(LobbyTakesInput());
      } else if (first == "lobby") {
        EXPECT_TRUE(LobbyTakesInput());
      }
    }
}

TEST(TutorialLobbyOverlay, StartingItAgainRestartsTheOneOverlay) {
  LobbyFixture f;
  ASSERT_TRUE(EnterLobby(f, kNick | kMaze));
  TutorialLobbyUI* overlay = LobbyOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->GetObject().SiblingIndex(), 0);
  // A value the restart has to overwrite: finding PVPStart afterwards shows that the step was
  // chosen anew and not left over.
  overlay->curTutorialStep = eTutorialLobby::LobbyEnd;
  // The set grows from 5 to 13, the same as the Step_5 row of the resume test, which is why
  // PVPStart is expected.
  UserInfoManager::Instance()->tutorialStep |= kLobby;
  TutorialAgent::Instance()->StartLobbyTutorial();
  EXPECT_EQ(LobbyOverlay(), overlay);
  EXPECT_EQ(overlay->curTutorialStep, eTutorialLobby::PVPStart);  // the start-up ran again
  int overlays = 0;
  for (auto* child : UIManager::Instance()->UnderCanvas->GetObject().Children())
    overlays += child->Name() == "TutorialLobbyUI";
  EXPECT_EQ(overlays, 1);

  UserInfoManager::Instance()->tutorialStep |= kEnd;  // the tour is over: the restart removes it
  TutorialAgent::Instance()->StartLobbyTutorial();
  // The overlay is looked up after a frame, once its removal has taken effect.
  f.world.Step();
  EXPECT_EQ(LobbyOverlay(), nullptr);
  EXPECT_TRUE(LobbyTakesInput());
}

// The rect's centre is in the node's own space, while a queued tap needs screen coordinates.
engine::Vec2 CentreOf(engine::Object& o) {
  const engine::ui::RectTransform& rect = engine::ui::RectOf(o);
  return engine::ui::LocalPointToScreenPoint(rect, rect.GetRect().Center());
}

TEST(TutorialLobbyOverlay, ATapBesideTheHighlightReachesNoLobbyControl) {
  LobbyFixture f;
  ASSERT_TRUE(EnterLobby(f, kNick | kMaze | kLobby));
  TutorialLobbyUI* overlay = LobbyOverlay();
  ASSERT_NE(overlay, nullptr);
  QuietTour(*overlay);  // the tour's own step would take the highlight
  LobbyPanelHolder* hub = f.Hub();
  engine::ui::Button& target = *hub->rectList[1];
  engine::ui::Button& beside = *hub->rectList[2];
  int targetClicks = 0, besideClicks = 0;
  target.onClick.AddListener([&] { ++targetClicks; });
  beside.onClick.AddListener([&] { ++besideClicks; });
  auto pressed = std::make_shared<bool>(false);
  // The coroutine takes parameters and captures nothing, because the closure is a temporary that
  // is gone after this statement while the routine still runs. The flag is shared by value for the
  // same reason.
  overlay->StartRoutine([](TutorialLobbyUI& o, engine::Object& control, std::shared_ptr<bool> done) -> engine::Routine {
    co_await o.PressLobbyControl(control, [&control] { InvokeClick(control); });
    *done = true;
  }(*overlay, target.GetObject(), pressed));
  // Gives the routine a frame to place the highlight and the finger before they are checked.
  f.world.Step();
  ASSERT_TRUE(overlay->UITargetTingImage->GetObject().ActiveInHierarchy());
  EXPECT_TRUE(overlay->FingerTouch->ActiveInHierarchy());

  // Both controls lie outside the highlight: a neighbouring list button and the PVP button. The
  // 0.2 s after each tap leaves time for a wrongly accepted one to show.
  for (engine::Object* control : {&beside.GetObject(), hub->PVPBtn.get()}) {
    engine::ui::EventSystem::QueueTap(CentreOf(*control));
    f.world.Advance(0.2);
  }
  EXPECT_EQ(besideClicks, 0);
  EXPECT_EQ(targetClicks, 0);
  EXPECT_TRUE(f.scenesLoaded.empty());  // the PVP button did not load the bot battle
  EXPECT_FALSE(*pressed);

  // The tap goes to the highlight and not to the target itself. The target's count then reaches 1
  // through the callback handed to PressLobbyControl.
  engine::ui::EventSystem::QueueTap(CentreOf(overlay->UITargetTingImage->GetObject()));
  f.world.Advance(0.2);
  EXPECT_TRUE(*pressed);
  EXPECT_EQ(targetClicks, 1);
  EXPECT_EQ(besideClicks, 0);
  EXPECT_FALSE(overlay->UITargetTingImage->GetObject().ActiveSelf());
  EXPECT_FALSE(overlay->FingerTouch->ActiveSelf());
}

TEST(TutorialLobbyOverlay, TheWaitThatLetsTheTextFinishGoesOnAlone) {
  LobbyFixture f;
  ASSERT_TRUE(EnterLobby(f, kNick | kMaze | kLobby));
  TutorialLobbyUI* overlay = LobbyOverlay();
  ASSERT_NE(overlay, nullptr);
  QuietTour(*overlay);  // the tour's own step would speak too
  TBL::STRINGTABLEDATA_TABLE::LoadFromJson(R"([{"ID": "Tutorial_Test0017", "Description": "대전을 시작해요"}])");
  // Starts the wait on the overlay and returns a flag that turns true when it ends. The tween is
  // moved into the routine, which has to keep it alive across frames.
  auto run = [&](std::shared_ptr<engine::anim::Tween> tween) {
    auto done = std::make_shared<bool>(false);
    overlay->StartRoutine([](TutorialLobbyUI& o, std::shared_ptr<engine::anim::Tween> t,
                             std::shared_ptr<bool> d) -> engine::Routine {
      co_await o.TouchCheckTweenerWait(std::move(t));
      *d = true;
    }(*overlay, std::move(tween), done));
    return done;
  };
  auto tween = overlay->Speak("Tutorial_Test0017");  // 8 units: 0.53 s
  auto alone = run(tween);
  // At 0.4 s the text is still being typed; at 0.6 s its 0.53 s are over, so the wait must have
  // ended without a tap.
  f.world.Advance(0.4);
  EXPECT_FALSE(*alone);
  f.world.Advance(0.2);
  EXPECT_TRUE(*alone);
  EXPECT_EQ(overlay->dec->GetText(), "대전을 시작해요");

  auto pressed = run(overlay->Speak("Tutorial_Test0017"));
  // At about 15 units a second, one or two of the eight are typed by now, so the tap lands in the
  // middle of the typing.
  f.world.Advance(0.1);
  engine::ui::EventSystem::QueueTap({3, 3});
  f.world.Step();
  f.world.Step();
  EXPECT_TRUE(*pressed);  // completed and continued at once, not a tenth later
  EXPECT_EQ(overlay->dec->GetText(), "대전을 시작해요");
}

}  // namespace
}  // namespace tavoril
