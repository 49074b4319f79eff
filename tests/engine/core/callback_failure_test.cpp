/*
 * Makes component callbacks, routines and a system throw during a frame and checks that the damage
 * stays local. A handler set on the world collects each failure with its object path, callback
 * name and message, and the log is captured next to it. Counting components and a second routine
 * show that everything else in the same frame and the next one still ran. The last test covers a
 * throw from a system and only asks that the world is no longer inside a frame afterwards.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "testing/test_world.h"

namespace {

using engine::Object;
using engine::Routine;
using engine::TestWorld;

// Throws from the one callback it is told to, every time it runs.
class Faulty : public engine::Component {
 public:
  // `throwIn` has to match a callback's name exactly; with any other text the component never
  // throws.
  explicit Faulty(std::string throwIn) : throwIn_(std::move(throwIn)) {}

 protected:
  void Awake() override { Fail("Awake"); }
  void OnEnable() override { Fail("OnEnable"); }
  void Start() override { Fail("Start"); }
  void FixedUpdate() override { Fail("FixedUpdate"); }
  void Update() override { Fail("Update"); }
  void LateUpdate() override { Fail("LateUpdate"); }
  void OnDisable() override { Fail("OnDisable"); }
  void OnDestroy() override { Fail("OnDestroy"); }

 private:
  void Fail(const char* callback) {
    // The tests compare this message in full, "broken Update" for example, to show that the
    // exception's own text reaches the handler.
    if (throwIn_ == callback) throw std::runtime_error(std::string("broken ") + callback);
  }
  std::string throwIn_;
};

struct Counter : engine::Component {
  int updates = 0, lateUpdates = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
};

// Where the faulty component is when its callback runs.
enum class Placement {
  Present,            // there before the frame
  LoadedInTheFrame,   // built by a scene load that completes at the end of the frame
  DestroyedInTheFrame,
};

struct Recorded {
  std::vector<engine::CallbackFailure> failures;
  // The handler keeps `this`, so a Recorded must outlive the world. The tests declare it first,
  // which destroys it last.
  void Hook(engine::World& world) {
    world.SetExceptionHandler([this](const engine::CallbackFailure& f) { failures.push_back(f); });
  }
};

TEST(CallbackFailure, AThrowingCallbackIsReportedAndTheRestOfTheFrameRuns) {
  struct Case {
    const char* callback;
    Placement placement;
  };
  // The placement puts each callback inside the frame under test: Awake and OnEnable run when a
  // scene is built, OnDisable and OnDestroy when the stage is destroyed, and the others on an
  // object that is already there.
  const Case cases[] = {
      {"Awake", Placement::LoadedInTheFrame},     {"OnEnable", Placement::LoadedInTheFrame},
      {"Start", Placement::Present},              {"FixedUpdate", Placement::Present},
      {"Update", Placement::Present},             {"LateUpdate", Placement::Present},
      {"OnDisable", Placement::DestroyedInTheFrame}, {"OnDestroy", Placement::DestroyedInTheFrame},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.callback);
    Recorded recorded;
    TestWorld world;
    recorded.Hook(world);
    world.SetFixedDeltaTime(0.02f);
    engine::log::Capture log;
    // A copy that the scene builder captures by value, because the world holds on to the builder.
    const std::string callback = c.callback;
    world.RegisterScene("Broken", [callback](engine::Scene&) {
      Object::Create("Faulty", Object::Create("Stage"))->AddComponent<Faulty>(callback);
      Object::Create("Sibling")->AddComponent<Counter>();
    });
    Object* stage = nullptr;
    // Not built for the scene rows, whose Faulty comes from the builder; a second one here would
    // add a failure of its own.
    if (c.placement != Placement::LoadedInTheFrame) {
      stage = Object::Create("Stage");
      Object::Create("Faulty", stage)->AddComponent<Faulty>(callback);
    }
    // Made after the faulty one, so its callbacks come after the faulty one's.
    auto* good = Object::Create("Good")->AddComponent<Counter>();
    auto doomed = world.Spawn("Doomed");
    // Runs during the step below, so the locals captured by reference are still alive. `doomed` is
    // destroyed in every row, to show that destruction goes on after the failure.
    world.Post([&] {
      if (c.placement == Placement::DestroyedInTheFrame) world.Destroy(stage);
      if (c.placement == Placement::LoadedInTheFrame) world.LoadScene("Broken", engine::LoadSceneMode::Additive);
      world.Destroy(doomed);
    });

    // Equal to the fixed delta set above, so FixedUpdate runs once and its row reports one
    // failure, not several.
    world.Step(0.02f);  // one fixed step
    EXPECT_FALSE(world.InFrame());
    EXPECT_EQ(good->updates, 1);
    EXPECT_EQ(good->lateUpdates, 1);
    EXPECT_FALSE(doomed);
    ASSERT_EQ(recorded.failures.size(), 1u);
    EXPECT_EQ(recorded.failures[0].path, "Stage/Faulty");
    EXPECT_EQ(recorded.failures[0].callback, callback);
    EXPECT_EQ(recorded.failures[0].message, "broken " + callback);
    // Once in the log as well: a failure must not be written again on its way up through the
    // frame.
    EXPECT_EQ(log.Count("Stage/Faulty"), 1u);
    EXPECT_TRUE(log.Contains(callback));
    if (c.placement == Placement::LoadedInTheFrame) {
      auto* scene = world.GetScene("Broken");
      ASSERT_NE(scene, nullptr);
      // An object whose Awake or OnEnable threw stays in its scene, and the builder goes on to
      // make the sibling after it.
      ASSERT_NE(scene->Find("Stage/Faulty"), nullptr);
      EXPECT_NE(scene->Find("Sibling"), nullptr);
    }
    if (c.placement == Placement::DestroyedInTheFrame) {
      EXPECT_EQ(world.ActiveScene()->Find("Stage"), nullptr);
    }

    // The failures are not counted again here, since a faulty Update throws in this frame too.
    // What matters is that Good keeps being updated.
    world.Step();
    EXPECT_FALSE(world.InFrame());
    EXPECT_EQ(good->updates, 2);
  }
}

Routine ThrowAfterAFrame() {
  co_await engine::NextFrame();
  throw std::runtime_error("broken routine");
}

Routine WaitOnAThrowingCondition() {
  // The throw comes from the condition while it is being tested, not from the routine's own body,
  // and is reported under a name of its own.
  co_await engine::Until([]() -> bool { throw std::runtime_error("broken routine condition"); });
}

// Never returns, so it runs until something outside stops it. `frames` is written on every resume
// and has to live as long as the routine does.
Routine CountFrames(int* frames) {
  while (true) {
    co_await engine::NextFrame();
    ++*frames;
  }
}

TEST(CallbackFailure, AThrowingRoutineEndsAndItsHostKeepsRunning) {
  struct Case {
    const char* callback;
    Routine (*body)();
  };
  const Case cases[] = {{"routine", ThrowAfterAFrame}, {"routine condition", WaitOnAThrowingCondition}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.callback);
    Recorded recorded;
    TestWorld world;
    recorded.Hook(world);
    engine::log::Capture log;
    auto host = world.Spawn("Host", Object::Create("Stage"));
    auto* counter = host->GetObject().AddComponent<Counter>();
    int frames = 0;
    // Started before the counting routine on the same host, so a throw that cut the host's
    // routines short would show in `frames`.
    auto failing = host->StartRoutine(c.body());
    auto ticking = host->StartRoutine(CountFrames(&frames));

    world.Step();
    EXPECT_FALSE(world.InFrame());
    EXPECT_FALSE(failing.IsRunning());
    ASSERT_EQ(recorded.failures.size(), 1u);
    EXPECT_EQ(recorded.failures[0].path, "Stage/Host");
    EXPECT_EQ(recorded.failures[0].callback, c.callback);
    EXPECT_EQ(recorded.failures[0].message, std::string("broken ") + c.callback);
    EXPECT_TRUE(log.Contains("Stage/Host"));

    world.Step();
    EXPECT_TRUE(host);
    EXPECT_TRUE(ticking.IsRunning());
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(counter->lateUpdates, 2);
    // Only the counting routine is left. The failed one is not resumed either, which is why the
    // failure count stays at one after the second step.
    EXPECT_EQ(world.RunningRoutineCount(), 1u);
    EXPECT_EQ(recorded.failures.size(), 1u);
  }
}

TEST(CallbackFailure, AFrameCutShortByAThrowingSystemStillEnds) {
  TestWorld world;
  world.AddSystem(engine::SystemPhase::Input, [] { throw std::runtime_error("broken system"); });
  // The exception may leave Step() or be handled inside it; the test accepts both and looks only
  // at the state left behind. An open frame would make the world believe it is still stepping.
  try {
    world.Step();
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(world.InFrame());
}

}  // namespace
