/*
 * Runs bullets, timed auras, lasers, tornados and move effects in a simulated world and checks
 * when each pooled one is given back. Templates registered here build small objects in code. A
 * test hands a template to AddEffectPool, takes an instance with GetEffectObj under its short
 * name, aims it at characters made by TargetAt, and steps the world. An instance counts as handed
 * out while its object is active, so ActiveSelf and HandedOut are how the tests see a return. The
 * pool manager is a shared singleton, so instances and their fields carry over from one use to the
 * next within a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/effect_unit.h"
#include "battle/field/effects/bullet.h"
#include "battle/field/effects/move_effect.h"
#include "battle/field/effects/skill_effects.h"
#include "engine/physics/physics.h"
#include "engine/scene/templates.h"
#include "field_fixture.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

using engine::Object;
using engine::Vec3;

// The name is captured by value because the builder runs later, when the template is instantiated.
// It is the same as the last part of the template's path, and the tests look pools up by this
// short name, not by the path.
template <typename T>
engine::TemplateBuilder PooledOf(std::string name) {
  return [name](Object* parent) {
    auto* root = Object::Create(name, parent);
    root->AddComponent<T>();
    return root;
  };
}
REGISTER_TEMPLATE("Test/Pooled/Bullet", [](Object* parent) {
  auto* root = Object::Create("Bullet", parent);
  root->AddComponent<Bullet>();
  auto* touch = root->AddComponent<engine::physics::SphereCollider>();
  touch->radius = 0.2f;
  touch->isTrigger = true;
  return root;
});
REGISTER_TEMPLATE("Test/Pooled/Hit", PooledOf<DefultManagedPrefab>("Hit"));
REGISTER_TEMPLATE("Test/Pooled/Flash", PooledOf<DefultManagedPrefab>("Flash"));
// Both auras last 1.5 s by their particle system. With `endless` set, NonDuration keeps the unit
// out after that time, which is how the two are told apart in the timed test.
engine::TemplateBuilder AuraOf(std::string name, bool endless) {
  return [name, endless](Object* parent) {
    auto* root = Object::Create(name, parent);
    root->AddComponent<engine::anim::ParticleSystem>()->main.duration = 1.5f;
    root->AddComponent<EffectUnit>()->NonDuration = endless;
    return root;
  };
}
REGISTER_TEMPLATE("Test/Pooled/Aura", AuraOf("Aura", false));
REGISTER_TEMPLATE("Test/Pooled/BuffAura", AuraOf("BuffAura", true));
REGISTER_TEMPLATE("Test/Pooled/Laser", [](Object* parent) {
  auto* root = Object::Create("Laser", parent);
  root->AddComponent<SkillLaser>();
  // The particle system sits on a child, so the laser's root carries SkillLaser without one of its
  // own.
  Object::Create("Beam", root)->AddComponent<engine::anim::ParticleSystem>()->main.duration = 3;
  return root;
});

REGISTER_TEMPLATE("Test/Pooled/Tornado", PooledOf<SkillTornado>("Tornado"));

// A character as a model carries it: its collider on the characters' layer, a centre anchor a
// unit up.
REGISTER_TEMPLATE("Test/Pooled/Target", [](Object* parent) {
  auto* root = Object::Create("Target", parent);
  auto* character = root->AddComponent<BattleCharacter>();
  root->SetLayer(Bullet::kCharacterLayer);
  root->AddComponent<engine::physics::SphereCollider>()->radius = 1;
  character->Center = Object::Create("Center", root)->GetHandle();
  return root;
});

class PooledEffectsTest : public FieldFixture {
 protected:
  static std::shared_ptr<engine::assets::Asset> Template(const std::string& path) {
    return ResourceManager::Instance().LoadAsset(path, AssetKind::Template);
  }
  // Null when nothing has been pooled under `name`. The manager keeps ownership, so the pointer is
  // good only as long as the pool itself.
  static ObjListPool* Pool(const std::string& name) {
    auto& pools = ObjectPoolManager::Instance()->DicEffectPool;
    auto it = pools.find(name);
    return it == pools.end() ? nullptr : it->second.get();
  }
  // Counts the active instances of a pool. A pool that does not exist counts as 0, so a test can
  // ask about "Hit" before a shot has made one, and empty entries in the list are skipped.
  static int HandedOut(const std::string& name) {
    ObjListPool* pool = Pool(name);
    int n = 0;
    if (pool)
      for (auto& o : pool->ObjList) n += o && o->GetObject().ActiveSelf();
    return n;
  }
  BattleCharacter* TargetAt(Vec3 at) {
    auto* c = engine::Templates::InstantiateAs<BattleCharacter>("Test/Pooled/Target");
    c->GetObject().SetPosition(at);
    return c;
  }
  // Takes a bullet from its pool and shoots it from the origin at speed 30. `late` is how many
  // seconds ago the shot should have left: 0.2 puts the bullet 0.2 * 30 = 6 units along. The
  // effects and the position are set before SetFire, because a late shot may already hit, and show
  // its hit effect, inside that call.
  Bullet* Fire(BattleCharacter* target, float late) {
    ObjectPoolManager::Instance()->AddEffectPool(Template("Test/Pooled/Bullet"), false);
    auto* bullet = ObjectPoolManager::Instance()->GetEffectObj("Bullet", 0)->GetObject().GetComponent<Bullet>();
    bullet->Hit = Template("Test/Pooled/Hit");
    bullet->Flash = Template("Test/Pooled/Flash");
    bullet->TestLoad();
    bullet->GetObject().SetPosition({0, 0, 0});
    bullet->SetShot(30, engine::HandleOf(target));
    bullet->SetFire(late);
    return bullet;
  }
};

TEST_F(PooledEffectsTest, ALateShotCatchesUpOrHitsAtOnceAndOnlyAnOnTimeShotShowsItsFlash) {
  struct Case {
    float late;
    bool hitAtOnce;
    float along;  // where the bullet stands after the shot
  };
  // The target's collider has radius 1 around z = 10, so its near side is at z = 9. Being 0.5 s
  // late means 15 units of flight, past that side, so the shot hits at once. Being 0.2 s late
  // means 6 units, still short of it. On time, the bullet stays at the muzzle and the flash shows.
  for (auto [late, hitAtOnce, along] : {Case{0.5f, true, 0}, Case{0.2f, false, 6}, Case{0, false, 0}}) {
    SCOPED_TRACE(late);
    auto* target = TargetAt({0, 0, 10});  // its centre anchor sits on the target's origin
    Bullet* bullet = Fire(target, late);
    EXPECT_EQ(HandedOut("Hit"), hitAtOnce ? 1 : 0);
    EXPECT_EQ(HandedOut("Flash"), late <= 0 ? 1 : 0);
    EXPECT_EQ(bullet->GetObject().ActiveSelf(), !hitAtOnce);
    if (hitAtOnce) {
      // The hit stands where the ray met the collider, facing back along the flight.
      Object& hit = Pool("Hit")->ObjList.back()->GetObject();
      EXPECT_NEAR(hit.Position().z, 9, 1e-4f);
      EXPECT_NEAR((hit.Rotation() * Vec3::Up()).z, -1, 1e-4f);
    } else {
      EXPECT_NEAR(bullet->GetObject().Position().z, along, 1e-4f);
    }
    // Run by hand so that each case starts from the fixture's fresh state and a hit or flash of
    // the case before is not counted again. The last SetUp is matched by the TearDown the test
    // framework runs itself.
    TearDown();
    SetUp();
  }
}

TEST_F(PooledEffectsTest, AFlyingBulletHitsOnlyItsTargetAndGoesBackWhenTheTargetIsGone) {
  auto* bystander = TargetAt({0, 0, 3});
  auto* target = TargetAt({0, 0, 10});
  Bullet* bullet = Fire(target, 0);
  // With Center the hit lands on the target's anchor at z = 10, not on the collider's near side at
  // z = 9 as in the test above.
  bullet->hitPos = Bullet::HitPos::Center;
  // The flight of 10 units at speed 30 takes about a third of a second, so the limit of 1 s is
  // reached only if the bullet fails to go back.
  world.RunUntil([&] { return !bullet->GetObject().ActiveSelf(); }, 1);
  EXPECT_FALSE(bullet->GetObject().ActiveSelf());
  ASSERT_EQ(HandedOut("Hit"), 1);  // through the bystander, onto the target's centre
  EXPECT_EQ(Pool("Hit")->ObjList.back()->GetObject().Position(), (Vec3{0, 0, 10}));
  (void)bystander;

  Bullet* second = Fire(target, 0);
  // The target stops being live in mid-flight. The bullet must go back on the next step without a
  // hit, so the count below stays at 1, which is the first shot's hit still on show.
  target->Live = false;
  world.Step();
  EXPECT_FALSE(second->GetObject().ActiveSelf());
  EXPECT_EQ(HandedOut("Hit"), 1);
}

TEST_F(PooledEffectsTest, AUnitShowsTheVariantOfItsCharactersReach) {
  auto* owner = TargetAt({0, 0, 0});
  auto* foe = TargetAt({0, 0, 0});
  owner->Target = engine::HandleOf(foe);
  Object* unitObject = world.CreateObject("Aura");
  auto* unit = unitObject->AddComponent<EffectUnit>();
  for (int i = 0; i < 3; ++i) unit->EffectObjList.push_back(world.CreateObject("V" + std::to_string(i), unitObject)->GetHandle());
  // One character for each variant in list order, so "010" means that only the second is active.
  auto shown = [&] {
    std::string out;
    for (auto& v : unit->EffectObjList) out += v->ActiveSelf() ? '1' : '0';
    return out;
  };
  struct Case {
    float distance;
    const char* variants;
  };
  // The distance is measured to the owner's Target. The second variant begins at exactly 2.3,
  // while 2.29 still gives the first. At 5 the third is shown, and at 7 it stays the third.
  for (auto [distance, variants] : {Case{0, "100"}, Case{2.29f, "100"}, Case{2.3f, "010"}, Case{5, "001"}, Case{7, "001"}}) {
    SCOPED_TRACE(distance);
    foe->GetObject().SetPosition({0, 0, distance});
    unit->SetActiveChecker(owner, false);
    EXPECT_EQ(shown(), variants);
  }
  unit->EffectObjList.pop_back();  // two variants: 5 units away chooses none, nothing changes
  // The last case left only the third variant on, and that one has just been taken off the list.
  // Turning the first on by hand makes "10" proof that the call changed nothing: hiding the
  // variants would give "00".
  unit->EffectObjList[0]->SetActive(true);
  foe->GetObject().SetPosition({0, 0, 5});
  unit->SetActiveChecker(owner, false);
  EXPECT_EQ(shown(), "10");
}

TEST_F(PooledEffectsTest, ATimedUnitGoesBackAfterItsDurationAndALiveCheckEndsItsEmissionWithTheSkill) {
  auto* owner = TargetAt({0, 0, 0});
  auto* pools = ObjectPoolManager::Instance();
  pools->AddEffectPool(Template("Test/Pooled/Aura"), false);
  pools->AddEffectPool(Template("Test/Pooled/BuffAura"), false);
  // The cast is unchecked, so the name must be that of a pool whose instances carry an EffectUnit.
  auto* timed = static_cast<EffectUnit*>(pools->GetEffectObj("Aura", 0));  // handed out active
  auto* endless = static_cast<EffectUnit*>(pools->GetEffectObj("BuffAura", 0));
  for (auto* unit : {timed, endless}) unit->SetActiveChecker(owner, true);
  // 1.4 s is just inside the aura's 1.5 s. The 0.2 s added below brings it to 1.6 s, past the end.
  world.Advance(1.4);
  EXPECT_TRUE(timed->GetObject().ActiveSelf());
  EXPECT_TRUE(endless->PS->IsEmitting());
  owner->Live = false;  // the skill's state is over
  world.Advance(0.2);
  // The timed unit has gone back, while the endless one keeps its object active and merely stops
  // emitting, so its last particles can fade out in place.
  EXPECT_FALSE(timed->GetObject().ActiveSelf());
  EXPECT_TRUE(endless->GetObject().ActiveSelf());
  EXPECT_FALSE(endless->PS->IsEmitting());
  EXPECT_TRUE(endless->PS->IsAlive());  // what it emitted lives on
}

TEST_F(PooledEffectsTest, ALaserGoesBackTheFixedStepAfterItsCharacterDies) {
  auto* owner = TargetAt({0, 0, 0});
  ObjectPoolManager::Instance()->AddEffectPool(Template("Test/Pooled/Laser"), false);
  auto* laser = static_cast<SkillLaser*>(ObjectPoolManager::Instance()->GetEffectObj("Laser", 0));
  laser->PreLoad();
  laser->GetObject().SetActive(true);
  // The character is set before SetActive starts the laser, so its steps have an owner to watch
  // from the first one on.
  laser->Character = engine::HandleOf(owner);
  laser->SetActive(0);
  world.Advance(0.1);
  EXPECT_TRUE(laser->GetObject().ActiveSelf());
  EXPECT_GT(laser->GetEffectTime(), 0);
  owner->Live = false;
  world.Advance(0.02);  // one fixed step
  EXPECT_FALSE(laser->GetObject().ActiveSelf());
}

TEST_F(PooledEffectsTest, ALaserAndATornadoGoBackWhenTheirCharacterIsGoneAndStayWithoutOne) {
  ObjectPoolManager::Instance()->AddEffectPool(Template("Test/Pooled/Laser"), false);
  ObjectPoolManager::Instance()->AddEffectPool(Template("Test/Pooled/Tornado"), false);
  // The two rounds tell a handle whose character has been destroyed from one that was never set.
  // The first must send the effect back, the second must leave it running.
  for (bool withCharacter : {true, false}) {
    SCOPED_TRACE(withCharacter);
    auto* laser = static_cast<SkillLaser*>(ObjectPoolManager::Instance()->GetEffectObj("Laser", 0));
    auto* tornado = static_cast<SkillTornado*>(ObjectPoolManager::Instance()->GetEffectObj("Tornado", 0));
    laser->GetObject().SetActive(true);
    tornado->GetObject().SetActive(true);
    auto* owner = TargetAt({0, 0, 0});
    laser->Character.reset();  // the pool hands back the same instances in the second round
    tornado->Character.reset();
    if (withCharacter) laser->Character = tornado->Character = engine::HandleOf(owner);
    // The owner is made and destroyed in both rounds, so the only difference between them is
    // whether the effects pointed at it.
    engine::Destroy(&owner->GetObject());
    world.Step();  // the destroy lands at the end of the frame
    world.Advance(0.02);
    EXPECT_EQ(laser->GetObject().ActiveSelf(), !withCharacter);
    // The laser noticed the loss by itself while the world advanced. The tornado's check is called
    // directly here.
    tornado->TornadoActive();
    EXPECT_EQ(tornado->GetObject().ActiveSelf(), !withCharacter);
    // In the first round both have gone back already, so this also calls ReturnObj on instances
    // that are inactive.
    laser->ReturnObj();
    tornado->ReturnObj();
  }
}

TEST_F(PooledEffectsTest, TheJumpFlightSpeedsUpInItsSecondHalfAndTheCurveFlightInItsFirst) {
  for (bool jump : {true, false}) {
    SCOPED_TRACE(jump);
    auto* effect = world.CreateObject("Fly")->AddComponent<MoveEffect>();
    // -1 stands for not landed yet, and the wait below ends once the callback has written a time
    // of 0 or more.
    double landed = -1;
    const double start = world.Time().time;
    auto done = [&] { landed = world.Time().time - start; };
    if (jump)
      effect->SetJump({0, 0, 10}, 2, done);
    else
      effect->SetMoveAndJump({5, 5, 5}, 0, {0, 0, 10}, 2, done);
    world.RunUntil([&] { return landed >= 0; }, 3);
    // Both flights are given 2 s, yet the jump lands after about 1.4 s and the curve after about
    // 0.8 s, because each runs faster during one of its halves.
    EXPECT_NEAR(landed, jump ? 1.4 : 0.8, 0.03);
    EXPECT_EQ(effect->GetObject().Position(), (Vec3{0, 0, 10}));
  }
}

TEST_F(PooledEffectsTest, AShotWhoseTargetWentBackToItsPoolSparesWhoeverThePoolHandsItToNext) {
  ObjectPoolManager::Instance()->AddEffectPool(Template("Test/Pooled/Target"), false);
  // The checked cast gives null if the pool hands out something other than a BattleCharacter,
  // which the assertion below then catches.
  auto take = [] { return dynamic_cast<BattleCharacter*>(ObjectPoolManager::Instance()->GetEffectObj("Target", 0)); };
  BattleCharacter* target = take();
  ASSERT_NE(target, nullptr);
  target->Live = true;
  target->GetObject().SetPosition({0, 0, 10});
  Bullet* bullet = Fire(target, 0);

  // The target falls and its instance is handed out again before the bullet's next frame.
  target->ReturnObj();
  // The test means something only if the pool returns the very same instance. The bullet's target
  // then exists and is live again, although it is no longer the character that was shot at.
  ASSERT_EQ(take(), target);
  target->Live = true;
  // Placed on the bullet's path: at speed 30 it would be reached in about 0.17 s, so a bullet
  // still chasing this instance would hit well within the second that follows.
  target->GetObject().SetPosition({0, 0, 5});
  world.Advance(1);
  EXPECT_FALSE(bullet->GetObject().ActiveSelf());
  EXPECT_EQ(HandedOut("Hit"), 0);
}

}  // namespace
}  // namespace tavoril
