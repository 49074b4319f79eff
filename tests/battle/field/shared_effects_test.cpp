/*
 * Checks effects that act on their own components or on the scene: particles drawn to a target, a
 * pulsing line glow, a glitching hologram, a fading shadow, touch marks, click-to-move and a scan
 * pass. Each test builds its few objects in a TestWorld, wires the component's fields, and then
 * steps time or queues pointer events. Results are read from particles, materials, colours and
 * positions. Flight keeps its latest effect and target in the fixture, and `finished` counts how
 * often a flight's callback ran.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/field/effects/line_glow.h"
#include "battle/field/effects/material_effects.h"
#include "ui/widget/particle_movement.h"
#include "battle/field/effects/screen_effects.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/templates.h"
#include "engine/ui/event_system.h"
#include "testing/test_world.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {
namespace {

using engine::Object;
using engine::Vec3;

class SharedEffectsTest : public ::testing::Test {
 protected:
  // A flight as the battle makes one: a holder with the effect below it, bursting `count`
  // particles at the origin, and a target `distance` ahead.
  Effects::ParticleMovement* Flight(int count, float lifetime, float distance, bool loop = false) {
    // The emission rate and the start speed are 0, so the burst is the only source of particles
    // and whatever moves them is the ParticleMovement. The effect needs the holder as its parent
    // because a flight may destroy the holder at its end.
    Object* holder = world.CreateObject("Holder");
    Object* effectObject = world.CreateObject("FX_SoulPoint", holder);
    effect = effectObject->AddComponent<engine::anim::ParticleSystem>();
    effect->main.duration = 1;
    effect->main.loop = loop;
    effect->main.startLifetime = lifetime;
    effect->main.startSpeed = 0;
    effect->emission.rateOverTime = 0;
    effect->emission.bursts = {{0, count}};
    target = world.CreateObject("Stone");
    target->SetPosition({0, 0, distance});
    return effectObject->AddComponent<Effects::ParticleMovement>();
  }

  engine::TestWorld world;
  // These two point at the objects of the latest Flight call, so a second call in one test
  // replaces them.
  engine::anim::ParticleSystem* effect = nullptr;
  Object* target = nullptr;
  int finished = 0;
};

TEST_F(SharedEffectsTest, ParticlesFlyToTheTargetAndTheFlightFinishesOnceThenKillsItsHolder) {
  auto* move = Flight(5, 10, 3);
  // A handle instead of a pointer, so that it can still be asked after the flight has destroyed
  // the holder.
  engine::Handle<Object> holder = effect->GetObject().Parent()->GetHandle();
  // One step lets the burst come out before the flight takes hold of the particles.
  world.Step();
  move->InitAttractorMove(target->GetHandle(), true, [&] { ++finished; });
  EXPECT_EQ(effect->trigger.GetCollider(0).get(), target);

  world.Advance(0.3);
  std::vector<engine::anim::Particle> live(5);
  ASSERT_EQ(effect->GetParticles(live), 5);
  EXPECT_NEAR(live[0].position.z, 5 * 0.3, 0.1);  // speed 5 on a flat curve
  EXPECT_EQ(finished, 0);
  // At speed 5 the 3 units take about 0.6 s, well inside the limit.
  world.RunUntil([&] { return finished > 0; }, 2);
  EXPECT_EQ(finished, 1);
  // The extra half second shows that the callback does not run again, for instance once for each
  // of the five particles.
  world.Advance(0.5);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(holder);
}

TEST_F(SharedEffectsTest, AFlightWhoseParticlesDieOnTheWayStillFinishesOnce) {
  // At speed 5 and with 0.2 s to live, the particles cover about 1 of the 100 units, so the flight
  // can finish only through their death.
  auto* move = Flight(3, 0.2f, 100);
  world.Step();
  move->InitAttractorMove(target->GetHandle(), false, [&] { ++finished; });
  world.Advance(0.5);
  EXPECT_EQ(finished, 1);
  world.Advance(1);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(move->ValidDistanceCheck);
}

TEST_F(SharedEffectsTest, AFlightEndsWhenItsEffectEndedUnseenOrOutlivesItsDurationByASecond) {
  auto* unseen = Flight(3, 10, 100);
  // The effect is stopped and cleared before any step, so the flight never sees a living particle.
  // It must still finish on its first step instead of waiting for one.
  effect->Stop(true, engine::anim::StopBehavior::StopEmittingAndClear);
  unseen->InitAttractorMove(target->GetHandle(), false, [&] { ++finished; });
  world.Step();
  EXPECT_EQ(finished, 1);

  finished = 0;
  // Looping, with particles that live 100 s and a target 20 s away at speed 5, so neither arrival
  // nor death can end this flight in time. Only the time limit is left.
  auto* endless = Flight(3, 100, 100, /*loop=*/true);
  world.Step();
  endless->InitAttractorMove(target->GetHandle(), false, [&] { ++finished; });
  world.Advance(1.9);
  EXPECT_EQ(finished, 0);
  world.Advance(0.2);  // duration 1 + 1 s
  EXPECT_EQ(finished, 1);
}

TEST_F(SharedEffectsTest, TheLineGlowRegistersStartsHiddenAndPulsesBetweenItsBoundsWhileShown) {
  Object* lines = world.CreateObject("BattleLine");
  auto* renderer = lines->AddComponent<engine::render::MeshRenderer>();
  renderer->SetMaterial(std::make_shared<engine::render::Material>());
  lines->AddComponent<LineGlow>();
  // Registration happens as the component is added, before any step, while the hiding checked
  // below comes with the first step.
  EXPECT_EQ(UIManager::Instance()->lineGlow.get(), lines);
  world.Step();
  EXPECT_FALSE(lines->ActiveSelf());

  lines->SetActive(true);
  auto emission = [&] { return renderer->GetMaterial()->GetFloat("_Emission"); };
  // A very short step lets the shown glow start without visibly moving off its lower bound of 0.2.
  world.Step(0.001f);
  EXPECT_FLOAT_EQ(emission(), 0.2f);
  float highest = 0;
  // The glow rises by 1 per second, so the way from 0.2 to 1.2 takes 20 rounds of 0.05 s. The 21st
  // round is the first of the fall and leaves 1.15.
  for (int i = 0; i < 21; ++i) {
    world.Advance(0.05);
    highest = std::max(highest, emission());
  }
  EXPECT_NEAR(highest, 1.2f, 1e-4f);
  EXPECT_NEAR(emission(), 1.2f - 0.05f, 1e-4f);  // falling again
  lines->SetActive(false);
  const float held = emission();
  world.Advance(0.5);
  EXPECT_FLOAT_EQ(emission(), held);

  world.Destroy(lines);
  world.Step();
  EXPECT_FALSE(UIManager::Instance()->lineGlow);
}

TEST_F(SharedEffectsTest, AGlitchDimsTheGlowBrieflyAndRestoresIt) {
  // A fixed seed makes the random draws of the glitch the same on each run.
  engine::Random::Seed(7);
  Object* hologram = world.CreateObject("Hologram");
  auto* renderer = hologram->AddComponent<engine::render::MeshRenderer>();
  renderer->SetMaterial(std::make_shared<engine::render::Material>());
  auto* material = renderer->GetMaterial();
  material->SetFloat("_GlowIntensity", 2);
  hologram->AddComponent<GlitchControl>()->glitchChance = 1;

  // The first check comes 0.1 s after the loop starts, and with a chance of 1 it glitches.
  ASSERT_TRUE(world.RunUntil([&] { return material->GetFloat("_GlitchIntensity") > 0; }, 0.15));
  EXPECT_GE(material->GetFloat("_GlitchIntensity"), 0.07f);
  EXPECT_LE(material->GetFloat("_GlitchIntensity"), 0.1f);
  // While it glitches, the glow is scaled by a random factor from 0.14 to 0.44, which for the base
  // of 2 means 0.28 to 0.88.
  EXPECT_GE(material->GetFloat("_GlowIntensity"), 2 * 0.14f);
  EXPECT_LE(material->GetFloat("_GlowIntensity"), 2 * 0.44f);
  ASSERT_TRUE(world.RunUntil([&] { return material->GetFloat("_GlitchIntensity") == 0; }, 0.11));
  EXPECT_FLOAT_EQ(material->GetFloat("_GlitchIntensity"), 0);
  EXPECT_FLOAT_EQ(material->GetFloat("_GlowIntensity"), 2);
}

TEST_F(SharedEffectsTest, TheShadowIsFullAtHalfItsTimeAndGoneAtItsEnd) {
  world.BeginBuild();  // wired before it wakes, as a template wires it
  Object* label = world.CreateObject("Label");
  auto* shadow = label->AddComponent<engine::ui::Shadow>();
  auto* fade = label->AddComponent<UIEffectShadowController>();
  fade->UIEffectShadow = engine::HandleOf(shadow);
  world.EndBuild();
  EXPECT_EQ(shadow->effectColor.a, 0);
  // Ten steps of 0.05 s bring alpha from 0 to 1, so it moves by 0.1 a step. BackPlay is then set
  // and the same number of steps leads back to 0.
  world.Advance(0.5, 0.05f);
  EXPECT_FLOAT_EQ(shadow->effectColor.a, 1);
  EXPECT_TRUE(fade->BackPlay);
  world.Advance(0.5, 0.05f);
  EXPECT_NEAR(shadow->effectColor.a, 0, 1e-5f);
  EXPECT_EQ(shadow->effectColor.r, 0);
}

TEST_F(SharedEffectsTest, TheEleventhTouchReusesTheFirstCopy) {
  engine::Templates::Register("FX_Touch", [](Object* parent) { return engine::Object::Create("FX_Touch", parent); });
  auto* cam = world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
  auto* touch = world.CreateObject("Touch")->AddComponent<TouchEffect>();
  touch->TouchEffectObj = "FX_Touch";
  touch->camera = engine::HandleOf(cam);
  // The first step makes the ten copies, all before any touch.
  world.Step();
  ASSERT_EQ(touch->TouchEffectList.size(), 10u);
  EXPECT_FALSE(touch->TouchEffectList[0]->ActiveSelf());

  // Press and release each get a frame of their own, so that every round counts as a separate
  // touch. Round i touches at x = 10 * i.
  for (int i = 0; i < 11; ++i) {
    engine::ui::EventSystem::QueuePointerDown({10.0f * i, 20});
    world.Step();
    engine::ui::EventSystem::QueuePointerUp({10.0f * i, 20});
    world.Step();
  }
  // The eleventh touch is at x = 100. Ten copies have been used by then, so the index has wrapped:
  // copy 0 moves there, and copy 1 is next.
  const Vec3 last = cam->ScreenToWorldPoint({100, 20, TouchEffect::kDepth});
  EXPECT_EQ(touch->TouchEffectList[0]->Position(), last);
  EXPECT_TRUE(touch->TouchEffectList[0]->ActiveSelf());
  EXPECT_EQ(touch->touchEffectIndex, 1);
}

TEST_F(SharedEffectsTest, AClickSendsTheAgentWhereTheMainCamerasRayMeetsTheScene) {
  auto* cam = world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
  cam->isMain = true;
  Object* ground = world.CreateObject("Ground");
  // The ground is put 10 units deep under the very pixel that is clicked, so the ray runs through
  // the sphere's middle and meets it one radius before `under`.
  const Vec3 under = cam->ScreenToWorldPoint({300, 200, 10});
  ground->SetPosition(under);
  ground->AddComponent<engine::physics::SphereCollider>()->radius = 1;
  Object* player = world.CreateObject("Player");
  auto* agent = player->AddComponent<engine::NavMeshAgent>();
  player->AddComponent<PlayerController>()->agent = engine::HandleOf(agent);

  engine::ui::EventSystem::QueuePointerDown({300, 200});
  world.Step();
  ASSERT_EQ(agent->Destinations().size(), 1u);
  EXPECT_NEAR(engine::Vec3::Distance(agent->Destination(), under), 1, 1e-3f);  // the sphere's near side
}

TEST_F(SharedEffectsTest, TheScanPassGoesThroughItsMaterialOnly) {
  auto* scan = world.CreateObject("Main Camera")->AddComponent<ScanEffectThreshold>();
  scan->OnRenderImage("frame", "screen");
  // Without a material the call records no pass. The single pass counted after the second call
  // confirms that the first left nothing behind.
  EXPECT_TRUE(scan->Passes().empty());
  engine::render::Material material;
  scan->scaneEffectMat = &material;
  scan->OnRenderImage("frame", "screen");
  ASSERT_EQ(scan->Passes().size(), 1u);
  EXPECT_EQ(scan->Passes()[0].material, &material);
}

}  // namespace
}  // namespace tavoril
