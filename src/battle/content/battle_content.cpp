/*
 * Builds the battle's templates and map scenes in code: characters, bullets, effects, traps,
 * platforms and soul stones. Each builder creates an object tree, adds components and joins them
 * through handles, and the registrations at the end bind names to builders. Animator controllers
 * are made once, on first use, and shared as const by the instances, so nothing specific to one
 * instance may go into them. Much of the wiring is by text: triggers, states, clip events, child
 * names and effect paths must match between the pieces that use them.
 */
#include "battle/content/battle_content.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/assets/resource_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/character_animation_events.h"
#include "battle/field/character_effect.h"
#include "battle/field/effect_unit.h"
#include "battle/field/effects/bullet.h"
#include "battle/field/effects/line_glow.h"
#include "battle/field/effects/move_effect.h"
#include "battle/field/effects/skill_effects.h"
#include "battle/field/fight/battle_trap.h"
#include "battle/field/stand_in_model.h"
#include "battle/field/stones/platform_character.h"
#include "battle/field/stones/soul_stone_object.h"
#include "engine/anim/animator.h"
#include "engine/anim/audio_source.h"
#include "engine/anim/particle_system.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/scene/templates.h"
#include "ui/widget/particle_movement.h"

namespace tavoril::BattleContent {

namespace {

using engine::Object;
using engine::anim::AnimationEvent;
using engine::anim::AnimatorController;
using engine::anim::AnimatorParameterType;
using engine::anim::AnimatorState;

// The side's death effects; the model preloads them from these paths.
constexpr const char* kDeathEffectName = "Common_Die_Force_01";
constexpr const char* kDeathEffectPath = "Effect/Common/Common_Die_Force_01";
constexpr const char* kEnemyDeathEffectName = "Common_Die_Enemy_01";
constexpr const char* kEnemyDeathEffectPath = "Effect/Common/Common_Die_Enemy_01";
constexpr const char* kHitEffectPath = "Effect/Common/FX_Hit_01";
constexpr const char* kBulletEffectPath = "Effect/Common/FX_Bullet_01";
// Path from the character's root to the muzzle; it must follow the names "Model" and "Dummy0" used
// in BuildCharacter.
constexpr const char* kMuzzlePath = "Model/Dummy0";
// Ends with a slash because BuildTrap appends the state's effect name directly.
constexpr const char* kTrapStateEffectFolder = "Effect/Trap/";
// Character colliders: what a bullet's trigger touches and a shot's catch-up ray meets.
constexpr float kCharacterRadius = 0.5f, kBulletRadius = 0.2f;
// Number of gem anchors made for each stone.
constexpr int kSoulGems = 5;
// The stones stand past either end of the board (8 rows of 1.4 from z = -3.5).
constexpr float kMyStoneZ = -5.5f, kEnemyStoneZ = 9.7f;

// The stand-in's triggers and flags, with a clip for each state the character enters by trigger.
// A melee attack places the hit on its target; a ranged one fires the gun burst, and its bullet,
// fired by the shot, shows the hit.
AnimatorController MakeCharacterController(bool ranged) {
  AnimatorController c = StandInModel::MakeController();
  const std::string hit(kHitEffectName);
  // A looping state without a follow-up: it repeats until a transition leaves it.
  c.states.push_back(AnimatorState("FOLLOW", 1).Looping());
  // The damage or gun event and the sound share the moment kAttackHit. Only the melee event
  // carries the hit effect's name.
  c.states.push_back(AnimatorState("ATTACK_1", kAttackClip,
                                   {ranged ? AnimationEvent(kAttackHit, "AttackGunEffect")
                                           : AnimationEvent(kAttackHit, "AttackDamage", hit, 0),
                                    AnimationEvent(kAttackHit, "AttackSound")})
                         .Then("IDLE"));
  // Melee and ranged characters share this clip: the skill's hit is placed by the clip event for
  // both, and its sound starts with the clip.
  c.states.push_back(
      AnimatorState("SKILL", kSkillClip,
                    {AnimationEvent(0, "SkillSound"), AnimationEvent(kSkillHit, "SkillDamage", hit, 0)})
          .Then("IDLE"));
  c.states.push_back(AnimatorState("JUMP", 0.5f).Then("IDLE"));
  c.states.push_back(AnimatorState("WIN", 1).Looping());
  // The death clip stays on its last frame; its event shows the death and takes the model away.
  c.states.push_back(AnimatorState("DIE", kDeathClip, {AnimationEvent(kDeathEvent, "Death", "", 0)}));
  for (const char* state : {"DIE", "ATTACK_1", "SKILL", "JUMP", "WIN", "FOLLOW", "IDLE"}) {
    const std::string trigger = std::string(state) == "ATTACK_1" ? "ATTACK" : state;
    c.transitions.push_back({"", state, {{trigger}}});
  }
  return c;
}

// The first call builds both variants, whichever is asked for; after that every character of a
// kind shares one controller.
std::shared_ptr<const AnimatorController> CharacterController(bool ranged) {
  static const auto melee = std::make_shared<const AnimatorController>(MakeCharacterController(false));
  static const auto shooter = std::make_shared<const AnimatorController>(MakeCharacterController(true));
  return ranged ? shooter : melee;
}

// The position is local to the parent, so the anchor follows when the parent moves.
Object* Anchor(Object* parent, const char* name, engine::Vec3 at) {
  auto* anchor = Object::Create(name, parent);
  anchor->GetTransform().localPosition = at;
  return anchor;
}

// Declared ahead because BuildCharacter fits the gun's particle systems before the definition
// comes.
engine::anim::ParticleSystem* AddParticles(Object* root, float duration, int count);

// Relies on StandInModel::Build giving a root with a BattleCharacter and a child named "Model";
// both are used without a check. Anchors for effects go under the root, while the collider, sound
// source, event receivers and muzzle go on or under the model.
Object* BuildCharacter(Object* parent, bool ranged) {
  Object* root = StandInModel::Build(parent, CharacterController(ranged));
  auto* character = root->GetComponent<BattleCharacter>();
  character->DeathEffect_Name = kDeathEffectName;
  character->DeathEffect_EffectPath = kDeathEffectPath;
  character->DeathEffect_Enemy_Name = kEnemyDeathEffectName;
  character->DeathEffect_Enemy_EffectPath = kEnemyDeathEffectPath;
  character->Center = Anchor(root, "Center", {0, 0.8f, 0})->GetHandle();
  character->FX_Hit = Anchor(root, "FX_Hit", {0, 1, 0})->GetHandle();
  character->FX_Bottom = Anchor(root, "FX_Bottom", {0, 0, 0})->GetHandle();
  character->FX_Head = Anchor(root, "FX_Head", {0, 2, 0})->GetHandle();
  Object* model = root->Find("Model");
  // The layer is set on the object that also carries the collider, since a layer filter looks at
  // the collider's object.
  model->SetLayer(Bullet::kCharacterLayer);
  // Centred at the height of the Center anchor: with radius 0.5 around 0.8 the sphere spans
  // heights 0.3 to 1.3 in the model's space.
  auto* body = model->AddComponent<engine::physics::SphereCollider>();
  body->center = {0, 0.8f, 0};
  body->radius = kCharacterRadius;
  model->AddComponent<engine::anim::AudioSource>();
  auto* attack = model->AddComponent<AttackEvent>();
  model->AddComponent<SkillEvent>();
  // Made under the model and not the root, which is what makes kMuzzlePath resolve.
  Object* muzzle = Anchor(model, "Dummy0", {0, 1, 0.3f});
  character->EffectDummyTransform = {muzzle->GetHandle()};
  if (ranged) {
    // The gun sits on the muzzle and gets three child particle systems. Their bursts have a count
    // of 0 and there is no steady rate, so they give GunEffect something to play while emitting no
    // particles.
    auto* gun = muzzle->AddComponent<GunEffect>();
    for (auto [name, ps] : {std::pair{"Projectile", &gun->ProjectilePs},
                            {"MuzzleFlash", &gun->MuzzleFlashPs},
                            {"Sleeves", &gun->SleevesPs}}) {
      *ps = engine::HandleOf(AddParticles(Object::Create(name, muzzle), 0.3f, 0));
    }
    // Joins the model's AttackEvent to the gun, which only ranged characters have; for melee ones
    // the field keeps its default.
    attack->gunEffect = engine::HandleOf(gun);
    // Record of the shot: which bullet template to use, where it loads from and the muzzle it
    // leaves from. It belongs to ATTACK_1, the clip that fires it.
    CharacterEffectData bullet;
    bullet.effectActiveType = CharacterEffectData::EFFECT_ACTIVE_TYPE::Bullet_1;
    bullet.parentObjName = std::string(kBulletEffectName);
    bullet.prefabPath = kBulletEffectPath;
    bullet.dummyPath = kMuzzlePath;
    character->CharacterAnimationEffects.push_back(
        {"ATTACK_1", CharacterAnimationEffect::ANIMATON_TYPE::ATTACK_1, {bullet}});
  }
  // The clips' records name the hit effect, so the character's preload pools it.
  using Clip = CharacterAnimationEffect::ANIMATON_TYPE;
  using Active = CharacterEffectData::EFFECT_ACTIVE_TYPE;
  for (auto [name, type, active] : {std::tuple{"ATTACK_1", Clip::ATTACK_1, Active::AttackDamageHit_1},
                                    std::tuple{"SKILL", Clip::SKILL, Active::SkillDamageHit}}) {
    // A ranged attack's hit comes from its bullet, so it gets no hit record here. Both kinds end
    // with two records added: a bullet or a hit for ATTACK_1, and a hit for SKILL.
    if (ranged && type == Clip::ATTACK_1) continue;
    CharacterEffectData hit;
    hit.effectActiveType = active;
    hit.parentObjName = std::string(kHitEffectName);
    hit.prefabPath = kHitEffectPath;
    character->CharacterAnimationEffects.push_back({name, type, {hit}});
  }
  return root;
}

// One burst of `count` still particles at time 0 and nothing afterwards. Lifetime equals duration,
// so the last particle dies as the system's run ends. Callers that want a lasting effect switch
// looping on in the returned system.
engine::anim::ParticleSystem* AddParticles(Object* root, float duration, int count) {
  auto* ps = root->AddComponent<engine::anim::ParticleSystem>();
  ps->main.duration = duration;
  ps->main.loop = false;
  ps->main.startLifetime = duration;
  ps->main.startSpeed = 0;
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0, count}};
  return ps;
}

// One particle for one second, with an EffectUnit beside it on the root.
Object* BuildBurst(Object* parent) {
  auto* root = Object::Create("Effect", parent);
  root->AddComponent<EffectUnit>();
  AddParticles(root, 1, 1);
  return root;
}

// Long enough for the particles to cross the field at the attractor's speed before the unit
// goes back to its pool.
Object* BuildFlight(Object* parent) {
  auto* root = Object::Create("Effect", parent);
  root->AddComponent<EffectUnit>();
  AddParticles(root, 4, 5);
  root->AddComponent<Effects::ParticleMovement>();
  return root;
}

// The hit effect is the asset the content names, so that its pool is the one the bullet preloads.
Object* BuildBullet(Object* parent) {
  auto* root = Object::Create("Bullet", parent);
  auto* bullet = root->AddComponent<Bullet>();
  bullet->Speed = kBulletSpeed;
  bullet->Hit =
      ResourceManager::Instance().LoadAsset(kHitEffectPath, AssetKind::Template, CacheCategory::None);
  bullet->hitPos = Bullet::HitPos::Center;
  // A trigger reports overlaps without pushing the character away. With radii 0.2 and 0.5
  // unscaled, contact begins when the centres are 0.7 apart.
  auto* touch = root->AddComponent<engine::physics::SphereCollider>();
  touch->isTrigger = true;
  touch->radius = kBulletRadius;
  return root;
}

Object* BuildBuff(Object* parent) {
  auto* root = Object::Create("Effect", parent);
  // NonDuration goes with the looping below: a looping system never finishes, so its length cannot
  // tell when the buff ends.
  root->AddComponent<EffectUnit>()->NonDuration = true;
  auto* ps = AddParticles(root, 1, 1);
  ps->main.loop = true;
  return root;
}

// The beam's particles are wired here as well as by the pool's preload, so that an instance the
// pool adds when all are out also ends on time.
Object* BuildLaser(Object* parent) {
  auto* root = Object::Create("Laser", parent);
  auto* laser = root->AddComponent<SkillLaser>();
  laser->PS = engine::HandleOf(AddParticles(Object::Create("Beam", root), kLaserDuration, 1));
  return root;
}

// The clip loops so that each hand-out plays it from its start; its last event gives it back.
std::shared_ptr<const AnimatorController> TornadoController() {
  static const auto controller = [] {
    std::vector<AnimationEvent> events;
    // Checks fall at whole multiples of the interval and stay strictly below the clip's length, so
    // none shares its time with DestroyTornado. With an interval of 0.5 and a clip of 2, say, they
    // come at 0.5, 1 and 1.5; there is none at 0.
    for (float at = kTornadoCheck; at < kTornadoClip; at += kTornadoCheck) events.emplace_back(at, "TornadoActive");
    events.emplace_back(kTornadoClip, "DestroyTornado");
    return std::make_shared<const AnimatorController>(
        AnimatorController{{}, {AnimatorState("TORNADO", kTornadoClip, std::move(events)).Looping()}, {}});
  }();
  return controller;
}

Object* BuildTornado(Object* parent) {
  auto* root = Object::Create("Tornado", parent);
  // The Animator and SkillTornado share the root object, as the clip's events name calls meant for
  // that script.
  root->AddComponent<engine::anim::Animator>()->SetController(TornadoController());
  root->AddComponent<SkillTornado>();
  auto* ps = AddParticles(root, kTornadoClip, 1);
  // Repeats like the clip, whose length it shares, so a later hand-out isn't left without
  // particles.
  ps->main.loop = true;
  return root;
}

Object* BuildMove(Object* parent) {
  auto* root = Object::Create("Move", parent);
  // Carries MoveEffect instead of an EffectUnit, and its particles loop, so their one-second
  // length doesn't limit the move.
  root->AddComponent<MoveEffect>();
  auto* ps = AddParticles(root, 1, 1);
  ps->main.loop = true;
  return root;
}

// Each state's effect is preloaded from its path when the pool prepares the trap.
Object* BuildTrap(Object* parent) {
  auto* root = Object::Create("Trap", parent);
  auto* trap = root->AddComponent<Trap>();
  // Pointers to the trap's own name and path fields, in the order wait, enable, active, expired.
  // kTrapStateEffectNames is read by the same index, so reordering either side gives states each
  // other's effects.
  const std::array<std::pair<std::string*, std::string*>, 4> states = {
      {{&trap->WaitName, &trap->WaitPath},
       {&trap->EnableName, &trap->EnablePath},
       {&trap->ActiveName, &trap->ActivePath},
       {&trap->ExpiredName, &trap->ExpiredPath}}};
  for (size_t i = 0; i < states.size(); ++i) {
    *states[i].first = std::string(kTrapStateEffectNames[i]);
    *states[i].second = kTrapStateEffectFolder + *states[i].first;
  }
  return root;
}

// Only a bare object with an anchor half a unit above it to mark the character's place.
Object* BuildPlatform(Object* parent) {
  auto* root = Object::Create("Platform", parent);
  Anchor(root, "CharacterPosition", {0, 0.5f, 0});
  return root;
}

// Declares the names as trigger parameters, so that the transitions that test them have something
// to refer to.
std::vector<engine::anim::AnimatorParameter> Triggers(std::initializer_list<const char*> names) {
  std::vector<engine::anim::AnimatorParameter> out;
  for (const char* name : names) out.emplace_back(name, AnimatorParameterType::Trigger);
  return out;
}

// Every trigger the platform character's script sets; the give clip lets the flight go half-way.
std::shared_ptr<const AnimatorController> PlatformCharacterController() {
  static const auto controller = [] {
    AnimatorController c{
        Triggers({"IDLE", "CHARGE", "SKILL", "HIT", "DOWN", "NORMAL_WIN", "NORMAL_LOSE", "MATCH_WIN",
                  "MATCH_LOSE", "GAME_WIN", "GAME_LOSE", "CHARGE02", "CHARGE03"}),
        {AnimatorState("IDLE", 1).Looping()},
        {}};
    // Adds a state that falls back to IDLE when its clip ends, together with the transition that
    // its trigger fires. It writes into `c` by reference, so its calls must come before `c` is
    // moved out.
    auto clip = [&c](const char* trigger, const char* state, float length,
                     std::vector<AnimationEvent> events = {}) {
      c.states.push_back(AnimatorState(state, length, std::move(events)).Then("IDLE"));
      c.transitions.push_back({"", state, {{trigger}}});
    };
    clip("CHARGE", "CHARGE", 0.5f);
    clip("SKILL", "SKILL", 1);
    clip("HIT", "HIT", 0.5f);
    clip("DOWN", "DOWN", 1);
    clip("NORMAL_WIN", "NORMAL_WIN", 1);
    clip("NORMAL_LOSE", "NORMAL_LOSE", 1);
    clip("MATCH_WIN", "MATCH_WIN", 1);
    clip("MATCH_LOSE", "MATCH_LOSE", 1);
    clip("GAME_WIN", "GAME_WIN", 1);
    clip("GAME_LOSE", "GAME_LOSE", 1);
    // Here trigger and state names differ: CHARGE02 plays the giving clip and CHARGE03 the taking
    // one. The event at 0.3 of 0.6 seconds is the half-way point.
    clip("CHARGE02", "SOUL_GIVE", 0.6f, {AnimationEvent(0.3f, "OnSoulPointGive")});
    clip("CHARGE03", "SOUL_TAKE", 0.6f);
    // Added by hand because IDLE already exists as a looping state; the helper would add a second
    // one.
    c.transitions.push_back({"", "IDLE", {{"IDLE"}}});
    return std::make_shared<const AnimatorController>(std::move(c));
  }();
  return controller;
}

// The script gets handles to the animator and the hit anchor here, so it need not search for them.
Object* BuildPlatformCharacter(Object* parent) {
  auto* root = Object::Create("PlatformCharacter", parent);
  auto* animator = root->AddComponent<engine::anim::Animator>();
  animator->SetController(PlatformCharacterController());
  auto* script = root->AddComponent<PlatformCharacter>();
  script->PlatformCharacterAnimator = engine::HandleOf(animator);
  script->HitTransform = Anchor(root, "Hit", {0, 1.5f, 0})->GetHandle();
  return root;
}

// The stone's charge and skill clips call back at their ends.
std::shared_ptr<const AnimatorController> StoneController() {
  // The callbacks are set at the clips' full lengths, 0.5 and 1, so they fire as the clip ends and
  // the stone returns to IDLE. Changing a length means moving its event too.
  static const auto controller = std::make_shared<const AnimatorController>(AnimatorController{
      Triggers({"IDLE", "CHARGE", "SKILL"}),
      {AnimatorState("IDLE", 1).Looping(),
       AnimatorState("CHARGE", 0.5f, {AnimationEvent(0.5f, "OnFinishCharge")}).Then("IDLE"),
       AnimatorState("SKILL", 1, {AnimationEvent(1, "OnFinishSkill")}).Then("IDLE")},
      {{"", "CHARGE", {{"CHARGE"}}}, {"", "SKILL", {{"SKILL"}}}, {"", "IDLE", {{"IDLE"}}}}});
  return controller;
}

// Created without a parent, so `z` is a world position. Both sides share one controller and differ
// in name, place and SoulStoneType.
void BuildSoulStone(SoulStone side, float z) {
  auto* object = Object::Create(side == SoulStone::Mine ? "MySoulStone" : "EnemySoulStone");
  object->SetPosition({0, 0, z});
  auto* animator = object->AddComponent<engine::anim::Animator>();
  animator->SetController(StoneController());
  auto* stone = object->AddComponent<SoulStoneObject>();
  stone->SoulStoneType = side;
  stone->SoulStoneAnimator = engine::HandleOf(animator);
  // Gems stack upwards from the stone's origin in steps of 0.2: heights 0, 0.2, 0.4, 0.6 and 0.8.
  // The order in SoulGems is from the bottom up.
  for (int i = 0; i < kSoulGems; ++i)
    stone->SoulGems.push_back(
        Anchor(object, ("Gem" + std::to_string(i)).c_str(), {0, 0.2f * i, 0})->GetHandle());
}

// The board's cell lines, whose glow the battle shows while cards are placed.
void BuildLineGlow() {
  // Each build makes its own material, so a change to the glow's material in one scene doesn't
  // reach another.
  auto* lines = Object::Create("LineGlow");
  lines->AddComponent<engine::render::MeshRenderer>()->SetMaterial(
      std::make_shared<engine::render::Material>(nullptr, "BattleLine"));
  lines->AddComponent<LineGlow>();
}

// Builds the fixed objects of a map and needs nothing from the scene it is given. Eight rows of
// 1.4 from -3.5 end at 7.7, so the stones at -5.5 and 9.7 both stand 2 units beyond the board.
void BuildMapScene(engine::Scene&) {
  BuildSoulStone(SoulStone::Mine, kMyStoneZ);
  BuildSoulStone(SoulStone::Enemy, kEnemyStoneZ);
  BuildLineGlow();
}

// The lambdas fix the `ranged` argument, since a template builder receives only the parent.
REGISTER_TEMPLATE(std::string(kCharacter), [](Object* parent) { return BuildCharacter(parent, false); });
REGISTER_TEMPLATE(std::string(kRangedCharacter), [](Object* parent) { return BuildCharacter(parent, true); });
REGISTER_TEMPLATE(std::string(kBulletEffect), BuildBullet);
REGISTER_TEMPLATE(std::string(kBurstEffect), BuildBurst);
REGISTER_TEMPLATE(std::string(kFlightEffect), BuildFlight);
REGISTER_TEMPLATE(std::string(kBuffEffect), BuildBuff);
REGISTER_TEMPLATE(std::string(kLaserEffect), BuildLaser);
REGISTER_TEMPLATE(std::string(kTornadoEffect), BuildTornado);
REGISTER_TEMPLATE(std::string(kMoveEffect), BuildMove);
REGISTER_TEMPLATE(std::string(kTrap), BuildTrap);
REGISTER_TEMPLATE(std::string(kPlatform), BuildPlatform);
REGISTER_TEMPLATE(std::string(kPlatformCharacter), BuildPlatformCharacter);
// These scene names share one builder, so their contents are the same.
REGISTER_SCENE(std::string(kMapScenes[0]), BuildMapScene);
REGISTER_SCENE(std::string(kMapScenes[1]), BuildMapScene);
REGISTER_SCENE(std::string(kMapScenes[2]), BuildMapScene);

}  // namespace

}  // namespace tavoril::BattleContent
