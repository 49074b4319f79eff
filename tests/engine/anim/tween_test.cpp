/*
 * Plays tweens and sequences through a test world's frames and checks values, states and callback
 * order at chosen times. Most tests animate a plain float through a getter and a setter, so the
 * expected value can be worked out from the time played and the length of a pass. Sequences are
 * built from the same float tweens and then driven as one, with the nested tweens taking their
 * state from the sequence. Tests that look at a tween after it has finished turn auto-kill off
 * first, because a finished tween is otherwise killed.
 */
#include "engine/anim/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "testing/test_world.h"

namespace engine::anim {
namespace {

constexpr float kDt = 0.1f;  // coarse frames keep the timings easy to read

// Getter and setter capture `value` by reference, so the variable has to outlive every frame in
// which the tween runs. No object is involved, so nothing ends the tween along with a target.
std::shared_ptr<Tweener> FloatTween(float& value, float end, float duration) {
  return To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
}

TEST(Tween, MovesFromStartToEndOverItsDurationAfterTheDelay) {
  TestWorld world;
  float v = 0;
  auto t = FloatTween(v, 10, 1);
  t->SetDelay(0.5f);
  // Uses up exactly the delay, so the value must not have moved yet. The next half second is then
  // half of the pass and gives 5.
  world.Advance(0.5f, kDt);
  EXPECT_FLOAT_EQ(v, 0);
  world.Advance(0.5f, kDt);
  EXPECT_NEAR(v, 5, 1e-3);
  EXPECT_TRUE(t->IsPlaying());
  world.Advance(0.5f, kDt);
  EXPECT_FLOAT_EQ(v, 10);
  EXPECT_FALSE(t->IsActive());  // killed on completion by default
}

TEST(Tween, ZeroOrNegativeDurationSnapsOnItsFirstStep) {
  for (float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    TestWorld world;
    float v = 0;
    int completes = 0;
    auto t = FloatTween(v, 3, duration);
    // Endless loops over a pass of no length would never get anywhere, so the tween has to finish
    // after one completion in spite of the -1. The extra second below shows that it does not
    // complete again.
    t->SetLoops(-1).OnComplete([&] { ++completes; });
    world.Step(kDt);
    EXPECT_FLOAT_EQ(v, 3);
    EXPECT_EQ(completes, 1);
    world.Advance(1, kDt);
    EXPECT_EQ(completes, 1);
  }
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  float at;  // seconds after the start, pass of 1 s from 0 to 10
  float expected;
  bool playing;
};

// Each row is a time on a 1 s pass from 0 to 10. At 1.25 s a restart is a quarter into its second
// pass, 2.5, while a yoyo is a quarter of the way back, 7.5. At 2.5 s an incremental loop has two
// whole passes behind it and half of a third, 20 + 5 = 25.
TEST(Tween, LoopKindsTable) {
  for (const LoopCase& c : std::initializer_list<LoopCase>{
           {"restart mid second pass", 3, LoopType::Restart, 1.25f, 2.5f, true},
           {"yoyo on the way back", 2, LoopType::Yoyo, 1.25f, 7.5f, true},
           {"yoyo ends at the start", 2, LoopType::Yoyo, 2.5f, 0, false},
           {"incremental adds each pass", 3, LoopType::Incremental, 2.5f, 25, true},
           {"incremental ends at three times", 3, LoopType::Incremental, 3.5f, 30, false},
           {"endless restart", -1, LoopType::Restart, 7.5f, 5, true},
           {"below -1 is endless", -2, LoopType::Restart, 7.5f, 5, true},
           {"zero loops plays once", 0, LoopType::Restart, 1.5f, 10, false},
       }) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    float v = 0;
    auto t = FloatTween(v, 10, 1);
    // With auto-kill off, the finished rows show a tween at rest, not a killed one.
    t->SetLoops(c.loops, c.type).SetAutoKill(false);
    // Frames of 0.05 s make each time in the table a whole number of frames, for example 25 for
    // 1.25 s.
    world.Advance(c.at, 0.05f);
    EXPECT_NEAR(v, c.expected, 1e-3);
    EXPECT_EQ(t->IsPlaying(), c.playing);
  }
}

TEST(Tween, BackwardsReturnsToTheStartThenRestsWithRewindAndPause) {
  TestWorld world;
  float v = 0;
  std::vector<std::string> events;
  auto t = FloatTween(v, 10, 1);
  t->SetAutoKill(false)
      .OnStepComplete([&] { events.push_back("step"); })
      .OnComplete([&] { events.push_back("complete"); })
      .OnRewind([&] { events.push_back("rewind"); })
      .OnPause([&] { events.push_back("pause"); });
  // Runs 0.2 s past the end. That surplus must not be stored: half a second of backwards play
  // below gives 5, counted from the end at 10 and not from 1.2 s.
  world.Advance(1.2f, kDt);
  EXPECT_FLOAT_EQ(v, 10);
  EXPECT_TRUE(t->IsComplete());
  t->PlayBackwards();
  world.Advance(0.5f, kDt);
  EXPECT_NEAR(v, 5, 1e-3);
  world.Advance(1, kDt);
  EXPECT_FLOAT_EQ(v, 0);
  EXPECT_FALSE(t->IsPlaying());
  // One step is reported per direction, but "complete" belongs to the forward end only. At the
  // start the rewind is reported before the pause.
  EXPECT_EQ(events, (std::vector<std::string>{"step", "complete", "step", "rewind", "pause"}));
  t->PlayBackwards();  // already at the start: nothing to do
  EXPECT_FALSE(t->IsPlaying());
}

TEST(Tween, PauseHoldsAndPlayResumes) {
  TestWorld world;
  float v = 0;
  int pauses = 0;
  auto t = FloatTween(v, 10, 1);
  t->OnPause([&] { ++pauses; });
  world.Advance(0.3f, kDt);
  t->Pause();
  t->Pause();  // already paused: no second callback
  world.Advance(1, kDt);
  // 0.3 s of play gives 3, and the full second spent paused adds nothing. Another 0.2 s after
  // Play() then gives 5.
  EXPECT_NEAR(v, 3, 1e-3);
  t->Play();
  world.Advance(0.2f, kDt);
  EXPECT_NEAR(v, 5, 1e-3);
  EXPECT_EQ(pauses, 1);
}

TEST(Tween, RestartReplaysTheDelayFromTheCapturedStart) {
  TestWorld world;
  // A start other than 0 tells a return to the captured value apart from a reset to zero.
  float v = 2;
  auto t = FloatTween(v, 4, 1);
  t->SetDelay(0.3f).SetAutoKill(false);
  world.Advance(2, kDt);
  EXPECT_FLOAT_EQ(v, 4);
  t->Restart();
  // No frame runs between Restart() and this check, so the value must jump back within the call
  // itself.
  EXPECT_FLOAT_EQ(v, 2);
  world.Advance(0.3f, kDt);
  EXPECT_FLOAT_EQ(v, 2);
  // The delay was used up again by the 0.3 s before, so this is half of the pass from 2 to 4.
  world.Advance(0.5f, kDt);
  EXPECT_NEAR(v, 3, 1e-3);
}

TEST(Tween, KillAllStopsWithoutCompletingAndTargetsEndWithTheirObject) {
  TestWorld world;
  float a = 0, b = 0;
  int completes = 0;
  // The returned handle is dropped at once; the tween has to keep running without anyone outside
  // the engine holding it.
  FloatTween(a, 1, 1)->OnComplete([&] { ++completes; });
  FloatTween(b, 1, 1)->OnComplete([&] { ++completes; });
  world.Advance(0.5f, kDt);
  TweenEngine::KillAll();
  world.Advance(1, kDt);
  EXPECT_EQ(completes, 0);
  // Killing leaves the value where the last frame put it, neither at the end nor back at the
  // start.
  EXPECT_NEAR(a, 0.5f, 1e-3);
  EXPECT_EQ(TweenEngine::ActiveCount(), 0);

  auto host = world.Spawn("host");
  Object* object = &host->GetObject();
  // Bound to an object, unlike the float tweens above, so destroying that object has to end it.
  auto scale = DoScale(object, Vec3(2, 2, 2), 1);
  world.Destroy(object);
  world.Advance(0.5f, kDt);
  EXPECT_FALSE(scale->IsActive());
}

TEST(Tween, TweensEndWhenTheEnginesObjectGoes) {
  TestWorld world;
  float v = 0;
  auto t = FloatTween(v, 1, 1);
  for (Object* root : world.PersistentScene()->Roots()) world.Destroy(root);
  // Checked without stepping a frame: the tween has to stop playing as soon as the roots are
  // destroyed.
  EXPECT_FALSE(t->IsPlaying());
  auto next = FloatTween(v, 2, 1);  // the engine comes back for new tweens
  world.Advance(1.1f, kDt);
  EXPECT_FLOAT_EQ(v, 2);
}

TEST(Tween, CurveEasingIsReadOverTheCurvesSpan) {
  TestWorld world;
  float v = 0;
  auto t = FloatTween(v, 10, 1);
  // At 0.5 s the pass is half done, so the curve is read at 1 s of its 2 s and gives 0.5, hence 5.
  // Read at 0.5 s it would give 0.25 and the value would be 2.5.
  t->SetEase(AnimationCurve::Linear(0, 0, 2, 1));  // a curve over 2 s still maps the whole pass
  world.Advance(0.5f, kDt);
  EXPECT_NEAR(v, 5, 1e-3);
}

TEST(Tween, RotationTurnsThroughTheWholeAngle) {
  TestWorld world;
  auto host = world.Spawn("spinner");
  Object* o = &host->GetObject();
  // 540 degrees ends in the same orientation as 180. Turning between the two orientations by the
  // short way would be at 90 halfway, whereas going through the whole angle is at 270.
  auto t = DoLocalRotate(o, Vec3(0, 0, 0), Vec3(0, 0, 540), 1);
  world.Advance(0.5f, kDt);
  EXPECT_NEAR(Quat::Angle(o->GetTransform().localRotation, Quat::Euler(0, 0, 270)), 0, 0.1f);
}

// One timeline: a (0..1), a callback at 1, b joined with a, c (1..2) with a delay of 0.5 inside
// its slot, a callback at the very end.
struct Timeline {
  // The tweens hold references to these fields and the callbacks hold `this`, so a Timeline has to
  // stay where it was built. A copy would leave them writing into the first one.
  float a = 0, b = 0, c = 0;
  std::vector<std::string> events;
  std::shared_ptr<Sequence> seq;

  Timeline() {
    seq = NewSequence();
    auto ta = FloatTween(a, 1, 1);
    ta->OnComplete([this] { events.push_back("a"); });
    auto tb = FloatTween(b, 1, 0.5f);
    tb->OnComplete([this] { events.push_back("b"); });
    auto tc = FloatTween(c, 1, 1);
    tc->SetDelay(0.5f).OnComplete([this] { events.push_back("c"); });
    // In time: a fills 0 to 1 s, b starts with it and ends at 0.5 s, and cb1 sits at 1 s. The slot
    // of c opens there, waits out its delay until 1.5 s and moves until 2.5 s, which is also where
    // cb2 sits.
    seq->Append(ta).Join(tb).AppendCallback([this] { events.push_back("cb1"); }).Append(tc);
    seq->AppendCallback([this] { events.push_back("cb2"); });
    // Auto-kill is off so that the sequence can still be played backwards after its end.
    seq->OnComplete([this] { events.push_back("seq"); }).SetAutoKill(false);
  }
};

TEST(Sequence, TimelineTable) {
  struct Case {
    const char* name;
    std::function<void(TestWorld&, Timeline&)> act;
    float a, b, c;
    std::vector<std::string> events;
  };
  for (const Case& k : std::vector<Case>{
           {"halfway into the first slot",
            [](TestWorld&w, Timeline&) { w.Advance(0.5f, kDt); },
            0.5f,
            1,
            0,
            {"b"}},
           {"c waits for its delay",
            [](TestWorld&w, Timeline&) { w.Advance(1.4f, kDt); },
            1,
            1,
            0,
            {"b", "a", "cb1"}},
           {"played through",
            [](TestWorld&w, Timeline&) { w.Advance(3, kDt); },
            1,
            1,
            1,
            {"b", "a", "cb1", "c", "cb2", "seq"}},
           {"complete fires what is pending in order",
            [](TestWorld&w, Timeline&t) {
              // Nothing has ended at 0.3 s, so Complete() has everything left to fire. The order
              // is that of the timeline, with b before a because b ends first.
              w.Advance(0.3f, kDt);
              t.seq->Complete();
            },
            1,
            1,
            1,
            {"b", "a", "cb1", "c", "cb2", "seq"}},
           {"complete before any step",
            [](TestWorld&, Timeline&tl) { tl.seq->Complete(); },
            1,
            1,
            1,
            {"b", "a", "cb1", "c", "cb2", "seq"}},
           {"backwards from the end",
            [](TestWorld&w, Timeline&t) {
              // 3 s runs past the end at 2.5 s, and 1.6 s back from that end leaves the timeline
              // at 0.9 s. There a is 0.9, b is still finished and c has not begun. Of the
              // callbacks only cb1, crossed at 1 s, fires again; the completions do not.
              w.Advance(3, kDt);
              t.events.clear();
              t.seq->PlayBackwards();
              w.Advance(1.6f, kDt);
            },
            0.9f,
            1,
            0,
            {"cb1"}},
           {"killed halfway without completing",
            [](TestWorld&w, Timeline&) {
              // b ended exactly at 0.5 s, so its event is there. The 3 s after the kill must
              // change nothing more.
              w.Advance(0.5f, kDt);
              TweenEngine::KillAll();
              w.Advance(3, kDt);
            },
            0.5f,
            1,
            0,
            {"b"}},
       }) {
    SCOPED_TRACE(k.name);
    TestWorld world;
    // Declared after the world because its constructor makes tweens right away, and destroyed
    // before it for the same reason.
    Timeline t;
    k.act(world, t);
    EXPECT_NEAR(t.a, k.a, 1e-3);
    EXPECT_NEAR(t.b, k.b, 1e-3);
    EXPECT_NEAR(t.c, k.c, 1e-3);
    EXPECT_EQ(t.events, k.events);
  }
}

TEST(Sequence, RestartLoopsReplayTheCallbacksAndIntervalsCount) {
  TestWorld world;
  int calls = 0;
  float v = 0;
  auto seq = NewSequence();
  // One pass: the callback at 0, an empty half second, then v moving from 0.5 s to 1 s. The pass
  // duration is therefore 1, whatever the number of loops.
  seq->AppendCallback([&] { ++calls; }).AppendInterval(0.5f).Append(FloatTween(v, 1, 0.5f));
  seq->SetLoops(3);
  EXPECT_FLOAT_EQ(seq->PassDuration(), 1);
  // A quarter second into v's half second, hence 0.5.
  world.Advance(0.75f, kDt);
  EXPECT_NEAR(v, 0.5f, 1e-3);
  world.Advance(0.5f, kDt);
  EXPECT_EQ(calls, 2);
  EXPECT_NEAR(v, 0, 1e-3);  // second pass, still in the interval
  world.Advance(2, kDt);
  EXPECT_EQ(calls, 3);
  EXPECT_FLOAT_EQ(v, 1);
  EXPECT_FALSE(seq->IsActive());
}

TEST(Sequence, YoyoLoopsPlayTheTimelineBackOnOddPasses) {
  TestWorld world;
  float a = 0, b = 0;
  auto seq = NewSequence();
  seq->Append(FloatTween(a, 1, 1)).Append(FloatTween(b, 1, 1));
  seq->SetLoops(2, LoopType::Yoyo);
  // The second pass runs the 2 s timeline from its end, so 2.5 s played means position 1.5 s: a
  // finished, b half done. One second later the position is 0.5 s, with b back at 0 and a half
  // done.
  world.Advance(2.5f, kDt);  // half a second back into the second pass
  EXPECT_NEAR(a, 1, 1e-3);
  EXPECT_NEAR(b, 0.5f, 1e-3);
  world.Advance(1, kDt);
  EXPECT_NEAR(a, 0.5f, 1e-3);
  EXPECT_NEAR(b, 0, 1e-3);
  world.Advance(1, kDt);
  EXPECT_FALSE(seq->IsActive());
  EXPECT_NEAR(a, 0, 1e-3);
}

TEST(Tween, CallbacksThatKillOrThrowLeaveTheEngineRunning) {
  TestWorld world;
  engine::log::Capture log;
  float a = 0, b = 0;
  // The callback below reaches the tween through this variable, which also holds a reference to it
  // while it kills itself from within its own step.
  std::shared_ptr<Tweener> selfKilling = FloatTween(a, 10, 1);
  int steps = 0;
  // Endless, so only the kill can stop it; a second step would show that the kill came too late or
  // was lost.
  selfKilling->SetLoops(-1).OnStepComplete([&] {
    ++steps;
    selfKilling->Kill();
  });
  // The end value is written even though the completion throws, the message goes to the log, and
  // the tween still leaves the active count.
  FloatTween(b, 1, 0.5f)->OnComplete([] { throw std::runtime_error("boom"); });
  world.Advance(3, kDt);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(selfKilling->IsActive());
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(TweenEngine::ActiveCount(), 0);
}

TEST(Sequence, PauseHandlerRunsWhenBackwardsPlayRestsAtTheStart) {
  TestWorld world;
  float v = 0;
  int pauses = 0;
  auto seq = NewSequence();
  seq->Append(FloatTween(v, 1, 1)).SetAutoKill(false);
  world.Advance(1.5f, kDt);
  // Added after the forward run has ended, so the count covers only the rest at the start.
  seq->OnPause([&] { ++pauses; });
  seq->PlayBackwards();
  world.Advance(2, kDt);
  EXPECT_FLOAT_EQ(v, 0);
  EXPECT_EQ(pauses, 1);
}

TEST(Sequence, NestedTweensReadAsPlayingAndActiveWhileTheirSequenceIs) {
  TestWorld world;
  float a = 0, b = 0;
  auto ta = FloatTween(a, 1, 1);
  auto tb = FloatTween(b, 1, 0.5f);
  auto seq = NewSequence();
  seq->Append(ta).Join(tb).SetAutoKill(false);
  world.Advance(0.7f, kDt);  // b's slot is over, the sequence still runs
  EXPECT_TRUE(ta->IsPlaying());
  EXPECT_TRUE(tb->IsPlaying());
  seq->Pause();
  EXPECT_FALSE(ta->IsPlaying());
  seq->Play();
  world.Advance(0.5f, kDt);
  EXPECT_FALSE(ta->IsPlaying());  // the sequence has completed
  // Completed but not killed, because auto-kill is off on the sequence. The nested tweens stay
  // active until the sequence itself is killed.
  EXPECT_TRUE(ta->IsActive());
  seq->Kill();
  EXPECT_FALSE(ta->IsActive());
  EXPECT_FALSE(tb->IsActive());
}

TEST(Tween, TimeScaleTable) {
  struct Case {
    const char* name;
    float timeScale;
    bool ignoreTimeScale;
    bool inSequence;  // the setting is on the sequence that drives the tween
    float expected;   // after 0.5 s of real time, a pass of 1 s from 0 to 10
  };
  for (const Case& c : std::initializer_list<Case>{
           {"unscaled at time scale 0", 0, true, false, 5},
           {"unscaled at time scale 2", 2, true, false, 5},
           {"scaled at time scale 0", 0, false, false, 0},
           {"scaled at time scale 2", 2, false, false, 10},
           {"unscaled sequence at time scale 0", 0, true, true, 5},
           {"unscaled sequence at time scale 2", 2, true, true, 5},
           {"scaled sequence at time scale 2", 2, false, true, 10},
       }) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    // At scale 2 the half second of real time is a full second of game time, enough to finish the
    // pass at 10. A tween that ignores the scale is at 5 whatever the scale is.
    world.SetTimeScale(c.timeScale);
    float v = 0;
    auto t = FloatTween(v, 10, 1);
    std::shared_ptr<Tween> driven = t;
    if (c.inSequence) {
      auto seq = NewSequence();
      seq->Append(t);
      driven = seq;
    }
    driven->SetIgnoreTimeScale(c.ignoreTimeScale);
    // The flag was set on whatever drives the tween. For the sequence rows this shows that a
    // nested tween answers with its sequence's setting.
    EXPECT_EQ(t->IgnoresTimeScale(), c.ignoreTimeScale);
    world.Advance(0.5f, kDt);
    EXPECT_NEAR(v, c.expected, 1e-3);
  }
}

}  // namespace
}  // namespace engine::anim
