#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "testing/test_world.h"

namespace {

using engine::Routine;
using engine::TestWorld;

Routine Count(int* counter, engine::WaitAwaiter (*wait)()) {
  while (true) {
    co_await wait();
    ++*counter;
  }
}

TEST(Routine, RunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
  TestWorld world;
  auto host = world.Spawn("host");
  int steps = 0;
  auto body = [](int* s) -> Routine {
    ++*s;
    co_await engine::NextFrame();
    ++*s;
    co_await engine::Frames(3);
    ++*s;
  };
  auto r = host->StartRoutine(body(&steps));
  EXPECT_EQ(steps, 1);
  world.Step();
  EXPECT_EQ(steps, 2);
  world.Step();
  world.Step();
  EXPECT_EQ(steps, 2);
  world.Step();
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(r.IsRunning());
}

TEST(Routine, ScaledSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
  TestWorld world;
  auto host = world.Spawn("host");
  bool scaledDone = false, realDone = false;
  auto scaled = [](bool* d) -> Routine {
    co_await engine::Seconds(1.0);
    *d = true;
  };
  auto real = [](bool* d) -> Routine {
    co_await engine::RealSeconds(1.0);
    *d = true;
  };
  world.SetTimeScale(0.5f);
  host->StartRoutine(scaled(&scaledDone));
  host->StartRoutine(real(&realDone));
  world.Advance(1.05);
  EXPECT_TRUE(realDone);
  EXPECT_FALSE(scaledDone);
  world.Advance(1.0);
  EXPECT_TRUE(scaledDone);
}

TEST(Routine, WaitsForTheFixedStepAConditionAndTheEndOfTheFrame) {
  TestWorld world;
  world.SetFixedDeltaTime(0.1f);
  auto host = world.Spawn("host");
  int fixed = 0;
  host->StartRoutine(Count(&fixed, [] { return engine::FixedStep(); }));
  world.Advance(1.0, 0.05f);
  EXPECT_NEAR(fixed, 10, 1);

  bool flag = false, resumed = false;
  auto waiter = [](bool* f, bool* r) -> Routine {
    co_await engine::Until([f] { return *f; });
    *r = true;
  };
  host->StartRoutine(waiter(&flag, &resumed));
  world.Advance(0.5);
  EXPECT_FALSE(resumed);
  flag = true;
  world.Step();
  EXPECT_TRUE(resumed);

  // End-of-frame resumes after LateUpdate of the same frame.
  int order = 0, lateAt = -1, endAt = -1;
  struct Late : engine::Component {
    int* order;
    int* at;
    void LateUpdate() override {
      if (*at < 0) *at = (*order)++;
    }
  };
  auto* late = host->GetObject().AddComponent<Late>();
  late->order = &order;
  late->at = &lateAt;
  auto eof = [](int* o, int* at) -> Routine {
    co_await engine::EndOfFrame();
    *at = (*o)++;
  };
  world.Post([&] { host->StartRoutine(eof(&order, &endAt)); });
  world.Step();
  EXPECT_EQ(lateAt, 0);
  EXPECT_EQ(endAt, 1);

  // Waiting again each time, a routine meets the end of every frame.
  int ends = 0;
  host->StartRoutine(Count(&ends, [] { return engine::EndOfFrame(); }));
  for (int i = 0; i < 10; ++i) world.Step();
  EXPECT_EQ(ends, 10);
}

TEST(Routine, DiesWithItsHostAndCanBeStoppedOneByOneOrAll) {
  TestWorld world;
  auto host = world.Spawn("host");
  int a = 0, b = 0;
  auto ra = host->StartRoutine(Count(&a, engine::NextFrame));
  auto rb = host->StartRoutine(Count(&b, engine::NextFrame));
  world.Step();
  ra.Stop();
  world.Step();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  host->StopAllRoutines();
  world.Step();
  EXPECT_EQ(b, 2);

  int c = 0;
  host->StartRoutine(Count(&c, engine::NextFrame));
  world.Step();
  world.Destroy(host);
  world.Advance(1.0);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(world.RunningRoutineCount(), 0u);
}

TEST(Routine, InactiveHostStopsItsRoutinesAndRefusesNewOnes) {
  TestWorld world;
  auto host = world.Spawn("host");
  int n = 0;
  host->StartRoutine(Count(&n, engine::NextFrame));
  host->GetObject().SetActive(false);
  world.Advance(0.5);
  EXPECT_EQ(n, 0);
  engine::log::Capture log;
  EXPECT_FALSE(host->StartRoutine(Count(&n, engine::NextFrame)).IsRunning());
  EXPECT_TRUE(log.Contains("inactive"));
}

TEST(Routine, AwaitingAChildResumesWhenItEndsAndAThrowIsLoggedNotFatal) {
  TestWorld world;
  auto host = world.Spawn("host");
  std::vector<int> trace;
  auto child = [](std::vector<int>* t) -> Routine {
    t->push_back(2);
    co_await engine::Frames(2);
    t->push_back(3);
  };
  auto parent = [&](std::vector<int>* t) -> Routine {
    t->push_back(1);
    co_await child(t);
    t->push_back(4);
  };
  host->StartRoutine(parent(&trace));
  world.Advance(0.2);
  EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 4}));

  engine::log::Capture log;
  auto thrower = []() -> Routine {
    co_await engine::NextFrame();
    throw std::runtime_error("boom");
  };
  auto r = host->StartRoutine(thrower());
  world.Step();
  EXPECT_FALSE(r.IsRunning());
  EXPECT_TRUE(log.Contains("boom"));
}

TEST(World, PostedTasksFromOtherThreadsRunOnTheNextFrame) {
  TestWorld world;
  int ran = 0;
  std::thread t([&] { world.Post([&] { ++ran; }); });
  t.join();
  EXPECT_EQ(ran, 0);
  world.Step();
  EXPECT_EQ(ran, 1);
}

}  // namespace
