// A matched battle on the client's own content: the sample's packs and tables as the table load
// reads them, the registered "BattleScene" and the map scene the zone's row names, the pools the
// battle's set-up fills from both decks. No scene, template or pool is made by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/pool/obj_list_pool.h"
#include "app/pool/object_pool_manager.h"
#include "app/tavoril_app.h"
#include "battle/field/battle_character.h"
#include "battle/field/character_animation_events.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/field/stones/soul_stone_object.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_user_info.h"
#include "engine/core/log.h"
#include "protocol/message_builder.h"
#include "protocol/messages.h"
#include "testing/battle_recording.h"
#include "testing/sample_data.h"
#include "tests/net/net_fixture.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using replay::kEnemyUAID;
using replay::kMine1;

// The recorded fight's first fighter dies while the fight runs, its soul points going to the
// opponent.
constexpr int32_t kDeathFrame = replay::kEnterCharacterFrame + 24;
constexpr int32_t kDeathCell = 17, kDeathSoulPoints = 2;

float ClockAt(int32_t frame) {
  return static_cast<float>(frame - replay::kEnterCharacterFrame) * replay::Recording::kStep;
}

// The recorded fight on the sample's tables, with `added` messages at their frames.
replay::Recording SampleFightWith(std::vector<replay::RecordedFrame> added) {
  replay::Recording recording = replay::OnClientContent(replay::RecordedFight());
  recording.tables = [] { TavorilApp::Instance().TableLoad(); };
  for (auto& frame : added) recording.received.push_back(std::move(frame));
  std::stable_sort(recording.received.begin(), recording.received.end(),
                   [](const auto& a, const auto& b) { return a.frame < b.frame; });
  return recording;
}

replay::Recording FightWithOwnDeath() {
  return SampleFightWith(
      {{kDeathFrame, BuildMessage<NT::S2C_Battle_Zone_Character_Die>([](flatbuffers::FlatBufferBuilder& b) {
          return NT::CreateS2C_Battle_Zone_Character_Die(b, ClockAt(kDeathFrame), kMine1, kDeathCell, false,
                                                         kDeathSoulPoints, kEnemyUAID);
        })}});
}

// The pooled effect of that name now out of its pool, if any.
const ManagedPrefab* EffectInUse(const std::string& name) {
  auto it = ObjectPoolManager::Instance()->DicEffectPool.find(name);
  const ObjListPool* pool =
      it == ObjectPoolManager::Instance()->DicEffectPool.end() ? nullptr : it->second.get();
  if (!pool) return nullptr;
  for (const auto& handle : pool->ObjList)
    if (const ManagedPrefab* effect = handle.get(); effect && effect->InUse) return effect;
  return nullptr;
}

// The second fighter, a shooter, attacks the second enemy and its shot follows on the same step.
constexpr int32_t kShotFrame = replay::kEnterCharacterFrame + 6;

replay::Recording FightWithAShot() {
  return SampleFightWith(
      {{kShotFrame, BuildMessage<NT::S2C_Battle_Zone_Character_Attack>([](flatbuffers::FlatBufferBuilder& b) {
          return NT::CreateS2C_Battle_Zone_Character_Attack(b, ClockAt(kShotFrame), replay::kMine2,
                                                            replay::kEnemy2, false, 12);
        })},
       {kShotFrame,
        BuildMessage<NT::S2C_Battle_Zone_Character_ShotProjectTile>([](flatbuffers::FlatBufferBuilder& b) {
          return NT::CreateS2C_Battle_Zone_Character_ShotProjectTile(b, ClockAt(kShotFrame), replay::kMine2,
                                                                     12, false, 12);
        })}});
}

class BattleContentTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ObjectPoolManager::Reset();
    PrefabConstData::dic.clear();
    sample::UninstallPacks();
    sample::ClearAllTables();
    TavorilApp::Reset();
  }
};

TEST_F(BattleContentTest, AMatchedBattlePlacesBothSidesOnTheMapsStonesAndADeathCreditsItsSoulPoints) {
  NetClient client;
  ASSERT_TRUE(sample::InstallPacks(client.world)) << "sample packs not built";
  engine::log::Capture log;
  replay::BattleReplay battle(client.world, FightWithOwnDeath());
  EXPECT_FALSE(log.Contains("no pack or built-in has")) << log.All();

  while (battle.Frame() <= replay::kEnterCharacterFrame + 2) battle.Step();
  ASSERT_TRUE(BattleManager::Exists());
  BattleManager& manager = battle.Manager();
  // The map scene's stones registered themselves, each with its platform character.
  for (const auto* stone : {manager.MySoulStoneObject.get(), manager.EnemySoulStoneObject.get()}) {
    ASSERT_TRUE(stone);
    EXPECT_TRUE(stone->PlatformCharacterComponent);
    EXPECT_TRUE(stone->HitTransform());
  }
  // Each stands on the cell the server's entry names (the player is South, so no reversal).
  for (auto [id, cell] :
       {std::pair{replay::kMine1, 7}, {replay::kMine2, 12}, {replay::kEnemy1, 27}, {replay::kEnemy2, 32}}) {
    SCOPED_TRACE(id);
    BattleCharacter* c = battle.Character(id);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->GetObject().ActiveInHierarchy());
    EXPECT_TRUE(c->GetObject().GetComponentInChildren<AttackEvent>(true));
    const auto at = GridManager::Instance()->GetBattleZoneCellPosition(cell);
    ASSERT_TRUE(at);
    EXPECT_NEAR(c->GetObject().Position().x, at->x, 1e-3f);
    EXPECT_NEAR(c->GetObject().Position().z, at->z, 1e-3f);
  }
  EXPECT_FALSE(log.Contains("for absent character")) << log.All();

  const BattleUserInfo* opponent = manager.GetBattleUserInfo(kEnemyUAID);
  ASSERT_TRUE(opponent);
  const int32_t before = opponent->SoulPoint;
  BattleCharacter* dying = battle.Character(kMine1);
  ASSERT_TRUE(dying);
  while (battle.Frame() <= kDeathFrame) battle.Step();
  // The death clip's event shows the side's death effect where the character fell; its soul
  // points are credited only when their flight lands, with the landing effect on the stone.
  while (battle.Frame() < replay::kBattleEndFrame && !EffectInUse("Common_Die_Force_01")) battle.Step();
  const ManagedPrefab* death = EffectInUse("Common_Die_Force_01");
  ASSERT_TRUE(death) << "no death effect";
  EXPECT_NEAR(death->GetObject().Position().x, dying->GetObject().Position().x, 1e-3f);
  EXPECT_NEAR(death->GetObject().Position().z, dying->GetObject().Position().z, 1e-3f);
  EXPECT_EQ(opponent->SoulPoint, before);
  EXPECT_TRUE(EffectInUse("Common_SoulEat_Force")) << "no soul point flight";
  while (battle.Frame() < replay::kBattleEndFrame && opponent->SoulPoint == before) battle.Step();
  EXPECT_TRUE(EffectInUse("Common_SoulEat_Force_Hit")) << "the flight did not land";
  while (battle.Frame() < replay::kBattleEndFrame) battle.Step();
  EXPECT_FALSE(battle.Character(kMine1)->GetObject().ActiveSelf());  // the death clip took it away
  EXPECT_EQ(opponent->SoulPoint, before + kDeathSoulPoints);
}

// A shooter's model from the sample's pack: its records name the bullet its shots take, which the
// battle's preload pooled with its hit effect; the bullet flies from the muzzle and hits.
TEST_F(BattleContentTest, AShootersShotFiresAPooledBulletThatFliesToItsTargetAndShowsItsHit) {
  NetClient client;
  ASSERT_TRUE(sample::InstallPacks(client.world)) << "sample packs not built";
  replay::BattleReplay battle(client.world, FightWithAShot());
  // The shot is replayed at its play time, a step or two after it arrives.
  while (battle.Frame() <= kShotFrame + 4 && !EffectInUse("FX_Bullet_01")) battle.Step();
  const BattleCharacter* shooter = battle.Character(replay::kMine2);
  const BattleCharacter* target = battle.Character(replay::kEnemy2);
  ASSERT_TRUE(shooter && target);
  const ManagedPrefab* bullet = EffectInUse("FX_Bullet_01");
  ASSERT_TRUE(bullet) << "no bullet";
  const float start = engine::Vec3::Distance(bullet->GetObject().Position(), target->GetObject().Position());
  EXPECT_FALSE(EffectInUse("FX_Hit_01"));
  battle.Step();
  ASSERT_TRUE(EffectInUse("FX_Bullet_01"));
  EXPECT_LT(engine::Vec3::Distance(bullet->GetObject().Position(), target->GetObject().Position()), start);
  while (battle.Frame() < kShotFrame + 16 && EffectInUse("FX_Bullet_01")) battle.Step();
  EXPECT_FALSE(EffectInUse("FX_Bullet_01")) << "the bullet never arrived";
  const ManagedPrefab* hit = EffectInUse("FX_Hit_01");
  ASSERT_TRUE(hit) << "no hit";
  EXPECT_NEAR(engine::Vec3::Distance(hit->GetObject().Position(), target->Center->Position()), 0, 1e-3f);
}

}  // namespace
}  // namespace tavoril
