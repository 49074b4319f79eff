/*
 * Plays death and attack events on characters built in code and checks the effects, soul points,
 * gold and server messages that follow. Kill starts a death and runs frames until the clip fires
 * DeathEffect; effects are then read from the pools, and later results such as landing points or
 * gold are awaited in game time. The attack tests play no clip and call the AttackEvent methods
 * directly. Pools, battle manager and user data are shared by the cases of a test, so loops return
 * the effects and reset what they compare. A template must be registered and pooled before a test
 * can look for it by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/character_animation_events.h"
#include "battle/field/effects/bullet.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/scene/templates.h"
#include "field_fixture.h"
#include "net/packet_handler.h"
#include "net/session_manager.h"
#include "testing/loopback_game_server.h"
#include "testing/net_pump.h"
#include "tests/battle/flow/battle_result_fixture.h"
#include "ui/widget/particle_movement.h"

namespace tavoril {
namespace {

using engine::Object;
using engine::Vec3;
using engine::anim::AnimationEvent;
using engine::anim::AnimatorState;

// The death clip: its effect half-way, the character gone at its end.
const std::shared_ptr<const engine::anim::AnimatorController>& DeathController() {
  // Built on the first call and then shared by the characters; being const, it can't be changed
  // through one of them. The event name DeathEffect is also what Kill searches for in the
  // animator's history, so the two must stay the same.
  static const auto controller = std::make_shared<const engine::anim::AnimatorController>(engine::anim::AnimatorController{
      {{"DIE", engine::anim::AnimatorParameterType::Trigger}},
      {AnimatorState("IDLE", 1).Looping(),
       AnimatorState("DIE", 1.2f, {AnimationEvent(0.5f, "DeathEffect", "", 0), AnimationEvent(1.0f, "Death", "", 0)})},
      {{"", "DIE", {{"DIE"}}}}});
  return controller;
}

// A character with its model: the animator and both receivers on the model, one effect anchor
// half a unit up, hit and bottom points.
Object* BuildCharacter(Object* parent) {
  auto* root = Object::Create("Character", parent);
  auto* c = root->AddComponent<BattleCharacter>();
  auto* model = Object::Create("Model", root);
  model->AddComponent<engine::anim::Animator>()->SetController(DeathController());
  model->AddComponent<engine::anim::AudioSource>();
  model->AddComponent<AttackEvent>();
  model->AddComponent<SkillEvent>();
  auto* anchor = Object::Create("Dummy0", model);
  anchor->GetTransform().localPosition = {0, 0.5f, 0};
  // With a single anchor, index 0 is the only valid one. Tests pass 1 or 4 to ask for an anchor
  // that is not there.
  c->EffectDummyTransform = {anchor->GetHandle()};
  auto* hit = Object::Create("FX_Hit", root);
  // The heights differ on purpose of the checks: 0.5 for the anchor, 1 for the hit point, 0 for
  // the bottom. An effect's position therefore tells which point it used.
  hit->GetTransform().localPosition = {0, 1, 0};
  c->FX_Hit = hit->GetHandle();
  c->FX_Bottom = Object::Create("FX_Bottom", root)->GetHandle();
  return root;
}
REGISTER_TEMPLATE("Test/Events/Character", BuildCharacter);

engine::TemplateBuilder Plain(std::string name) {
  // The builder keeps its own copy of the name, because the parameter is gone by the time a
  // template is built.
  return [name](Object* parent) {
    auto* root = Object::Create(name, parent);
    root->AddComponent<DefultManagedPrefab>();
    return root;
  };
}
REGISTER_TEMPLATE("Test/Events/Die_Mine", Plain("Die_Mine"));
REGISTER_TEMPLATE("Test/Events/Die_Enemy", Plain("Die_Enemy"));
REGISTER_TEMPLATE("Test/Events/Die_Record", Plain("Die_Record"));
REGISTER_TEMPLATE("Test/Events/Die_Enemy_Record", Plain("Die_Enemy_Record"));
REGISTER_TEMPLATE("Test/Events/Common_Die_Force_02", Plain("Common_Die_Force_02"));
REGISTER_TEMPLATE("Test/Events/FX_DropCoin_001", Plain("FX_DropCoin_001"));
REGISTER_TEMPLATE("Test/Events/FX_DropPawn_001", Plain("FX_DropPawn_001"));
REGISTER_TEMPLATE("Test/Events/Hit", Plain("Hit"));
// The soul flight: five particles that stay where they start until the attractor pulls them.
Object* BuildFlight(Object* parent) {
  auto* root = Object::Create("Common_SoulEat_Force", parent);
  root->AddComponent<DefultManagedPrefab>();
  auto* ps = root->AddComponent<engine::anim::ParticleSystem>();
  ps->main.duration = 1;
  ps->main.loop = false;
  // The lifetime of 10 s is longer than the 3 s the tests wait for a landing, so no particle dies
  // of age on the way. The burst at time 0 is the only source, as the rate is 0.
  ps->main.startLifetime = 10;
  ps->main.startSpeed = 0;
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0, 5}};
  root->AddComponent<Effects::ParticleMovement>();
  return root;
}
REGISTER_TEMPLATE("Test/Events/Common_SoulEat_Force", BuildFlight);
REGISTER_TEMPLATE("Test/Events/Shot", [](Object* parent) {
  auto* root = Object::Create("Shot", parent);
  root->AddComponent<Bullet>()->Speed = 7;
  return root;
});

// Makes an effect pool from each template and calls PreLoadEnd once after the last. The templates
// give their root object the same name as the end of their path, and Shown looks the pool up by
// that name.
void AddPools(std::initializer_list<const char*> names) {
  for (const char* name : names)
    ObjectPoolManager::Instance()->AddEffectPool(
        ResourceManager::Instance().LoadAsset(std::string("Test/Events/") + name, AssetKind::Template), true);
  ObjectPoolManager::Instance()->PreLoadEnd();
}

// The instances of a pool that are out and showing.
std::vector<Object*> Shown(const std::string& name) {
  // An unknown name gives an empty list, just like a pool with nothing out, so an empty result
  // means something only after AddPools. Idle instances are inactive and left out. The order is
  // that of the pool's list, not of the calls that took them.
  std::vector<Object*> out;
  auto& pools = ObjectPoolManager::Instance()->DicEffectPool;
  if (auto it = pools.find(name); it != pools.end() && it->second)
    for (auto& o : it->second->ObjList)
      if (o && o->GetObject().ActiveSelf()) out.push_back(&o->GetObject());
  return out;
}

// False for null, so an effect that was not found fails the check instead of being dereferenced.
bool NearlyAt(const Object* o, Vec3 at) { return o && engine::Approximately(o->Position(), at); }

// ---- deaths, with the battle's manager, two soul stones and the tables of a maze and a co-op map

class DeathEffectTest : public BattleResultFixture {
 protected:
  static constexpr int32_t kPoints = 30;

  void SetUp() override {
    BattleResultFixture::SetUp();
    // The pools include effects that a case expects not to see, since their absence proves
    // something only if they could have been shown.
    AddPools({"Die_Mine", "Die_Enemy", "Die_Record", "Die_Enemy_Record", "Common_Die_Force_02", "FX_DropCoin_001",
              "FX_DropPawn_001", "Common_SoulEat_Force"});
    bm->SoulPointEffectName = "Common_SoulEat_Force";
    bm->SoulPointHitEffectName = "Common_SoulEat_Force_Hit";
    // Fighters die at the origin unless moved, so a flight has 3 units to cover to either stone,
    // and the opposite sides keep the two receivers apart.
    myStone->GetObject().SetPosition({0, 0, 3});
    otherStone->GetObject().SetPosition({0, 0, -3});
    TBL::MAZEMAPDATA_TABLE::LoadFromJson(R"([{"MazeID": 1, "RoundDataID": [101, 102]}])");
    TBL::COOPMAPDATA_TABLE::LoadFromJson(R"([{"CoopMapID": 1, "RoundDataID": [101, 102]}])");
    // The battle round picks from the map's list by position: round 1 is row 101 with 5 gold,
    // round 2 is row 102, which names no reward and so counts as 0, and round 3 is past the end.
    TBL::BATTLEROUNDDATA_TABLE::LoadFromJson(R"([{"Round": 101, "RewardAmount": 5}, {"Round": 102}])");
    TBL::BATTLEROUNDRESULTDATA_TABLE::LoadFromJson(R"([{"Round": 1, "COOP_BattleRound": true}, {"Round": 2}])");
    NetworkManager::Instance()->SetBattleMapID(1);
    bm->m_iBattleRound = 1;
    bm->CurrentBattleRoundResultDataTB = TBL::BATTLEROUNDRESULTDATA_TABLE::FindById(1);
  }
  void TearDown() override {
    for (auto* clear : {&TBL::MAZEMAPDATA_TABLE::Clear, &TBL::COOPMAPDATA_TABLE::Clear,
                        &TBL::BATTLEROUNDDATA_TABLE::Clear, &TBL::BATTLEROUNDRESULTDATA_TABLE::Clear})
      clear();
    BattleResultFixture::TearDown();
  }

  // A character at the origin that the death clip will take; points go to `uaid`.
  BattleCharacter* Fighter(bool enemy, bool last, int32_t uaid = kMe) {
    auto* c = engine::Templates::InstantiateAs<BattleCharacter>("Test/Events/Character");
    c->Enemy = enemy;
    c->BattleAllianceType = enemy ? AllianceType::Enemy : AllianceType::Mine;
    // The flag means the last of the character's own side, so it sets one of these two fields and
    // never both.
    c->LastCharacter = enemy && last;
    c->LastAllianceCharacter = !enemy && last;
    c->DeathEffect_Name = "Die_Mine";
    c->DeathEffect_Enemy_Name = "Die_Enemy";
    c->SetSoulPointGetUAID(uaid);
    c->SetDeadSoulPoint(kPoints);
    bm->m_listCharacterInfo.push_back(c->GetHandle<BattleCharacter>());
    return c;
  }
  // Dies now and runs until its clip's death effect; returns the game time of that event.
  double Kill(BattleCharacter* c) {
    // Hands the character's own points and receiver back to it, so a test can change either
    // between Fighter and Kill.
    c->SetDie(false, c->DeadSoulPoint(), c->SoulPointGetUAID());
    engine::anim::Animator* animator = c->CharacterAnimator.get();
    auto effectEvents = [&] {
      std::vector<double> at;
      for (auto& r : animator->HistoryOf(engine::anim::Animator::Record::Kind::Event))
        if (r.name == "DeathEffect") at.push_back(r.time);
      return at;
    };
    // The history is searched again after each frame, and the run stops with the frame that
    // recorded the event. What the event does at once can therefore be checked as soon as Kill
    // returns. If it does not come within the limit, the expectation fails and the result is -1.
    EXPECT_TRUE(world.RunUntil([&] { return !effectEvents().empty(); }, 1, kFrame));
    return effectEvents().empty() ? -1 : effectEvents()[0];
  }
  double GoldCallTime() const {
    auto calls = ui->CallsOf("GoldActon");
    // The time is that of the first call. Without one, -1 lies before any event and fails a
    // comparison with it.
    return calls.empty() ? -1 : calls[0].time;
  }
};

TEST_F(DeathEffectTest, TheDeathClipShowsTheRightEffectForTheSideTheZoneAndTheRoundReward) {
  namespace NT = NetworkTavoril;
  struct Case {
    const char* what;
    NT::BattleZoneType zone;
    bool enemy, last;
    int32_t round;  // of the maze's list: 1 rewards 5 gold, 2 rewards none
    const char* shown;
    bool flies;
  };
  // An own death shows its own effect and sends points flying, except for the last own one in a
  // maze, which gets Common_Die_Force_02 and no flight. An enemy drops coins only as the last one
  // in a round that pays gold. Round 2 pays none and round 3 is not in the list, so both fall back
  // on Die_Enemy.
  const Case cases[] = {
      {"own, empty name", NT::BattleZoneType_PVP_Matching, false, false, 1, "Die_Mine", true},
      {"enemy, empty name", NT::BattleZoneType_PVP_Matching, true, false, 1, "Die_Enemy", false},
      {"last own in a maze", NT::BattleZoneType_PVE, false, true, 1, "Common_Die_Force_02", false},
      {"last own player-against-player", NT::BattleZoneType_PVP_Matching, false, true, 1, "Die_Mine", true},
      {"last enemy, reward 5", NT::BattleZoneType_PVE, true, true, 1, "FX_DropCoin_001", false},
      {"last enemy, reward 0", NT::BattleZoneType_PVE, true, true, 2, "Die_Enemy", false},
      {"last enemy outside the round list", NT::BattleZoneType_PVE, true, true, 3, "Die_Enemy", false},
      {"not the last enemy", NT::BattleZoneType_PVE, true, false, 1, "Die_Enemy", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SetZone(k.zone);
    bm->m_iBattleRound = k.round;
    ui->ClearCalls();
    BattleCharacter* c = Fighter(k.enemy, k.last);
    engine::Handle<Object> character = c->GetObject().GetHandle();
    Kill(c);
    // All four effects are counted, so a wrong one showing beside the right one fails as well.
    for (const char* name : {"Die_Mine", "Die_Enemy", "Common_Die_Force_02", "FX_DropCoin_001"})
      EXPECT_EQ(Shown(name).size(), std::string(name) == k.shown ? 1u : 0u) << name;
    EXPECT_EQ(Shown("Common_SoulEat_Force").size(), k.flies ? 1u : 0u);
    // Long enough for the clip to end and for the gold, which comes one second after the coin
    // drop.
    world.Advance(1.5);
    EXPECT_FALSE(character->ActiveSelf());  // the clip's end took it off the field
    EXPECT_EQ(UiArgs("GoldActon"), std::string(k.shown) == "FX_DropCoin_001" ? std::vector<std::string>{"5"}
                                                                             : std::vector<std::string>{});
    // Effects still out would be counted in the next case.
    ObjectPoolManager::Instance()->ObjectAllReturn();
  }
}

TEST_F(DeathEffectTest, TheCoinDropCountsItsGoldOneSecondLaterAndShowsAtTheEventsAnchor) {
  SetZone(NetworkTavoril::BattleZoneType_PVE);
  BattleCharacter* c = Fighter(true, true);
  // Away from the origin, so that (2, 0.5, 0) can only be the character's position plus the
  // anchor's height.
  c->GetObject().SetPosition({2, 0, 0});
  const double effectAt = Kill(c);
  ASSERT_EQ(Shown("FX_DropCoin_001").size(), 1u);
  EXPECT_TRUE(NearlyAt(Shown("FX_DropCoin_001")[0], {2, 0.5f, 0}));
  // 0.9 s is short of the one-second delay and 1.1 s is past it. The gap itself is then measured
  // from the recorded event to the call, with 0.06 s allowed because the world moves in whole
  // frames.
  world.Advance(0.9);
  EXPECT_EQ(ui->CountOf("GoldActon"), 0u);
  world.Advance(0.2);
  EXPECT_NEAR(GoldCallTime() - effectAt, 1.0, 0.06);
}

TEST_F(DeathEffectTest, ACoopLastEnemyDropsAPawnAndTheArrangementCountRisesASecondLaterWhileBelowItsMaximum) {
  SetZone(NetworkTavoril::BattleZoneType_Coop_Matching);
  // One below the maximum leaves room for one pawn: the first death raises the count from 1 to 2,
  // and the second finds it full.
  bm->MaxArrangement = 2;
  bm->CoopModeCharacterBatchCount = 1;
  Kill(Fighter(true, true));
  EXPECT_EQ(Shown("FX_DropPawn_001").size(), 1u);
  // The co-op map's first round pays 5 gold too, so the coin drops beside the pawn.
  EXPECT_EQ(Shown("FX_DropCoin_001").size(), 1u);
  world.Advance(0.9);
  EXPECT_EQ(bm->CoopModeCharacterBatchCount, 1);
  world.Advance(0.2);
  EXPECT_EQ(bm->CoopModeCharacterBatchCount, 2);
  EXPECT_EQ(UiArgs("GoldActon"), std::vector<std::string>{"5"});

  // At the maximum no pawn drops.
  ObjectPoolManager::Instance()->ObjectAllReturn();
  Kill(Fighter(true, true));
  EXPECT_TRUE(Shown("FX_DropPawn_001").empty());
  world.Advance(1.2);
  EXPECT_EQ(bm->CoopModeCharacterBatchCount, 2);
}

TEST_F(DeathEffectTest, SoulPointsFlyToTheReceiversStoneAndAreCreditedOnlyWhenTheyLand) {
  namespace NT = NetworkTavoril;
  struct Case {
    const char* what;
    NT::BattleZoneType zone;
    bool enemy;
    int32_t uaid;
    bool toMyStone;
  };
  // For a co-op monster the receiver's ID picks the stone: the same death flies to the other stone
  // when the points belong to the partner.
  for (const Case& k : {Case{"own character", NT::BattleZoneType_PVP_Matching, false, kMe, true},
                        Case{"co-op monster, points to me", NT::BattleZoneType_Coop_Matching, true, kMe, true},
                        Case{"co-op monster, points to the partner", NT::BattleZoneType_Coop_Matching, true, kOther,
                             false}}) {
    SCOPED_TRACE(k.what);
    SetZone(k.zone);
    myStone->ClearCalls();
    otherStone->ClearCalls();
    BattleUserInfo& receiver = k.uaid == kMe ? Me() : Other();
    receiver.SoulPoint = 0;
    Kill(Fighter(k.enemy, false, k.uaid));
    EXPECT_EQ(receiver.SoulPoint, 0);  // still in flight
    // Stopping at the first value above 0 and then expecting all 30 shows that the points come in
    // one sum, although five particles fly.
    world.RunUntil([&] { return receiver.SoulPoint > 0; }, 3, kFrame);
    EXPECT_EQ(receiver.SoulPoint, kPoints);
    RecordingSoulStone* landed = k.toMyStone ? myStone : otherStone;
    RecordingSoulStone* missed = k.toMyStone ? otherStone : myStone;
    EXPECT_EQ(landed->ArgsOf("ShowPlatformCharacterEffect"), std::vector<std::string>{"Common_SoulEat_Force_Hit,false"});
    EXPECT_TRUE(missed->ArgsOf("ShowPlatformCharacterEffect").empty());
    // The clip's closing Death event does not fly the points a second time.
    world.Advance(2);
    EXPECT_EQ(receiver.SoulPoint, kPoints);
    EXPECT_EQ(landed->ArgsOf("ShowPlatformCharacterEffect").size(), 1u);
    ObjectPoolManager::Instance()->ObjectAllReturn();
  }
}

TEST_F(DeathEffectTest, SoulPointsWhoseFlightEndsBeforeItLandsAreCreditedOnceAndShowNoLanding) {
  SetZone(NetworkTavoril::BattleZoneType_PVP_Matching);
  for (const FlightEnd& k : EarlyFlightEnds(world)) {
    SCOPED_TRACE(k.what);
    Me().SoulPoint = 0;
    myStone->ClearCalls();
    Kill(Fighter(false, false));
    ASSERT_EQ(Shown("Common_SoulEat_Force").size(), 1u);
    ASSERT_EQ(Me().SoulPoint, 0);
    // No frame runs between the end of the flight and the check, so ending it has to credit the
    // points by itself. The 3 s after that would be enough for a landing, and a second credit
    // would show as 60.
    k.end(*Shown("Common_SoulEat_Force")[0]);
    EXPECT_EQ(Me().SoulPoint, kPoints);
    world.Advance(3);
    EXPECT_EQ(Me().SoulPoint, kPoints);
    EXPECT_TRUE(myStone->ArgsOf("ShowPlatformCharacterEffect").empty());
    ObjectPoolManager::Instance()->ObjectAllReturn();
  }

  // A flight that landed is not credited again when its effect goes back.
  Me().SoulPoint = 0;
  Kill(Fighter(false, false));
  world.RunUntil([&] { return Me().SoulPoint > 0; }, 3, kFrame);
  ObjectPoolManager::Instance()->ObjectAllReturn();
  EXPECT_EQ(Me().SoulPoint, kPoints);
}

TEST_F(DeathEffectTest, SoulPointsThatCannotFlyAreCreditedAtOnce) {
  struct Case {
    const char* what;
    std::function<void(BattleCharacter&)> arrange;
  };
  // Each case takes away one thing the flight needs: the death effect it starts with, the flight
  // effect, or the stone it flies to. The points must not be lost with it and are expected as soon
  // as Kill returns.
  const Case cases[] = {
      {"no death effect and no record", [](BattleCharacter& c) { c.DeathEffect_Name = "Nothing"; }},
      {"no flight effect", [this](BattleCharacter&) { bm->SoulPointEffectName = "Nothing"; }},
      {"no stone", [this](BattleCharacter&) { bm->MySoulStoneObject.reset(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Me().SoulPoint = 0;
    BattleCharacter* c = Fighter(false, false);
    k.arrange(*c);
    Kill(c);
    EXPECT_EQ(Me().SoulPoint, kPoints);
    // The cases share the manager, so what one took away is put back before the next.
    bm->SoulPointEffectName = "Common_SoulEat_Force";
    bm->MySoulStoneObject = myStone->GetHandle<SoulStoneObject>();
    ObjectPoolManager::Instance()->ObjectAllReturn();
  }
}

TEST_F(DeathEffectTest, WithoutItsNamedEffectADeathShowsTheModelsRecordEffect) {
  SetZone(NetworkTavoril::BattleZoneType_PVP_Matching);
  // No pool is called Nothing, so the effect has to come from the character's own records, looked
  // up by type. The two types name different effects, which shows whether the right side was
  // picked.
  auto withRecords = [&](bool enemy) {
    BattleCharacter* c = Fighter(enemy, false);
    c->DeathEffect_Name = c->DeathEffect_Enemy_Name = "Nothing";
    c->DicEffectName = {{CharacterEffect::CH_EFFECT_TYPE::Death, "Die_Record"},
                        {CharacterEffect::CH_EFFECT_TYPE::Death_Enemy, "Die_Enemy_Record"}};
    return c;
  };
  Kill(withRecords(false));
  EXPECT_EQ(Shown("Die_Record").size(), 1u);
  // An own character's points still fly when the effect comes from a record.
  EXPECT_EQ(Shown("Common_SoulEat_Force").size(), 1u);
  Kill(withRecords(true));
  EXPECT_EQ(Shown("Die_Enemy_Record").size(), 1u);
}

// The landing of an own character's death effect in a maze tells the server; a record effect's
// landing does not.
TEST_F(DeathEffectTest, AMazeLandingReportsTheSoulPointsToTheServer) {
  namespace NT = NetworkTavoril;
  NetworkManager* net = NetworkManager::Instance();
  net->InitOnce();
  SessionManager::Instance()->Init();
  loopback::GameServer server;
  std::vector<std::pair<int32_t, int32_t>> reported;
  // The screen's versus intro sends its load-complete first.
  server.ExpectConnect().Expect<NT::C2S_Battle_Zone_Load_Complete>().Expect<NT::C2S_Battle_Zone_GetSoulPoint>(
      [&](const NT::C2S_Battle_Zone_GetSoulPoint& m) { reported.emplace_back(m.UAID(), m.SoulPoint()); });
  server.Start();
  bool connected = false;
  net->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { connected = true; });
  // The connection runs over a loopback socket, so the wait is for the callback and not for a
  // fixed number of frames.
  ASSERT_TRUE(loopback::PumpUntil(world, [&] { return connected; }));
  // The server expects the load-complete message before the soul points, so the intro has to be
  // over before the first death.
  world.Advance(RecordingBattleUI::kVersusSeconds + 0.5);
  SetZone(NT::BattleZoneType_PVE);

  BattleCharacter* recordOnly = Fighter(false, false);
  recordOnly->DeathEffect_Name = "Nothing";
  recordOnly->DicEffectName = {{CharacterEffect::CH_EFFECT_TYPE::Death, "Die_Record"}};
  // 11 points tell this death from the usual 30. If its landing were reported, a pair with 11
  // would reach the server first and the final comparison would fail.
  recordOnly->SetDeadSoulPoint(11);
  Kill(recordOnly);
  world.RunUntil([&] { return Me().SoulPoint == 11; }, 3, kFrame);
  ASSERT_EQ(Me().SoulPoint, 11);

  Kill(Fighter(false, false));
  world.RunUntil([&] { return Me().SoulPoint == 11 + kPoints; }, 3, kFrame);
  EXPECT_EQ(Me().SoulPoint, 11 + kPoints);
  EXPECT_TRUE(loopback::PumpUntil(world, [&] { return server.Done(); }));
  EXPECT_EQ(server.Failures(), std::vector<std::string>{});
  // 30 and not 41: the message carries the points of the one death, not the receiver's new total.
  EXPECT_EQ(reported, (std::vector<std::pair<int32_t, int32_t>>{{kMe, kPoints}}));
  ResetNetworkManagers();
  world.Step();
}

// ---- what the attack clips show

class AttackEventTest : public FieldFixture {
 protected:
  void SetUp() override {
    FieldFixture::SetUp();
    AddPools({"Hit", "Shot"});
    attacker = engine::Templates::InstantiateAs<BattleCharacter>("Test/Events/Character");
    target = engine::Templates::InstantiateAs<BattleCharacter>("Test/Events/Character");
    // This puts the target's hit point at (0, 1, 5) and its bottom at (0, 0, 5), well away from
    // the attacker's own points.
    target->GetObject().SetPosition({0, 0, 5});
    attacker->Target = target->GetHandle<BattleCharacter>();
    // The receiver sits on the model beside the animator, not on the root that carries
    // BattleCharacter.
    events = attacker->GetObject().Find("Model")->GetComponent<AttackEvent>();
  }
  BattleCharacter* attacker = nullptr;
  BattleCharacter* target = nullptr;
  AttackEvent* events = nullptr;
};

TEST_F(AttackEventTest, AHitEffectGoesToTheTargetsPointAndTurnsLikeTheAttackingModelForPlacementsTwoAndThree) {
  Object* model = &events->GetObject();
  // A quarter turn makes the model's forward clearly different from that of an effect left
  // unturned, and the check below compares only these directions.
  const engine::Quat turned = engine::Quat::Euler(0, 90, 0);
  model->SetRotation(turned);
  struct Case {
    int32_t placement;
    Vec3 at;
    bool turns;
  };
  // Placements 0 and 2 use the hit point, 1 and 3 the bottom; 2 and 3 also take the model's
  // rotation. Placement 3 is thus at (0, 0, 5) and turned.
  for (auto [placement, at, turns] :
       {Case{0, {0, 1, 5}, false}, Case{1, {0, 0, 5}, false}, Case{2, {0, 1, 5}, true}, Case{3, {0, 0, 5}, true}}) {
    SCOPED_TRACE(placement);
    events->AttackDamage("Hit", placement);
    ASSERT_EQ(Shown("Hit").size(), 1u);
    Object* hit = Shown("Hit")[0];
    EXPECT_TRUE(NearlyAt(hit, at));
    EXPECT_EQ(engine::Approximately(hit->Rotation() * Vec3::Forward(), turned * Vec3::Forward()), turns);
    ObjectPoolManager::Instance()->ObjectAllReturn();
  }
  // With no target the effect goes straight back.
  attacker->Target.reset();
  events->SkillHit("Hit", 0);
  EXPECT_TRUE(Shown("Hit").empty());
}

TEST_F(AttackEventTest, ABulletLeavesTheAnchorAtItsTemplateSpeedAndNoAnchorMeansNoShot) {
  events->BulletEffect("Shot", 1);  // the model has one anchor only
  EXPECT_TRUE(Shown("Shot").empty());
  events->BulletEffect("Shot", 0);
  ASSERT_EQ(Shown("Shot").size(), 1u);
  Object* shot = Shown("Shot")[0];
  EXPECT_TRUE(NearlyAt(shot, {0, 0.5f, 0}));
  // At speed 7 the shot is about 3.5 units out after 0.5 s, still short of the target at 5. The
  // tolerance of 0.4 is a little under 0.06 s of flight.
  world.Advance(0.5);
  EXPECT_NEAR(shot->Position().z, 7 * 0.5, 0.4);
}

TEST_F(AttackEventTest, ABulletEventWhoseEffectIsNoBulletFiresNothingAndGivesTheEffectBack) {
  // The Hit template has no Bullet component, so there is nothing to launch.
  events->BulletEffect("Hit", 0);
  EXPECT_TRUE(Shown("Hit").empty());
  events->SpecialBullet("Hit", 0);
  EXPECT_TRUE(Shown("Hit").empty());
  // Hiding the effect is not enough, it must be free for use again: every instance is back when
  // AvailableCount equals the length of ObjList.
  EXPECT_EQ(ObjectPoolManager::Instance()->DicEffectPool.at("Hit")->AvailableCount,
            static_cast<int32_t>(ObjectPoolManager::Instance()->DicEffectPool.at("Hit")->ObjList.size()));
}

TEST_F(AttackEventTest, AWorldEffectStaysWhereItStartedWhileALocalOneMovesWithTheModel) {
  events->PlayWorldEffect("Hit", 0, 0);
  events->PlayLocalEffect("Hit", 0, 0);
  std::vector<Object*> shown = Shown("Hit");
  ASSERT_EQ(shown.size(), 2u);
  attacker->GetObject().SetPosition({3, 0, 0});
  std::vector<Vec3> at;
  for (Object* o : shown) at.push_back(o->Position());
  // Both effects start at (0, 0.5, 0), and only the local one follows the attacker to x = 3. The
  // test does not rely on which instance the pool lists first, so either order passes.
  EXPECT_TRUE((engine::Approximately(at[0], {0, 0.5f, 0}) && engine::Approximately(at[1], {3, 0.5f, 0})) ||
              (engine::Approximately(at[1], {0, 0.5f, 0}) && engine::Approximately(at[0], {3, 0.5f, 0})));
  // Without the anchor both show at the hit point.
  ObjectPoolManager::Instance()->ObjectAllReturn();
  // Index 4 has no anchor, so the effect falls back on the attacker's hit point, 1 unit above
  // where it now stands.
  events->PlayWorldEffect("Hit", 4, 0);
  ASSERT_EQ(Shown("Hit").size(), 1u);
  EXPECT_TRUE(NearlyAt(Shown("Hit")[0], {3, 1, 0}));
}

}  // namespace
}  // namespace tavoril
