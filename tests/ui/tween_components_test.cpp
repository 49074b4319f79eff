/*
 * Runs the tween components in a simulated world and checks their values at chosen moments. Tests
 * build a node through the fixture, which sets a component's fields before it wakes, then advance
 * time and read the transform, anchored position or colour. Throughout, To is the value at the
 * start and From the value at the end, so playing back runs from From to To. Single tweens come
 * first, then the completion check, groups and AnimateGUI. A recurring case is a finished tween
 * whose tweener the engine has discarded: nothing is left to play, yet callers still expect their
 * action to run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/builders.h"
#include "testing/test_world.h"
#include "ui/tween/animate_gui.h"
#include "ui/tween/tween_group.h"
#include "ui/tween/tween_image_color.h"
#include "ui/tween/tween_position.h"
#include "ui/tween/tween_rotation.h"
#include "ui/tween/tween_scale.h"
#include "ui/tween/tween_target_move.h"
#include "ui/popup/ui_popup_base.h"
#include "ui/tween/ui_tween_complete_check.h"

namespace tavoril {
namespace {

using engine::Vec2;
using engine::Vec3;

// Expected values are computed from the total time advanced, so durations here are chosen as
// several of these steps.
constexpr float kDt = 0.05f;

// The canvas is made anew for every test and is the parent of any node made without one of its
// own.
struct TweenFixture : ::testing::Test {
  engine::TestWorld world;
  engine::Object* canvas = nullptr;

  void SetUp() override { canvas = &engine::ui::MakeCanvas(nullptr, "Canvas").GetObject(); }

  // Adds T to a new node, configured before it wakes (as a template would).
  template <typename T, typename F>
  T* Make(const char* name, F configure, engine::Object* parent = nullptr) {
    world.BeginBuild();
    engine::Object* o = engine::ui::MakePanel(parent ? parent : canvas, name);
    // Added for every node because TweenImageColor needs an image on its own object; the other
    // kinds ignore it.
    o->AddComponent<engine::ui::Image>();
    T* t = o->AddComponent<T>();
    configure(*t);
    world.EndBuild();
    return t;
  }

  // A scale from 0 to 1 over `duration`, in `group` when one is given.
  TweenScale* Grow(const char* name, float duration, TweenGroup* group = nullptr,
                   engine::Object* parent = nullptr) {
    return Make<TweenScale>(
        name,
        [&](TweenScale& t) {
          t.To = Vec3::Zero();
          t.From = Vec3::One();
          t.duration = duration;
          if (group) t.group = group->GetHandle<TweenGroup>();
        },
        parent);
  }
  // The group is built and woken on its own, before its members, since a member is given the
  // group's handle while it is being configured.
  TweenGroup* AddGroup(engine::Object* panel) {
    world.BeginBuild();
    auto* group = panel->AddComponent<TweenGroup>();
    world.EndBuild();
    return group;
  }
};

TEST_F(TweenFixture, ScaleStartsFromToOnEachEnableAndReachesFromAfterTheDelay) {
  auto* s = Make<TweenScale>("Banner", [](TweenScale& t) {
    t.To = Vec3::Zero();
    t.From = Vec3::One();
    t.duration = 0.5f;
    t.delay = 0.2f;
  });
  engine::Object& o = s->GetObject();
  EXPECT_EQ(o.GetTransform().localScale, Vec3::Zero());
  // The delay alone uses up 0.2 s, so the scale has not moved. Another 0.25 s is half of the 0.5 s
  // duration and gives 0.5; the last 0.3 s runs past the end at 0.7 s.
  world.Advance(0.2f, kDt);
  EXPECT_EQ(o.GetTransform().localScale, Vec3::Zero());
  world.Advance(0.25f, kDt);
  EXPECT_NEAR(o.GetTransform().localScale.x, 0.5f, 1e-3);
  world.Advance(0.3f, kDt);
  EXPECT_EQ(o.GetTransform().localScale, Vec3::One());
  // Enabling again has to put the start value back at once, without a step in between, or the
  // object would flash at full size.
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(o.GetTransform().localScale, Vec3::Zero());
}

TEST_F(TweenFixture, DeActiveHidesAtOnceOrAfterPlayingBack) {
  auto setup = [](TweenScale& t) {
    t.To = Vec3::Zero();
    t.From = Vec3::One();
    t.duration = 0.5f;
    // Keeps the finished tweener alive. Without it the engine discards the tweener on completion
    // and there is nothing to run backwards.
    t.AutoKill = false;
  };
  auto* plain = Make<TweenScale>("Plain", setup);
  auto* reversing = Make<TweenScale>("Reversing", [&](TweenScale& t) {
    setup(t);
    t.isDisableReverse = true;
  });
  world.Advance(1, kDt);
  plain->DeActive();
  EXPECT_FALSE(plain->GetObject().ActiveSelf());

  reversing->DeActive();
  // Playing back takes the same 0.5 s, so after 0.25 s the scale is at 0.5 and the object must
  // still be active; it is hidden when the scale is back at To.
  world.Advance(0.25f, kDt);
  EXPECT_TRUE(reversing->GetObject().ActiveSelf());
  EXPECT_NEAR(reversing->GetObject().GetTransform().localScale.x, 0.5f, 1e-3);
  world.Advance(0.3f, kDt);
  EXPECT_FALSE(reversing->GetObject().ActiveSelf());
  EXPECT_EQ(reversing->GetObject().GetTransform().localScale, Vec3::Zero());

  // Completed and discarded by the engine: nothing to play back, so it hides at once.
  auto* spent = Make<TweenScale>("Spent", [&](TweenScale& t) {
    // Overrides the value from setup, so that after one second the 0.5 s tween is both complete
    // and gone.
    setup(t);
    t.AutoKill = true;
    t.isDisableReverse = true;
  });
  world.Advance(1, kDt);
  spent->DeActive();
  EXPECT_FALSE(spent->GetObject().ActiveSelf());
}

TEST_F(TweenFixture, PositionReversesOnlyWhenAllowedAndCallsTheActionAtTheStart) {
  auto setup = [](TweenPosition& t) {
    t.To = Vec3(0, 0, 0);
    t.From = Vec3(100, 50, 0);
    t.duration = 0.5f;
    t.AutoKill = false;
  };
  auto* locked = Make<TweenPosition>("Locked", setup);
  auto* open = Make<TweenPosition>("Open", [&](TweenPosition& t) {
    setup(t);
    t.isDisableReverse = true;
  });
  world.Advance(1, kDt);
  int calls = 0;
  // With isDisableReverse left false the call is ignored altogether: the position stays at (100,
  // 50) and the action is dropped. With it true the tween runs back to (0, 0) and then calls the
  // action, hence one call in total.
  locked->Reverse([&] { ++calls; });
  open->Reverse([&] { ++calls; });
  world.Advance(1, kDt);
  EXPECT_EQ(locked->rectTransform->AnchoredPosition(), Vec2(100, 50));
  EXPECT_EQ(open->rectTransform->AnchoredPosition(), Vec2(0, 0));
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenFixture, WhichKindsLoopOnWhichValues) {
  struct Case {
    int loop;
    bool positionLoops;
    bool scaleLoops;
  };
  // Both kinds loop for 2 and -1 and play once for 0. They differ at -2, where the position goes
  // on looping and the scale stops after one pass.
  for (const Case& c :
       std::initializer_list<Case>{{0, false, false}, {2, true, true}, {-1, true, true}, {-2, true, false}}) {
    const int loop = c.loop;
    SCOPED_TRACE(loop);
    auto* p = Make<TweenPosition>("P", [&](TweenPosition& t) {
      t.From = Vec3(10, 0, 0);
      t.loop = loop;
      t.AutoKill = false;
    });
    auto* s = Make<TweenScale>("S", [&](TweenScale& t) {
      t.To = Vec3::Zero();
      t.From = Vec3::One();
      t.loop = loop;
      t.AutoKill = false;
    });
    // Neither tween sets a duration, so this relies on the default of one second; a changed
    // default would make the check fall at another point.
    world.Advance(1.5f, kDt);  // halfway into a second pass, when there is one
    EXPECT_EQ(p->tw->IsPlaying(), c.positionLoops);
    EXPECT_EQ(s->tw->IsPlaying(), c.scaleLoops);
    world.Destroy(&p->GetObject());
    world.Destroy(&s->GetObject());
  }
}

TEST_F(TweenFixture, RotationAlwaysStartsFromToAndImageColourNeedsAnImage) {
  // Two full turns in one second: after 0.375 s the angle is 0.375 * 720 = 270. Going the shortest
  // way between the end rotations would not move at all, as 0 and 720 are the same pose.
  // ResetToValue is off to show that the start value is applied regardless.
  auto* r = Make<TweenRotation>("Spin", [](TweenRotation& t) {
    t.To = Vec3(0, 0, 0);
    t.From = Vec3(0, 0, 720);
    t.duration = 1;
    t.ResetToValue = false;
  });
  world.Advance(0.375f, kDt);
  EXPECT_NEAR(r->GetObject().GetTransform().localRotation.EulerAngles().z, 270, 0.1f);

  auto* c = Make<TweenImageColor>("Fade", [](TweenImageColor& t) {
    t.colorTo = engine::Color::Clear();
    t.colorFrom = engine::Color::White();
  });
  // No time has passed since the node woke, so the start colour is applied on waking and not on
  // the first step.
  EXPECT_EQ(c->image->color, engine::Color::Clear());
  world.BeginBuild();
  // Built by hand because Make would add an image. Without one the component creates no tweener
  // and tw stays null, which callers have to allow for.
  auto* bare = engine::ui::MakePanel(canvas, "Bare")->AddComponent<TweenImageColor>();
  world.EndBuild();
  EXPECT_EQ(bare->tw, nullptr);
}

TEST_F(TweenFixture, TargetMoveGoesBetweenTheTwoObjects) {
  engine::Object* a = engine::ui::MakePanel(canvas, "A");
  engine::Object* b = engine::ui::MakePanel(canvas, "B");
  // Placed before the mover is made, because its start position is already taken from A when Make
  // returns.
  a->GetTransform().localPosition = Vec3(-100, 0, 0);
  b->GetTransform().localPosition = Vec3(100, 40, 0);
  auto* m = Make<TweenTargetMove>("Mover", [&](TweenTargetMove& t) {
    t.To = a->GetHandle();
    t.From = b->GetHandle();
    t.duration = 1;
  });
  EXPECT_EQ(m->rectTransform->AnchoredPosition(), Vec2(-100, 0));
  world.Advance(0.5f, kDt);
  // Half of the one second lies midway between (-100, 0) and (100, 40), which is (0, 20).
  EXPECT_NEAR(m->rectTransform->AnchoredPosition().x, 0, 1e-3);
  EXPECT_NEAR(m->rectTransform->AnchoredPosition().y, 20, 1e-3);
}

// The check is polled, and a true answer uses itself up: asking twice in the same frame gives
// true, then false. ResetInfo makes the same finished tweens count as a new completion.
TEST_F(TweenFixture, CompleteCheckAnswersTrueOncePerCompletion) {
  engine::Object* root = engine::ui::MakePanel(canvas, "Root");
  Make<TweenScale>(
      "Child", [](TweenScale& t) { t.duration = 0.5f; }, root);
  world.BeginBuild();
  auto* check = root->AddComponent<UITweenCompleteCheck>();
  check->CheckObject = root->GetHandle();
  world.EndBuild();
  world.Step(kDt);
  EXPECT_FALSE(check->CheckTweenComplete());
  world.Advance(0.6f, kDt);
  EXPECT_TRUE(check->CheckTweenComplete());
  EXPECT_FALSE(check->CheckTweenComplete());
  world.Step(kDt);
  EXPECT_FALSE(check->CheckTweenComplete());
  check->ResetInfo();
  EXPECT_TRUE(check->CheckTweenComplete());
}

// A member is played by its group, so the check must not take it for finished while the group is
// still running: at 0.5 s of 1 s it answers false, at 1.1 s true.
TEST_F(TweenFixture, CompleteCheckWaitsForTweensPlayingInAGroup) {
  engine::Object* panel = engine::ui::MakePanel(canvas, "Banner");
  auto* group = AddGroup(panel);
  world.BeginBuild();
  auto* check = panel->AddComponent<UITweenCompleteCheck>();
  check->CheckObject = panel->GetHandle();
  world.EndBuild();
  Grow("S", 1, group, panel);
  world.Advance(0.5f, kDt);
  EXPECT_FALSE(check->CheckTweenComplete());
  world.Advance(0.6f, kDt);
  EXPECT_TRUE(check->CheckTweenComplete());
}

// A caller may wait for the action before going on, so a tween with nothing left to play must call
// it immediately instead of never.
TEST_F(TweenFixture, ReverseAndForwardOfASpentTweenCallTheActionAtOnce) {
  struct Case {
    const char* name;
    std::function<Tween*()> make;
    std::function<void(Tween&, Tween::Action)> act;
  };
  auto scale = [&] { return Grow("Scale", 0.2f); };
  auto position = [&] {
    return Make<TweenPosition>("Position", [](TweenPosition& t) {
      t.From = Vec3(10, 0, 0);
      t.duration = 0.2f;
      // Needed for the reverse case: a position tween without it ignores Reverse and would not
      // call the action.
      t.isDisableReverse = true;
    });
  };
  auto colour = [&] {
    return Make<TweenImageColor>("Colour", [](TweenImageColor& t) {
      t.colorTo = engine::Color::Clear();
      t.duration = 0.2f;
    });
  };
  auto reverse = [](Tween& t, Tween::Action a) { t.Reverse(std::move(a)); };
  auto forward = [](Tween& t, Tween::Action a) { t.Forward(std::move(a)); };
  for (const Case& c : std::initializer_list<Case>{
           {"scale reverse", scale, reverse},
           {"scale forward", scale, forward},
           {"colour reverse", colour, reverse},
           {"position reverse", position, reverse},
       }) {
    SCOPED_TRACE(c.name);
    Tween* t = c.make();
    world.Advance(0.5f, kDt);
    ASSERT_TRUE(t->GetTweener());
    ASSERT_FALSE(t->GetTweener()->IsActive());  // completed and discarded by the engine
    int calls = 0;
    c.act(*t, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // Time goes on to show that the action is not called a second time later.
    world.Advance(0.5f, kDt);
    EXPECT_EQ(calls, 1);
    world.Destroy(&t->GetObject());
  }
}

// A scale of 0 would freeze anything running on game time, and a scale of 2 would finish it by the
// halfway check, so the same expected values at both scales show that real time is used.
TEST_F(TweenFixture, InterfaceAnimationKeepsRealTimeAtAnyBattleSpeed) {
  struct Case {
    const char* name;
    // Builds the animated object; its x scale goes from `from` to `to` in `seconds`.
    std::function<engine::Object*()> make;
    float from, to, seconds;
  };
  auto scale = [&] { return &Grow("Scale", 1)->GetObject(); };
  auto grouped = [&] {
    engine::Object* panel = engine::ui::MakePanel(canvas, "Group");
    return &Grow("Member", 1, AddGroup(panel), panel)->GetObject();
  };
  auto popup = [&] {
    return &Make<UIPopupBase>("Popup", [](UIPopupBase& p) {
              // A straight curve makes the midpoint easy to state: opening from 0.8 to 1 is at 0.9
              // after 0.15 s.
              p.curve = engine::anim::AnimationCurve::Linear(0, 0, 1, 1);
            })->GetObject();
  };
  for (float timeScale : {0.0f, 2.0f})
    for (const Case& c : std::initializer_list<Case>{
             {"scale", scale, 0, 1, 1},
             {"group member", grouped, 0, 1, 1},
             {"popup opening", popup, 0.8f, 1, 0.3f},
         }) {
      SCOPED_TRACE(testing::Message() << c.name << " at time scale " << timeScale);
      world.SetTimeScale(timeScale);
      engine::Object* o = c.make();
      world.Advance(c.seconds / 2, kDt);
      EXPECT_NEAR(o->GetTransform().localScale.x, (c.from + c.to) / 2, 1e-3);
      // One step more than the remaining half, so that rounding in the summed steps cannot leave
      // the animation just short of its end.
      world.Advance(c.seconds / 2 + kDt, kDt);
      EXPECT_NEAR(o->GetTransform().localScale.x, c.to, 1e-3);
      world.Destroy(o);
    }
}

// The group hides its panel only when the longest member has played back. After 0.25 s the
// one-second scale is at 0.25 and the half-second position at 50. Going back takes a full second,
// so the panel is still shown after 0.5 s and hidden by 1.1 s.
TEST_F(TweenFixture, GroupPlaysItsMembersTogetherAndHidesAfterPlayingBack) {
  engine::Object* panel = engine::ui::MakePanel(canvas, "Group");
  world.BeginBuild();
  auto* group = panel->AddComponent<TweenGroup>();
  world.EndBuild();
  auto* s = Make<TweenScale>(
      "S",
      [&](TweenScale& t) {
        t.To = Vec3::Zero();
        t.From = Vec3::One();
        t.duration = 1;
        t.group = group->GetHandle<TweenGroup>();
      },
      panel);
  auto* p = Make<TweenPosition>(
      "P",
      [&](TweenPosition& t) {
        t.From = Vec3(100, 0, 0);
        t.duration = 0.5f;
        t.group = group->GetHandle<TweenGroup>();
      },
      panel);
  world.Advance(0.25f, kDt);
  EXPECT_NEAR(s->GetObject().GetTransform().localScale.x, 0.25f, 1e-3);
  EXPECT_NEAR(p->rectTransform->AnchoredPosition().x, 50, 1e-2);
  world.Advance(1, kDt);
  // A null action is allowed; the panel is hidden all the same.
  group->Reverse(nullptr);
  world.Advance(0.5f, kDt);
  EXPECT_TRUE(panel->ActiveSelf());
  world.Advance(0.6f, kDt);
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(TweenFixture, AnimateGuiLoopRaisesItsEndEventAtEachReturnToTheStart) {
  int ends = 0;
  std::vector<float> atEvent;
  // Declared ahead of Make because the listener captures it by reference. It is assigned when Make
  // returns, before the world steps and the event can be raised.
  AnimateGUI* a = nullptr;
  a = Make<AnimateGUI>("Arrow", [&](AnimateGUI& g) {
    g.animationType = ANIM_STYLE::MOVE;
    g.animationT = ANIM_TYPE::LOOP;
    g.move_finalDestination = {0, 30};
    g.move_duration = 0.2f;
    g.move_EndOfAnimation = true;
    g.move_endEvent.AddListener([&] {
      ++ends;
      atEvent.push_back(a->GetObject().GetComponent<engine::ui::RectTransform>()->AnchoredPosition().y);
    });
  });
  EXPECT_TRUE(world.RunUntil([&] { return ends == 1; }, 10));
  EXPECT_TRUE(world.RunUntil([&] { return ends == 2; }, 10));
  EXPECT_TRUE(a->isPlaying);
  // The height is 0 at both events, so the end of a loop means being back at the start, not
  // reaching the destination at 30.
  EXPECT_EQ(atEvent, (std::vector<float>{0, 0}));
}

TEST_F(TweenFixture, AnimateGuiOneTimeEndsAndReturns) {
  int ends = 0;
  auto* a = Make<AnimateGUI>("Dial", [&](AnimateGUI& g) {
    g.animationType = ANIM_STYLE::ROTATE;
    g.rotate_finalRotation = {0, 0, -90};  // read back as 270: must still arrive
    g.rotate_duration = 0.2f;
    g.rotate_EndOfAnimation = true;
    g.rotate_endEvent.AddListener([&] { ++ends; });
  });
  world.Step();
  EXPECT_TRUE(a->isPlaying);
  EXPECT_TRUE(world.RunUntil([&] { return !a->isPlaying; }, 10));
  EXPECT_EQ(ends, 1);
  // Playing back returns to the first rotation but raises no end event, so the count stays at 1.
  a->ReversePlay();
  world.Advance(5);
  // Measures the angle between the two rotations, because Euler values may read near 360 for a
  // pose that is almost at 0.
  EXPECT_NEAR(engine::Quat::Angle(a->GetObject().Rotation(), engine::Quat::Identity()), 0, 0.5f);
  EXPECT_EQ(ends, 1);

  // A fade has no alpha to read without an image: it does not start, and first_alpha stays NaN, so
  // code using that field must test for it.
  world.BeginBuild();
  auto* fade = engine::ui::MakePanel(canvas, "NoImage")->AddComponent<AnimateGUI>();
  fade->animationType = ANIM_STYLE::FADE;
  world.EndBuild();
  world.Step();
  EXPECT_FALSE(fade->isPlaying);
  EXPECT_TRUE(std::isnan(fade->first_alpha));
}

}  // namespace
}  // namespace tavoril
