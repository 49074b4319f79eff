/*
 * Checks ray casts against spheres and the enter messages of trigger colliders, in a world built
 * anew for each test. The fixture's helper places named spheres, and ray results are compared as
 * lists of object names, so their order counts as well as which objects were hit. Ray casts are
 * asked right after placing, with no step between; contacts are read only after the world's clock
 * has advanced.
 */
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_world.h"

namespace engine::physics {
namespace {

class PhysicsTest : public ::testing::Test {
 protected:
  SphereCollider* Sphere(std::string name, Vec3 at, float radius, int layer = 0) {
    Object* o = world.CreateObject(std::move(name));
    o->SetPosition(at);
    o->SetLayer(layer);
    auto* c = o->AddComponent<SphereCollider>();
    c->radius = radius;
    return c;
  }
  // Keeps the order of the hits, so a comparison with an expected list also checks nearest first.
  static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.collider->GetObject().Name());
    return out;
  }

  TestWorld world;
};

TEST_F(PhysicsTest, RayCastsSelectByLayerAndReachAndReportTheNearestFirst) {
  Sphere("Far", {0, 0, 10}, 1, 11);
  Sphere("Near", {0, 0, 4}, 1, 11);
  Sphere("OtherLayer", {0, 0, 2}, 1, 3);
  Sphere("Aside", {5, 0, 5}, 1, 11);
  Sphere("Behind", {0, 0, -5}, 1, 11);
  auto* off = Sphere("Inactive", {0, 0, 6}, 1, 11);
  // Its surface would lie at 5, between Near and Far, so it would show in the first two lists
  // below if inactive objects were hit.
  off->GetObject().SetActive(false);

  struct Case {
    uint32_t mask;
    float reach;
    std::vector<std::string> hits;
  };
  // The surfaces facing the origin lie at 1 (OtherLayer), 3 (Near) and 9 (Far). A reach of 8
  // therefore drops Far, and a reach of exactly 3 still takes Near: the limit is inclusive.
  const Case cases[] = {
      {kAllLayers, 100, {"OtherLayer", "Near", "Far"}},
      {LayerMask(11), 100, {"Near", "Far"}},
      {LayerMask(11), 8, {"Near"}},
      {LayerMask(11), 2.9f, {}},  // the near sphere's surface lies at 3
      {LayerMask(3) | LayerMask(11), 3, {"OtherLayer", "Near"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reach);
    // The direction is two units long on purpose. Were reach counted in multiples of it, 8 would
    // span 16 units and take in Far at 9.
    EXPECT_EQ(Names(RaycastAll({0, 0, 0}, {0, 0, 2}, c.reach, c.mask)), c.hits);
  }

  auto nearest = Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 100, LayerMask(11));
  ASSERT_TRUE(nearest);
  EXPECT_FLOAT_EQ(nearest->distance, 3);
  EXPECT_EQ(nearest->point, (Vec3{0, 0, 3}));
  EXPECT_EQ(nearest->normal, (Vec3{0, 0, -1}));

  // Starts within Near, which spans 3 to 5. Such a start counts as a hit at distance 0, not at the
  // far side.
  auto inside = Raycast({0, 0, 4.5f}, {0, 0, 1}, 100, LayerMask(11));
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->collider->GetObject().Name(), "Near");
  EXPECT_EQ(inside->distance, 0);
  // A direction of zero length hits nothing.
  EXPECT_TRUE(RaycastAll({0, 0, 0}, {0, 0, 0}, 100).empty());
}

TEST_F(PhysicsTest, ScaledObjectsScaleTheirSpheres) {
  auto* c = Sphere("Big", {0, 0, 10}, 1);
  // The largest axis scale sets the radius: 1 * 3 = 3, so the surface lies at 10 - 3 = 7. The
  // scale along the ray alone would give 8.
  c->GetObject().GetTransform().localScale = {1, 3, 2};
  auto hit = Raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->distance, 7);
}

// Counts what its object's collider is told.
class Listener final : public Component, public TriggerListener {
 public:
  void OnTriggerEnter(Collider& other) override { entered.push_back(other.GetObject().Name()); }
  std::vector<std::string> entered;
};

TEST_F(PhysicsTest, ATriggerTellsBothObjectsOnceWhenItComesToOverlapAndAgainAfterLeaving) {
  auto* bullet = Sphere("Bullet", {0, 0, 0}, 0.5f);
  bullet->isTrigger = true;
  auto* target = Sphere("Target", {0, 0, 3}, 1);
  auto* onBullet = bullet->GetObject().AddComponent<Listener>();
  auto* onTarget = target->GetObject().AddComponent<Listener>();

  world.Advance(0.1);
  EXPECT_TRUE(onBullet->entered.empty());
  // The bullet now reaches to 1.6 + 0.5 = 2.1, just past the target's surface at 2.
  bullet->GetObject().SetPosition({0, 0, 1.6f});
  world.Advance(0.1);  // several fixed steps while overlapping
  EXPECT_EQ(onBullet->entered, std::vector<std::string>{"Target"});
  EXPECT_EQ(onTarget->entered, std::vector<std::string>{"Bullet"});

  // The step taken while apart is what lets the next overlap count as a new one.
  bullet->GetObject().SetPosition({0, 0, -3});
  world.Advance(0.1);
  bullet->GetObject().SetPosition({0, 0, 3});
  world.Advance(0.1);
  EXPECT_EQ(onBullet->entered.size(), 2u);

  // Two plain colliders never meet, and a destroyed one leaves no contact behind.
  auto* wall = Sphere("Wall", {0, 0, 3}, 1);
  // The wall overlaps target and bullet alike, but only the bullet is a trigger, so only its list
  // grows.
  wall->GetObject().AddComponent<Listener>();
  world.Advance(0.1);
  EXPECT_EQ(onTarget->entered.size(), 2u);
  EXPECT_EQ(onBullet->entered.size(), 3u);
  // The bullet still overlaps the wall here, and that lasting contact adds no entry either.
  world.Destroy(&target->GetObject());
  world.Advance(0.1);
  EXPECT_EQ(onBullet->entered.size(), 3u);
}

}  // namespace
}  // namespace engine::physics
