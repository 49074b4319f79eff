/*
 * Drives shakes, punches and world-space moves frame by frame in a throwaway test world and checks
 * the transforms they leave behind. The seed tests record a whole position track per run and
 * compare tracks, so they lean on a run being repeatable to the last bit. The table tests build a
 * new world for each row, start one tween and read the object's transform midway and after the
 * end. Where a tween is checked at its end, the time played goes past its duration, so the last
 * reading is of the resting pose.
 */
#include "engine/anim/shake.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/random.h"
#include "testing/test_world.h"

namespace engine::anim {
namespace {

constexpr float kDt = 1.0f / 60;

// The raw pointer is only used while the caller's own world is alive, since that world holds the
// object.
Object* Spawned(TestWorld& world, const char* name) { return &world.Spawn(name)->GetObject(); }

// Every frame's value of what `read` looks at, while the tween plays out.
std::vector<Vec3> Track(TestWorld& world, const std::function<Vec3()>& read, float seconds) {
  std::vector<Vec3> out;
  // At 1/60 s a frame, 0.6 s gives about 36 entries. The callers ask for slightly more time than
  // the tween lasts, so the last entry is taken after it has ended.
  for (float t = 0; t < seconds; t += kDt) {
    // Stepping comes before reading, so the first entry is the pose after one frame and the
    // untouched start is not in the track.
    world.Step(kDt);
    out.push_back(read());
  }
  return out;
}

// Each call builds and drops its own world, so two calls share nothing but the seed they are
// given.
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
  // Exact equality on floats is meant here: the same seed has to give the same numbers, not merely
  // close ones.
  EXPECT_EQ(ShakeTrack(7), first);
  EXPECT_NE(ShakeTrack(8), first);
  // It moved, and stayed within its strength around the start.
  float far = 0;
  for (Vec3 p : first) {
    far = std::max(far, Vec3::Distance(p, {5, 5, 0}));
    // The limit is per axis. With 10 on both x and y the distance from the start may reach about
    // 14.1, so checking the distance against 10 would be wrong.
    EXPECT_LE(std::abs(p.x - 5), 10 + 1e-3f);
    EXPECT_LE(std::abs(p.y - 5), 10 + 1e-3f);
  }
  // Without this a shake that never moved would pass both limits above.
  EXPECT_GT(far, 1);
}

std::vector<Vec3> RandomShakeTrack(uint64_t processSeed, bool fadeOut) {
  TestWorld world;
  // Seeded after the world is built and before the shake is made, so draws during the world's
  // setup, if there are any, cannot shift the sequence the shake gets.
  Random::Seed(processSeed);
  Object* o = Spawned(world, "shaken");
  o->GetTransform().localPosition = {5, 5, 0};
  DoShakePosition(o, 0.5f, 10, 10, 90, false, fadeOut);
  return Track(
      world, [o] { return o->GetTransform().localPosition; }, 0.6f);
}

TEST(Shake, AShakeWithoutItsOwnSeedFollowsTheProcessSeedAndEndsAtItsStart) {
  auto first = RandomShakeTrack(11, true);
  EXPECT_EQ(RandomShakeTrack(11, true), first);
  EXPECT_NE(RandomShakeTrack(12, true), first);
  // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
  // recorded.
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(Approximately(first.back(), {5, 5, 0}, 1e-4f));
  // The one strength holds on every axis, z too.
  float farZ = 0;
  for (Vec3 p : first) {
    // Both points have y and z zeroed, which leaves just the difference in x.
    EXPECT_LE(Vec3::Distance({p.x, 0, 0}, {5, 0, 0}), 10 + 1e-3f);
    farZ = std::max(farZ, std::abs(p.z));
  }
  EXPECT_GT(farZ, 0.1f);
  // Fading out, the last swings are smaller than the first ones; without it they are not.
  auto swing = [](const std::vector<Vec3>& track, size_t from, size_t to) {
    float most = 0;
    for (size_t i = from; i < to && i < track.size(); ++i) most = std::max(most, Vec3::Distance(track[i], {5, 5, 0}));
    return most;
  };
  auto steady = RandomShakeTrack(11, false);
  // Entries 0 to 7 cover the first 0.13 s, and 20 to 27 cover roughly 0.35 s to 0.47 s, still
  // inside the 0.5 s shake. A later window would measure the rest at the start instead of the last
  // swings.
  EXPECT_LT(swing(first, 20, 28), swing(first, 0, 8));
  // Both tracks use seed 11, so fading is the one setting that differs between them.
  EXPECT_GT(swing(steady, 20, 28), swing(first, 20, 28));
}

TEST(Shake, EveryKindEndsWhereItStarted) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<Tween>(Object*)> start;
  };
  // Rounded positions and no fade are the hardest mix for a clean return: the motion does not die
  // down by itself, so the end has to restore the start.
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
    // A copy, while `tr` is a live reference. Comparing against another reference would compare
    // the transform with itself.
    const Transform before = tr;
    auto t = c.start(o);
    bool moved = false;
    // 20 frames are 0.33 s, inside the 0.4 s each row lasts. `moved` stays set once true because a
    // swing may be crossing the start on the very frame that is read.
    for (int i = 0; i < 20; ++i) {
      world.Step(kDt);
      moved = moved || !Approximately(tr.localPosition, before.localPosition) ||
              !Approximately(tr.localScale, before.localScale) ||
              Quat::Angle(tr.localRotation, before.localRotation) > 0.5f;
    }
    EXPECT_TRUE(moved);
    // Brings the total to about 0.83 s, well past the end of every row.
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
  // Starting both at 0 makes them offsets from the start, which is x = 0 here.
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
  // Halfway in time must be halfway along the straight line between the world positions, though
  // the parent is scaled unevenly and turned.
  EXPECT_TRUE(Approximately(child->Position(), Vec3::Lerp(start, end, 0.5f), 1e-2f));
  world.Advance(0.6f, kDt);
  EXPECT_TRUE(Approximately(child->Position(), end, 1e-3f));
  // A local move to the same numbers would land elsewhere: the parent's transform counts.
  EXPECT_FALSE(Approximately(child->GetTransform().localPosition, end, 1));
}

TEST(Move, OneWorldAxisMovesAndTheOthersFollowWhatElseMovesThem) {
  struct Case {
    const char* name;
    std::shared_ptr<Tweener> (*move)(Object*, float, float);
    Vec3 end;  // the moved axis ends at 30, the other keeps the value set meanwhile
  };
  for (const Case& c : std::initializer_list<Case>{{"x", DoMoveX, {30, 7, 2}}, {"y", DoMoveY, {7, 30, 2}}}) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    Object* parent = Spawned(world, "parent");
    parent->GetTransform().localPosition = {100, -50, 0};
    parent->GetTransform().localScale = {2, 2, 2};
    Object* child = world.CreateObject("child", parent);
    // Set in world space, so z = 2 is the world value that both rows expect to find untouched at
    // the end.
    child->SetPosition({0, 0, 2});
    c.move(child, 30, 1);
    world.Advance(0.5f, kDt);
    Vec3 half = child->Position();
    // An end x of 30 marks the row that moves x; the y row has 7 there. Half of the way from 0 to
    // 30 is 15.
    EXPECT_NEAR(c.end.x == 30 ? half.x : half.y, 15, 0.5f);
    EXPECT_NEAR(c.end.x == 30 ? half.y : half.x, 0, 1e-3f);
    // Something else sets the other axis meanwhile: the move leaves it.
    Vec3 p = child->Position();
    (c.end.x == 30 ? p.y : p.x) = 7;
    // Written in the middle of the move on purpose. A move that wrote back a whole position
    // captured at its start would pull this axis from 7 to 0.
    child->SetPosition(p);
    world.Advance(0.6f, kDt);
    EXPECT_TRUE(Approximately(child->Position(), c.end, 1e-3f));
  }
}

}  // namespace
}  // namespace engine::anim
