// A matched battle on the client's own content: the sample's packs and tables as the table load
// reads them, the registered "BattleScene" and the map scene the zone's row names, the pools the
// battle's set-up fills from both decks; and the pools filled from the sample's own rows, as a
// model's records or a trap card fill them. No scene, template or pool is made by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/pool/obj_list_pool.h"
#include "app/pool/object_pool_manager.h"
#include "app/tavoril_app.h"
#include "battle/field/battle_character.h"
#include "battle/field/character_animation_events.h"
#include "battle/field/effects/move_effect.h"
#include "battle/field/effects/skill_effects.h"
#include "battle/field/fight/battle_trap.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/field/stones/soul_stone_object.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_user_info.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "protocol/message_builder.h"
#include "protocol/messages.h"
#include "testing/battle_recording.h"
#include "testing/sample_data.h"
#include "ui/screen/ui_manager.h"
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

// The map scene's board lines register their glow, which the battle shows while cards are placed,
// pulsing, and hides once the fight plays.
TEST_F(BattleContentTest, TheMapsLineGlowPulsesWhileCardsArePlacedAndHidesWhenTheFightPlays) {
  NetClient client;
  ASSERT_TRUE(sample::InstallPacks(client.world)) << "sample packs not built";
  replay::BattleReplay battle(client.world, SampleFightWith({}));
  while (battle.Frame() < replay::kWaitFrame) battle.Step();
  engine::Object* glow = UIManager::Instance()->lineGlow.get();
  ASSERT_TRUE(glow) << "no line glow registered";
  EXPECT_FALSE(glow->ActiveSelf());
  const auto* lines = glow->GetComponent<engine::render::MeshRenderer>();
  ASSERT_TRUE(lines && lines->GetMaterial());

  while (battle.Frame() < replay::kEnterCharacterFrame && !glow->ActiveSelf()) battle.Step();
  ASSERT_TRUE(glow->ActiveSelf()) << "not shown in Wait";
  std::set<float> emissions;
  for (int i = 0; i < 8 && battle.Manager().m_eCurrentBattleState == NetworkTavoril::BattleGameState_Wait; ++i) {
    battle.Step();
    const float emission = lines->GetMaterial()->GetFloat("_Emission");
    EXPECT_GE(emission, 0.2f - 1e-4f);
    EXPECT_LE(emission, 1.2f + 1e-4f);
    emissions.insert(emission);
  }
  EXPECT_GT(emissions.size(), 1u) << "the glow does not pulse";

  while (battle.Frame() < replay::kBattleEndFrame && glow->ActiveSelf()) battle.Step();
  EXPECT_FALSE(glow->ActiveSelf()) << "still shown as the fight plays";
  EXPECT_EQ(battle.Manager().m_eCurrentBattleState, NetworkTavoril::BattleGameState_Play);
}

// The sample's effects and traps as the pools load them from their pack entries, the way a
// model's records (effects) or a trap card in a deck (traps) have the battle's set-up fill them.
class SamplePoolsTest : public BattleContentTest {
 protected:
  void SetUp() override {
    installed = sample::InstallPacks(client->world);
    if (installed) TavorilApp::Instance().TableLoad();
  }
  void TearDown() override {
    client.reset();
    BattleContentTest::TearDown();
  }

  static void PoolEffect(const char* path) {
    ObjectPoolManager::Instance()->AddEffectPool(
        ResourceManager::Instance().LoadAsset(path, AssetKind::Template, CacheCategory::None), true);
  }
  template <typename T>
  static T* Take(const char* name) {
    ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(name, 0);
    return effect ? effect->GetObject().GetComponent<T>() : nullptr;
  }

  std::optional<NetClient> client{std::in_place};
  bool installed = false;
};

// Each instance the pool hands out goes back by itself at its end, the one the pool adds when
// the preloaded one is out as well as the preloaded one, and again on its next hand-out.
TEST_F(SamplePoolsTest, APooledLaserOrTornadoGoesBackToItsPoolAtItsEnd) {
  ASSERT_TRUE(installed) << "sample packs not built";
  struct Case {
    const char* path;
    const char* name;
    float lasts;
  };
  for (auto [path, name, lasts] : {Case{"Effect/Common/FX_Laser_01", "FX_Laser_01", 1.5f},
                                   Case{"Effect/Common/FX_Tornado_01", "FX_Tornado_01", 2.0f}}) {
    SCOPED_TRACE(name);
    PoolEffect(path);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      ManagedPrefab* first = Take<ManagedPrefab>(name);
      ManagedPrefab* second = Take<ManagedPrefab>(name);
      ASSERT_TRUE(first && second);
      ASSERT_NE(first, second);
      EXPECT_TRUE(round > 0 || first->GetObject().GetComponent<SkillLaser>() ||
                  first->GetObject().GetComponent<SkillTornado>());
      client->world.Advance(lasts - 0.1f);
      EXPECT_TRUE(first->InUse && second->InUse) << "back before its end";
      client->world.Advance(0.2f);
      EXPECT_FALSE(first->InUse) << "the first never went back";
      EXPECT_FALSE(second->InUse) << "the second never went back";
      EXPECT_FALSE(first->GetObject().ActiveSelf());
    }
  }
}

// The sample's move effect flies either way to its point and calls back when it lands: a jump of
// 2 s lands after about 1.4 s, a curve of 2 s after about 0.8 s.
TEST_F(SamplePoolsTest, APooledMoveEffectLandsOnItsPointAfterAJumpOrACurve) {
  ASSERT_TRUE(installed) << "sample packs not built";
  PoolEffect("Effect/Common/FX_JumpMove_01");
  const engine::Vec3 target{4, 0, 6};
  struct Case {
    bool curve;
    float before, after;
  };
  for (auto [curve, before, after] : {Case{false, 1.3f, 1.5f}, Case{true, 0.7f, 0.9f}}) {
    SCOPED_TRACE(curve ? "curve" : "jump");
    auto* flight = Take<MoveEffect>("FX_JumpMove_01");
    ASSERT_TRUE(flight) << "the pooled effect cannot fly";
    flight->GetObject().SetPosition({0, 0, 0});
    int landed = 0;
    if (curve)
      flight->SetMoveAndJump({2, 0, 0}, 0, target, 2, [&] { ++landed; });
    else
      flight->SetJump(target, 2, [&] { ++landed; });
    client->world.Advance(before);
    EXPECT_EQ(landed, 0);
    EXPECT_GT(engine::Vec3::Distance(flight->GetObject().Position(), target), 1e-3f);
    client->world.Advance(after - before);
    EXPECT_EQ(landed, 1);
    EXPECT_NEAR(engine::Vec3::Distance(flight->GetObject().Position(), target), 0, 1e-4f);
    flight->ReturnObj();
  }
}

// The sample's trap card: each state the battle reports shows that state's effect where the trap
// stands, in place of the last one, and the trap takes its effect with it when it goes back.
TEST_F(SamplePoolsTest, ASampleTrapShowsTheEffectOfEachStateItIsIn) {
  ASSERT_TRUE(installed) << "sample packs not built";
  constexpr int32_t kTrapCard = 3001000;
  ObjectPoolManager::Instance()->AddTrapPool(kTrapCard, true);
  ManagedPrefab* pooled = ObjectPoolManager::Instance()->GetTrap(kTrapCard, 0);
  Trap* trap = pooled ? pooled->GetObject().GetComponent<Trap>() : nullptr;
  ASSERT_TRUE(trap);
  trap->GetObject().SetPosition({2, 0, 3});
  namespace NT = NetworkTavoril;
  struct Case {
    NT::BattleTrapStateType state;
    const char* shown;
  };
  const ManagedPrefab* before = nullptr;
  for (auto [state, shown] : {Case{NT::BattleTrapStateType_Wait, "FX_Trap_Wait_01"},
                              {NT::BattleTrapStateType_Enable, "FX_Trap_Enable_01"},
                              {NT::BattleTrapStateType_Active, "FX_Trap_Active_01"},
                              {NT::BattleTrapStateType_Expired, "FX_Trap_Expired_01"}}) {
    SCOPED_TRACE(shown);
    trap->ChangeState(state);
    const ManagedPrefab* effect = EffectInUse(shown);
    ASSERT_TRUE(effect) << "no effect for the state";
    EXPECT_EQ(trap->CurrentEffect.get(), effect);
    EXPECT_NEAR(engine::Vec3::Distance(effect->GetObject().Position(), trap->GetObject().Position()), 0, 1e-4f);
    if (before) {
      EXPECT_FALSE(before->InUse) << "the last state's effect is still shown";
    }
    before = effect;
  }
  client->world.Advance(3);  // the states' effects last until the next state
  EXPECT_TRUE(EffectInUse("FX_Trap_Expired_01"));
  trap->ReturnObj();
  EXPECT_FALSE(EffectInUse("FX_Trap_Expired_01"));
}

}  // namespace
}  // namespace tavoril
