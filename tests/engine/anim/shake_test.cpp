#include "engine/anim/shake.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "testing/test_world.h"

namespace engine::anim {
namespace {

constexpr float kDt = 1.0f / 60;

Object* Spawned(TestWorld& world, const char* name) { return &world.Spawn(name)->GetObject(); }

// Every frame's value of what `read` looks at, while the tween plays out.
std::vector<Vec3> Track(TestWorld& world, const std::function<Vec3()>& read, float seconds) {
  std::vector<Vec3> out;
  for (float t = 0; t < seconds; t += kDt) {
    world.Step(kDt);
    out.push_back(read());
  }
  return out;
}

std::vector<Vec3> ShakeTrack(uint64_t seed) {
  TestWorld world;
  Object* o = Spawned(world, "shaken");
  o->GetTransform().localPosition = {5, 5, 0};
  DoShakePosition(o, 0.5f, {10, 10, 0}, {.seed = seed});
  return Track(
      world, [o] { return o->GetTransform().localPosition; }, 0.6f);
}

TEST(Shake, TheSameSeedShakesTheSameAndAnotherSeedDiffers) {
  auto first = ShakeTrack(7);
  EXPECT_EQ(ShakeTrack(7), first);
  EXPECT_NE(ShakeTrack(8), first);
  // It moved, and stayed within its strength around the start.
  float far = 0;
  for (Vec3 p : first) {
    far = std::max(far, Vec3::Distance(p, {5, 5, 0}));
    EXPECT_LE(std::abs(p.x - 5), 10 + 1e-3f);
    EXPECT_LE(std::abs(p.y - 5), 10 + 1e-3f);
  }
  EXPECT_GT(far, 1);
}

TEST(Shake, EveryKindEndsWhereItStarted) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<Tween>(Object*)> start;
  };
  const ShakeOptions snapped{.seed = 3, .vibrato = 20, .randomness = 180, .fadeOut = false, .snapping = true};
  for (const Case& c : std::initializer_list<Case>{
           {"shake position",
            [](Object* o) {
              return DoShakePosition(o, 0.4f, {8, 8, 8}, {.seed = 1});
            }},
           {"shake position snapped",
            [&](Object* o) {
              return DoShakePosition(o, 0.4f, {8, 8, 0}, snapped);
            }},
           {"shake rotation",
            [](Object* o) {
              return DoShakeRotation(o, 0.4f, {0, 0, 30}, {.seed = 2});
            }},
           {"shake scale",
            [](Object* o) {
              return DoShakeScale(o, 0.4f, {0.3f, 0.3f, 0}, {.seed = 3});
            }},
           {"punch position",
            [](Object* o) {
              return DoPunchPosition(o, {0, 12, 0}, 0.4f);
            }},
           {"punch rotation",
            [](Object* o) {
              return DoPunchRotation(o, {0, 0, 45}, 0.4f, {.elasticity = 0.5f});
            }},
           {"punch scale",
            [](Object* o) {
              return DoPunchScale(o, {0.5f, 0.5f, 0}, 0.4f, {.vibrato = 4});
            }},
       }) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    Object* o = Spawned(world, "target");
    Transform& tr = o->GetTransform();
    tr.localPosition = {3, 4, 0};
    tr.localRotation = Quat::Euler(0, 0, 10);
    tr.localScale = {2, 2, 1};
    const Transform before = tr;
    auto t = c.start(o);
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
      world.Step(kDt);
      moved = moved || !Approximately(tr.localPosition, before.localPosition) ||
              !Approximately(tr.localScale, before.localScale) ||
              Quat::Angle(tr.localRotation, before.localRotation) > 0.5f;
    }
    EXPECT_TRUE(moved);
    world.Advance(0.5f, kDt);
    EXPECT_FALSE(t->IsActive());
    EXPECT_TRUE(Approximately(tr.localPosition, before.localPosition));
    EXPECT_TRUE(Approximately(tr.localScale, before.localScale));
    EXPECT_NEAR(Quat::Angle(tr.localRotation, before.localRotation), 0, 0.01f);
  }
}

TEST(Punch, GoesOutByThePunchFirstThenSwingsBackPastTheStart) {
  TestWorld world;
  Object* o = Spawned(world, "punched");
  // 2 swings a second over 1 s: out to +10 at 1/3 s, back past the start at 2/3 s, home at 1 s.
  DoPunchPosition(o, {10, 0, 0}, 1, {.vibrato = 2});
  auto xs = Track(
      world, [o] { return o->GetTransform().localPosition; }, 1.05f);
  float most = 0, least = 0;
  for (Vec3 p : xs) {
    most = std::max(most, p.x);
    least = std::min(least, p.x);
  }
  EXPECT_NEAR(most, 10, 0.5f);
  EXPECT_NEAR(least, -5, 0.5f);  // the second swing has half the size
  EXPECT_NEAR(xs.back().x, 0, 1e-4);
}

TEST(Move, WorldPositionArrivesUnderAMovedScaledAndTurnedParent) {
  TestWorld world;
  Object* parent = Spawned(world, "parent");
  parent->GetTransform().localPosition = {100, -50, 0};
  parent->GetTransform().localScale = {2, 0.5f, 1};
  parent->GetTransform().localRotation = Quat::Euler(0, 0, 90);
  Object* child = world.CreateObject("child", parent);
  child->GetTransform().localPosition = {10, 10, 0};
  const Vec3 start = child->Position();
  const Vec3 end{0, 0, 0};
  DoMove(child, end, 1);
  world.Advance(0.5f, kDt);
  EXPECT_TRUE(Approximately(child->Position(), Vec3::Lerp(start, end, 0.5f), 1e-2f));
  world.Advance(0.6f, kDt);
  EXPECT_TRUE(Approximately(child->Position(), end, 1e-3f));
  // A local move to the same numbers would land elsewhere: the parent's transform counts.
  EXPECT_FALSE(Approximately(child->GetTransform().localPosition, end, 1));
}

}  // namespace
}  // namespace engine::anim
