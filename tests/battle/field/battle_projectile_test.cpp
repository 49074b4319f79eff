/*
 * Tests projectiles from the shot, through the flight, to what a hit changes in HP, SP and buffs.
 * Most tests place an attacker and a target, describe a shot at that target, and step the flight
 * by elapsed time until the projectile arrives or is dropped. Attacker and target are held through
 * handles, which lets the tests destroy or recycle a character in mid-flight. Where only the
 * effect of a hit matters, the target stands 0.2 units away and is hit on the first step.
 */
#include "battle/field/fight/battle_projectile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "data/tbl.h"
#include "engine/scene/templates.h"
#include "roster_host.h"

namespace tavoril {
namespace {

using engine::Vec3;
using Type = TBL::E_PROJECTTILETYPE;

// The lambda captures `name` by value because it runs after this function has returned. The root
// gets a BattleCharacter component, the type the pool test asks for by path.
engine::TemplateBuilder PooledFighter(std::string name) {
  return [name](engine::Object* parent) {
    auto* root = engine::Object::Create(name, parent);
    root->AddComponent<BattleCharacter>();
    return root;
  };
}
REGISTER_TEMPLATE("Test/Projectile/Monster", PooledFighter("Monster"));
REGISTER_TEMPLATE("Test/Projectile/Archer", PooledFighter("Archer"));

class BattleProjectTileTest : public RosterFixture {
 protected:
  void TearDown() override {
    // The table is static, so rows loaded by one test would otherwise still be there for the next.
    TBL::BUFFDATA_TABLE::Clear();
    RosterFixture::TearDown();
  }
  // An attacker standing on cell 0 at `at`, and a target at `targetAt`.
  void Place(Vec3 at, Vec3 targetAt) {
    attacker = Spawn(1, 0);
    // Positions are set after spawning, so the distance flown comes from the test's own numbers
    // and not from the layout of the cells.
    attacker->GetObject().SetPosition(at);
    target = Spawn(2, 1, NetworkTavoril::BattleTeamType_Blue);
    target->GetObject().SetPosition(targetAt);
  }
  // The handle is made from `target` as it is at the time of the call, so the target has to be in
  // place first.
  ProjectTileInfo Damage(int32_t damage, float speed = 30) const {
    ProjectTileInfo info;
    info.ProjectTileType = Type::Damage;
    info.Target = engine::HandleOf(target);
    info.AttackDamage = damage;
    info.Speed = speed;
    return info;
  }
  // Steps of `step` until nothing is in flight; the step count, or -1 past `limit`.
  int StepsToArrival(float step, int limit = 100) {
    for (int n = 1; n <= limit; ++n) {
      shots.ProcessBattleProjectTile(step);
      if (!shots.IsShot()) return n;
    }
    return -1;
  }

  BattleCharacter* attacker = nullptr;
  BattleCharacter* target = nullptr;
  BattleProjectTile shots;
};

TEST_F(BattleProjectTileTest, ArrivesOnceWithinHalfAUnitOfTheTargetsDistanceWithoutThatStepsMove) {
  struct Case {
    float targetX, speed;
    int arrivalStep;
    float lastX;  // where the projectile was on arrival
  };
  // At 30 units a second (speed 0 flies at 30) and 0.1 s steps the projectile is at 3, 6, 9, 12.
  const Case cases[] = {
      {9.4f, 30, 4, 9},   // 0.4 short after three moves: arrives without the fourth
      {9.6f, 30, 5, 12},  // 0.6 short: one more move, then it is past the target
      {9.4f, 0, 4, 9},
      {9.6f, 0, 5, 12},
      {9.4f, 10, 10, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target at " << c.targetX << ", speed " << c.speed);
    Place({0, 0, 0}, {c.targetX, 0, 0});
    shots.Shot(attacker, Damage(5, c.speed));
    ASSERT_TRUE(shots.IsShot());
    // A step checks for arrival before it moves, so the arriving step adds no distance. At speed
    // 10 each step covers 1 unit: nine moves reach 9, which is 0.4 short of 9.4, and the tenth
    // step hits.
    for (int n = 1; n < c.arrivalStep; ++n) {
      shots.ProcessBattleProjectTile(0.1f);
      ASSERT_TRUE(shots.IsShot()) << "arrived early, at step " << n;
    }
    // The position is read before the last step, because arrival removes the projectile from the
    // list. The tolerance absorbs the rounding of repeated 0.1f steps.
    EXPECT_NEAR(shots.m_ShotProjectTileList.back().Position.x, c.lastX, 1e-4f);
    EXPECT_EQ(target->HP, 1000);
    shots.ProcessBattleProjectTile(0.1f);
    EXPECT_FALSE(shots.IsShot());
    EXPECT_EQ(target->HP, 995);
    // The next case spawns ids 1 and 2 again, so the roster is emptied and the shots are reset
    // first.
    host.roster.clear();
    shots.Reset();
  }
}

TEST_F(BattleProjectTileTest, ShotRefusesAnAttackerWithoutACellButNotOneStandingAtTheOrigin) {
  Place({0, 0, 0}, {5, 0, 0});
  shots.Shot(attacker, Damage(5));
  ASSERT_EQ(shots.m_ShotProjectTileList.size(), 1u);
  EXPECT_EQ(shots.m_ShotProjectTileList[0].Position, Vec3(0, 0, 0));
  EXPECT_EQ(shots.m_iAttacker.get(), attacker);

  BattleProjectTile refused;
  // One refusal after another: an attacker on cell -1, no attacker, an empty target handle, and a
  // target that is no longer live.
  attacker->SetCurrentIndex(-1);
  refused.Shot(attacker, Damage(5));
  refused.Shot(nullptr, Damage(5));
  // The cell is restored so that the next two refusals can be due to the target alone.
  attacker->SetCurrentIndex(0);
  ProjectTileInfo noTarget = Damage(5);
  noTarget.Target.reset();
  refused.Shot(attacker, noTarget);
  target->Live = false;
  refused.Shot(attacker, Damage(5));
  EXPECT_FALSE(refused.IsShot());
  // A refused shot must not even record its attacker.
  EXPECT_FALSE(refused.m_iAttacker.get());
}

TEST_F(BattleProjectTileTest, ANormalHitDealsItsDamageAndGivesTheAttackerItsSP) {
  Place({0, 0, 0}, {0.2f, 0, 0});
  attacker->RefreshCharacterSP(90, 100);
  ProjectTileInfo info = Damage(7);
  // 90 + 15 would be 105, above the maximum of 100.
  info.IncreaseSP = 15;
  shots.Shot(attacker, info);
  shots.ProcessBattleProjectTile(0.1f);
  EXPECT_EQ(target->HP, 993);
  EXPECT_EQ(attacker->SP, 100);  // capped at its maximum
}

TEST_F(BattleProjectTileTest, ASkillProjectileWithABurnSetsTheTargetsSPFromTheAttackers) {
  struct Case {
    int32_t burnBuffId, valueType;
    float value;
    int32_t targetSP;
  };
  // The result is worked out from the attacker's 50 SP and replaces the target's 60, rather than
  // being taken off it. In the third case 50 - 80 would be -30, which becomes 0.
  const Case cases[] = {
      {41, 1, 30, 20},     // flat: 50 - 30
      {41, 0, 0.5f, 25},   // a share of the attacker's SP: 50 - 25
      {41, 1, 80, 0},      // never below 0
      {0, 1, 30, 60},      // no burn recorded with the shot: the target keeps its SP
  };
  host.simulated = false;  // no SP for the hit itself
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "burn buff " << c.burnBuffId << ", value " << c.value);
    Place({0, 0, 0}, {0.2f, 0, 0});
    attacker->RefreshCharacterSP(50, 100);
    target->RefreshCharacterSP(60, 100);
    // The attacker carries buff 41 in every case, the last one included. What differs there is the
    // id recorded in the shot, so carrying the buff is not enough to burn.
    attacker->m_ApplyBuffList.push_back({.m_iBuffID = 41,
                                         .m_eBuffType = TBL::E_BUFFTYPE::DoSkillBurnSP,
                                         .m_fApplyValue = c.value,
                                         .m_iValueType = c.valueType});
    ProjectTileInfo info = Damage(10);
    info.SkillProjectTile = true;
    info.SkillID = 3;
    info.DoSkillBurnSPBuffID = c.burnBuffId;
    shots.Shot(attacker, info);
    shots.ProcessBattleProjectTile(0.1f);
    EXPECT_EQ(target->HP, 990);
    EXPECT_EQ(target->SP, c.targetSP);
    host.roster.clear();
  }
}

TEST_F(BattleProjectTileTest, ABuffProjectileDealsNoDamageAndGivesOnlyTheBuffsTheTableKnows) {
  // Only buff 8 gets a row; buff 9, also on the projectile, is unknown to the table and must be
  // skipped.
  TBL::BUFFDATA_TABLE::LoadFromJson(R"([{"ID": 8, "BuffType": 0, "ApplyValue": 5}])");
  Place({0, 0, 0}, {0.2f, 0, 0});
  attacker->RefreshCharacterSP(10, 100);
  ProjectTileInfo info;
  info.ProjectTileType = Type::Buff;
  info.Target = engine::HandleOf(target);
  // Damage and SP are filled in on purpose: a buff projectile has to ignore both, leaving HP at
  // 1000 and the attacker's SP at 10 instead of 30.
  info.AttackDamage = 50;
  info.IncreaseSP = 20;
  info.ProjectTileBuffList = {8, 9};
  shots.Shot(attacker, info);
  shots.ProcessBattleProjectTile(0.1f);
  EXPECT_EQ(target->HP, 1000);
  EXPECT_EQ(attacker->SP, 10);
  ASSERT_EQ(target->m_ApplyBuffList.size(), 1u);
  EXPECT_EQ(target->m_ApplyBuffList[0].m_iBuffID, 8);
}

TEST_F(BattleProjectTileTest, AProjectileWhoseTargetIsGoneIsDroppedAndAGoneAttackerDropsThemAll) {
  Place({0, 0, 0}, {9, 0, 0});
  BattleCharacter* other = Spawn(3, 2, NetworkTavoril::BattleTeamType_Blue);
  other->GetObject().SetPosition({9, 0, 0});
  shots.Shot(attacker, Damage(5));
  ProjectTileInfo second = Damage(5);
  second.Target = engine::HandleOf(other);
  shots.Shot(attacker, second);
  shots.ProcessBattleProjectTile(0.1f);
  // The roster holds plain pointers, so the character is taken out before its object is destroyed.
  std::erase(host.roster, target);
  world.Destroy(&target->GetObject());
  world.Advance(0.02f, 0.02f);
  shots.ProcessBattleProjectTile(0.1f);
  // Losing a target drops just the projectile aimed at it; the one flying at `other` stays in the
  // list.
  ASSERT_EQ(shots.m_ShotProjectTileList.size(), 1u);
  EXPECT_EQ(shots.m_ShotProjectTileList[0].Target.get(), other);

  std::erase(host.roster, attacker);
  world.Destroy(&attacker->GetObject());
  world.Advance(0.02f, 0.02f);
  // After two moves the remaining projectile is at 6, still 3 short of its target, so it can leave
  // the list on this step only by being dropped. The unchanged HP below confirms that it did not
  // hit.
  shots.ProcessBattleProjectTile(0.1f);
  EXPECT_FALSE(shots.IsShot());
  EXPECT_EQ(other->HP, 1000);
}

// A pooled character that went back to its pool and came out again is another character: what was
// shot at the one before does not hit it, and what the one before shot does not fly on.
TEST_F(BattleProjectTileTest, ACharacterBackFromItsPoolIsNeitherHitNorShootingForTheOneBefore) {
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  auto take = [&](const char* path, int32_t id, int32_t cell, Vec3 at) {
    BattleCharacter* c = pools->GetMonsterObj<BattleCharacter>(path);
    c->CharacterID = id;
    c->Live = true;
    c->RefreshCharacterHP(1000, 1000, 0);
    c->SetPosition(cell);
    // The world position is set last, so the given point holds wherever the cell itself lies.
    c->GetObject().SetPosition(at);
    return c;
  };
  // One step of a shot in flight, then `c` goes back to its pool and comes out as character `id`.
  auto rebornInFlight = [&](BattleProjectTile& flying, BattleCharacter* c, const char* path, int32_t id) {
    flying.ProcessBattleProjectTile(0.1f);
    c->ReturnObj();
    // Getting the same object back is what makes the test meaningful: the address is unchanged, so
    // only something that tells one life from the next can separate the two characters.
    return take(path, id, c->CurrentIndex(), c->GetObject().Position()) == c;
  };
  attacker = Spawn(1, 0);
  target = take("Test/Projectile/Monster", 2, 1, {9, 0, 0});
  shots.Shot(attacker, Damage(5));
  ASSERT_TRUE(rebornInFlight(shots, target, "Test/Projectile/Monster", 3));
  // Ten steps cover 30 units, enough for a projectile still in flight to reach its target.
  for (int i = 0; i < 10; ++i) shots.ProcessBattleProjectTile(0.1f);
  EXPECT_FALSE(shots.IsShot());
  EXPECT_EQ(target->HP, 1000);

  // Now the shooter is the one recycled. The target, alive as character 3, stays as it is, so a
  // lost shot can only be due to the archer.
  BattleCharacter* archer = take("Test/Projectile/Archer", 4, 0, {0, 0, 0});
  BattleProjectTile archerShots;
  archerShots.Shot(archer, Damage(5));
  ASSERT_TRUE(rebornInFlight(archerShots, archer, "Test/Projectile/Archer", 5));
  for (int i = 0; i < 10; ++i) archerShots.ProcessBattleProjectTile(0.1f);
  EXPECT_FALSE(archerShots.IsShot());
  // From 0 to 9 the shot would have hit for 5 within these steps, so a full 1000 means it was
  // dropped.
  EXPECT_EQ(target->HP, 1000);

  // The same life's shots still land.
  archerShots.Shot(archer, Damage(5));
  // The reborn archer uses the same BattleProjectTile that dropped its predecessor's shot, so a
  // drop does not block later shots. Three moves reach 9, the next step hits, and 1000 becomes
  // 995.
  for (int i = 0; i < 10; ++i) archerShots.ProcessBattleProjectTile(0.1f);
  EXPECT_EQ(target->HP, 995);
}

}  // namespace
}  // namespace tavoril
