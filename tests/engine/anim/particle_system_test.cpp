/*
 * Drives particle systems through a TestWorld with chosen time steps and checks particle counts,
 * positions and cycle time after each. Emission comes from bursts, a rate over time or direct Emit
 * calls, and the fixture switches the rate off so that a test starts with only what it asks for. A
 * step ages and moves the particles that already exist, while those born in it stay at the emitter
 * until the next one. Settings are made before the first step, since a burst at time 0 fires in
 * it.
 */
#include "engine/anim/particle_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/test_world.h"

namespace engine::anim {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // An emitter at (1, 0, 0) facing +z; it plays on creation as an effect would.
  ParticleSystem* MakeSystem(Object* parent = nullptr) {
    Object* o = world.CreateObject("Effect", parent);
    o->SetPosition({1, 0, 0});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.startSpeed = 2;
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 0;
    return ps;
  }
  std::vector<Particle> Live(const ParticleSystem& ps) {
    // The buffer is sized from the current count first, then cut to the number GetParticles
    // reports as written.
    std::vector<Particle> out(ps.ParticleCount());
    out.resize(ps.GetParticles(out));
    return out;
  }

  TestWorld world;
};

TEST_F(ParticleSystemTest, AOneShotBurstFliesForwardDiesAtItsLifetimeAndTheSystemStopsAfterItsCycle) {
  auto* ps = MakeSystem();
  ps->main.duration = 1;
  ps->main.loop = false;
  ps->emission.bursts = {{0, 20}};

  world.Step(0.1f);
  ASSERT_EQ(ps->ParticleCount(), 20);
  EXPECT_EQ(Live(*ps)[0].position, (Vec3{1, 0, 0}));  // born this step, not yet moved
  world.Step(0.1f);
  // One step of 0.1 s at speed 2 moves the particle 0.2 along +z and takes its lifetime from 0.5
  // to 0.4.
  EXPECT_NEAR(Live(*ps)[0].position.z, 0.2f, 1e-5f);
  EXPECT_NEAR(Live(*ps)[0].remainingLifetime, 0.4f, 1e-5f);
  EXPECT_NEAR(ps->Time(), 0.2f, 1e-5f);

  // The system's time is now 0.6 while the burst lived for 0.5. No particle is left, but the
  // 1-second cycle is still running, so the system counts as emitting and playing.
  world.Advance(0.4);  // the burst's lifetime is over
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsPlaying());
  // This brings the time to about 1.05, past the end of the cycle; with loop off, nothing starts
  // again.
  world.Advance(0.45);
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsStopped());
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(ps->ParticleCount(), 0);  // the burst did not come again
}

TEST_F(ParticleSystemTest, TheRateCarriesItsFractionsAndALoopingCycleFiresItsBurstsAgain) {
  auto* ps = MakeSystem();
  ps->main.startLifetime = 100;
  ps->main.duration = 0.5f;
  ps->emission.rateOverTime = 10;
  ps->emission.bursts = {{0.25f, 3}};

  // The long lifetime keeps deaths out of the count. Each frame adds only 1/6 of a particle, so
  // dropping the fraction would leave the rate with none at all. The bursts fall at 0.25 and 0.75,
  // for about 10 + 6 = 16.
  world.Advance(1.0, 1.0f / 60);
  EXPECT_NEAR(ps->ParticleCount(), 10 + 2 * 3, 1);  // 60 frames of 1/6 particle, two bursts
  // After two seconds, four cycles have each fired their burst once, giving about 20 + 12 = 32,
  // even though a 0.3 s step does not line up with the 0.5 s cycle.
  world.Advance(1.0, 0.3f);  // steps that cross the cycle's end
  EXPECT_NEAR(ps->ParticleCount(), 20 + 4 * 3, 1);
  EXPECT_TRUE(ps->IsEmitting());
}

TEST_F(ParticleSystemTest, StopEndsEmissionClearDropsTheParticlesAndPlayStartsTheCycleAgain) {
  auto* ps = MakeSystem();
  ps->main.startLifetime = 10;
  ps->main.duration = 2;
  ps->emission.bursts = {{0, 5}};
  world.Step(0.5f);
  ASSERT_EQ(ps->ParticleCount(), 5);

  ps->Stop();
  world.Step(0.5f);
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsAlive());  // the particles live on
  EXPECT_EQ(ps->ParticleCount(), 5);

  // The five particles from before the stop are still alive, so the repeated burst brings the
  // count to 10 while the time restarts from 0.
  ps->Play();
  world.Step(0.1f);
  EXPECT_EQ(ps->ParticleCount(), 10);  // a new cycle: its burst at 0 again
  EXPECT_NEAR(ps->Time(), 0.1f, 1e-5f);

  ps->Stop(true, StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(ps->IsStopped());
  ps->Emit(3);  // emitting by hand works while stopped
  world.Step(0.1f);
  EXPECT_EQ(ps->ParticleCount(), 3);
  EXPECT_FALSE(ps->IsEmitting());
}

// The cap of 8 holds on each way in: a burst of 5 plus Emit(5) stops at 8, and writing back 20
// particles also keeps 8.
TEST_F(ParticleSystemTest, EmissionStopsAtTheCap) {
  auto* ps = MakeSystem();
  ps->main.startLifetime = 10;
  ps->main.maxParticles = 8;
  ps->emission.bursts = {{0, 5}};
  world.Step(0.1f);
  ps->Emit(5);
  EXPECT_EQ(ps->ParticleCount(), 8);
  std::vector<Particle> many(20, Particle{{}, {}, 1, 1});
  ps->SetParticles(many);
  EXPECT_EQ(ps->ParticleCount(), 8);
}

// A written-back particle continues from its new state: y = 5 + 10 * 0.1 = 6 after one step, with
// x untouched. The one whose remaining lifetime was set to 0 is gone after that step.
TEST_F(ParticleSystemTest, ParticlesWrittenBackMoveOnFromWhereTheyWereWrittenAndThoseWithNoLifeLeftDie) {
  auto* ps = MakeSystem();
  ps->main.startLifetime = 10;
  ps->emission.bursts = {{0, 2}};
  world.Step(0.1f);
  auto live = Live(*ps);
  ASSERT_EQ(live.size(), 2u);
  live[0].position = {5, 5, 5};
  live[0].velocity = {0, 10, 0};
  live[1].remainingLifetime = 0;
  ps->SetParticles(live);

  world.Step(0.1f);
  live = Live(*ps);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_NEAR(live[0].position.y, 6, 1e-5f);
  EXPECT_EQ(live[0].position.x, 5);
}

TEST_F(ParticleSystemTest, PlayAndStopReachTheSystemsBelowUnlessToldNot) {
  auto* parent = MakeSystem();
  auto* child = MakeSystem(&parent->GetObject());
  // Both systems are stopped one by one first, the false keeping each call to its own system, so
  // that the child's state below can only come from the parent's Play.
  for (auto* ps : {parent, child}) {
    ps->main.playOnAwake = false;
    ps->Stop(false, StopBehavior::StopEmittingAndClear);
  }
  parent->Play(false);
  EXPECT_TRUE(parent->IsPlaying());
  EXPECT_FALSE(child->IsPlaying());
  parent->Play();
  EXPECT_TRUE(child->IsPlaying());
  parent->Stop();
  EXPECT_FALSE(child->IsEmitting());
}

// The particles go at once on deactivation, without a step. The 0.3 s spent inactive and the 0.3 s
// before it do not count afterwards: one step of 0.1 s leaves the time at 0.1 and a single fresh
// burst of 4.
TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysFromTheStart) {
  auto* ps = MakeSystem();
  ps->main.startLifetime = 10;
  ps->emission.bursts = {{0, 4}};
  world.Step(0.3f);
  ASSERT_EQ(ps->ParticleCount(), 4);
  ps->GetObject().SetActive(false);
  EXPECT_EQ(ps->ParticleCount(), 0);
  world.Step(0.3f);
  ps->GetObject().SetActive(true);
  world.Step(0.1f);
  EXPECT_EQ(ps->ParticleCount(), 4);
  EXPECT_NEAR(ps->Time(), 0.1f, 1e-5f);
}

// An unset slot reads as empty, and a slot does not keep its target alive: once the object is
// destroyed and the world has stepped, the handle in slot 0 is empty too.
TEST_F(ParticleSystemTest, TheTriggerModuleKeepsItsColliderSlots) {
  auto* ps = MakeSystem();
  Object* target = world.CreateObject("Target");
  ps->trigger.SetCollider(0, target->GetHandle());
  EXPECT_EQ(ps->trigger.GetCollider(0).get(), target);
  EXPECT_FALSE(ps->trigger.GetCollider(1));
  EXPECT_EQ(ps->trigger.ColliderCount(), 1);
  world.Destroy(target);
  world.Step();
  EXPECT_FALSE(ps->trigger.GetCollider(0));
}

}  // namespace
}  // namespace engine::anim
