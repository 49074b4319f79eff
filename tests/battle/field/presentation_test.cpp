/*
 * Checks what a character shows in battle: the effects named by its animation records, the hit
 * flash, the floating numbers and the dissolve on appearing. The tests use an archer built in
 * code, whose records and child objects supply the names, muzzles and anchors. They call the
 * character's methods directly, advance the world, and read the outcome from the character, its
 * renderer or material, or the texts the fixture's host collected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "engine/scene/templates.h"
#include "field_fixture.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

using engine::Object;
using engine::Vec3;
using Active = CharacterEffectData::EFFECT_ACTIVE_TYPE;
using Pos = CharacterEffectData::DAMAGE_EFFECT_POS;

// Builds one effect record. The place and the dummy path have defaults because a record uses just
// some of them: a bullet names its muzzle, a damage hit its place.
CharacterEffectData Record(Active type, std::string name, Pos pos = Pos::FX_Hit, std::string dummy = {}) {
  CharacterEffectData d;
  d.effectActiveType = type;
  d.parentObjName = std::move(name);
  d.damageEffectPos = pos;
  d.dummyPath = std::move(dummy);
  return d;
}

// A model whose records name two muzzles and two hit kinds twice over, the first of each to win.
Object* BuildArcher(Object* parent) {
  auto* root = Object::Create("Archer", parent);
  auto* c = root->AddComponent<BattleCharacter>();
  c->Center = Object::Create("Center", root)->GetHandle();
  c->HUD_Transform = Object::Create("HUD_Pos", root)->GetHandle();
  // The bar's anchor is 2 units up and the centre stays at the origin, so a text's height shows
  // which of the two it was placed from.
  c->HUD_Transform->SetPosition({0, 2, 0});
  auto* model = Object::Create("Model", root);
  Object::Create("Bow", model);
  Object::Create("Hand", model);
  model->AddComponent<engine::render::SkinnedMeshRenderer>();
  Object::Create("Shadow", root);
  // Attack01 comes first, so its Arrow, Bow and FX_Bottom must win over the entries of the same
  // kinds in Attack02. The sound record stands at the front to show that it is passed over and
  // takes no name.
  c->CharacterAnimationEffects = {
      {"Attack01", CharacterAnimationEffect::ANIMATON_TYPE::ATTACK_1,
       {Record(Active::Sound, "ignored"), Record(Active::Bullet_1, "Arrow", Pos::FX_Hit, "Model/Bow"),
        Record(Active::AttackDamageHit_1, "ArrowHit", Pos::FX_Bottom)}},
      {"Attack02", CharacterAnimationEffect::ANIMATON_TYPE::ATTACK_2,
       {Record(Active::Bullet_1, "OtherArrow", Pos::FX_Hit, "Model/Hand"),
        Record(Active::AttackDamageHit_1, "OtherHit", Pos::FX_HIT_LOOKAT_ATTACKER_FOWARD)}}};
  return root;
}
REGISTER_TEMPLATE("Test/Show/Archer", BuildArcher);

class PresentationTest : public FieldFixture {
 protected:
  BattleCharacter* Archer() {
    auto* c = engine::Templates::InstantiateAs<BattleCharacter>("Test/Show/Archer");
    // The character gets one frame to start up before a test reads what it worked out from its
    // records.
    world.Step();
    return c;
  }
};

TEST_F(PresentationTest, TheFirstRecordOfEachKindNamesTheEffectAndSetsItsMuzzleOrHitPlace) {
  auto* c = Archer();
  EXPECT_EQ(c->DicActiveName.at(Active::Bullet_1), "Arrow");
  EXPECT_EQ(c->DicActiveName.at(Active::AttackDamageHit_1), "ArrowHit");
  EXPECT_FALSE(c->DicActiveName.contains(Active::Sound));
  // The record's path "Model/Bow" is taken from the character's root, and the muzzle is the object
  // found there.
  EXPECT_EQ(c->Bullet_1_Transform->Name(), "Bow");
  EXPECT_EQ(c->AttackDamageHitPos_1, Pos::FX_Bottom);
  ASSERT_TRUE(c->Shadow);
  c->SetShadow(false);
  EXPECT_FALSE(c->Shadow->ActiveSelf());
}

TEST_F(PresentationTest, AFlashLastsAThirdOfASecondAndASecondHitRestartsItFromFull) {
  auto* c = Archer();
  auto* skin = c->renderer.get();
  ASSERT_NE(skin, nullptr);
  c->FlashEffect();
  world.Advance(0.2);
  // The flash falls from 1 to 0 in a third of a second, so after 0.2 s about 1 - 0.2 * 3 = 0.4 is
  // left.
  const float midway = skin->EffectiveFloat("_Flash");
  EXPECT_GT(midway, 0.3f);
  EXPECT_LT(midway, 0.5f);
  c->FlashEffect();
  EXPECT_FLOAT_EQ(skin->EffectiveFloat("_Flash"), 1);
  // 0.3 s after the second hit the flash is still running. Without the restart it would have ended
  // about 0.13 s into this wait. The next 0.1 s passes the end, and the property block is taken
  // off the renderer.
  world.Advance(0.3);
  EXPECT_TRUE(skin->HasPropertyBlock());
  world.Advance(0.1);
  EXPECT_FALSE(skin->HasPropertyBlock());
}

TEST_F(PresentationTest, HitsAndHealsFloatTheirNumbersInTheirSideStyleUnlessTooLate) {
  auto* own = Archer();
  auto* foe = Archer();
  foe->Enemy = true;
  foe->GetObject().SetPosition({10, 0, 0});
  own->SetTakeDamage(25, foe, false, NetworkTavoril::CharacterDamageType_None, -1, false);
  foe->SetTakeDamage(7, own, true, NetworkTavoril::CharacterDamageType_None, -1, false);
  // A delay of 0.3 s drops the number, while 0.1 s in the next call still shows it.
  own->SetTakeSkillDamage(30, foe, 0, 0.3f, NetworkTavoril::CharacterDamageType_None, false, -1);  // too late
  foe->SetTakeSkillDamage(12, own, 0, 0.1f, NetworkTavoril::CharacterDamageType_None, true, -1);
  own->SetTakeHP(NetworkTavoril::CharacterHealType_Skill, 40, foe, 0, 0);
  own->SetTakeHP(NetworkTavoril::CharacterHealType_Skill, 40, foe, 0, 0.5f);  // too late

  // Six calls leave four texts, since the third and the last are dropped. texts[2] is therefore
  // the skill hit for 12. The assertion stops the test here because the lines below index into the
  // list.
  ASSERT_EQ(host.texts.size(), 4u);
  EXPECT_EQ(host.texts[0].text, "25");
  EXPECT_EQ(host.texts[0].style, HUDTextStyle::MyDamage);
  EXPECT_EQ(host.texts[0].at, (Vec3{0, 0, 0}));  // the centre
  EXPECT_EQ(host.texts[1].style, HUDTextStyle::EnemyCriticalDamage);
  EXPECT_EQ(host.texts[1].at, (Vec3{10, 3, 0}));  // a unit above the bar
  EXPECT_EQ(host.texts[2].style, HUDTextStyle::EnemyDamage);
  EXPECT_EQ(host.texts[3].text, "+40");
  EXPECT_EQ(host.texts[3].style, HUDTextStyle::Heal);
}

TEST_F(PresentationTest, TheDissolveTakesTheMaterialsForTwoSecondsAndGivesTheirShaderBack) {
  auto* c = Archer();
  auto toon = engine::render::Shader::Register("Tavoril/Toon");
  auto body = std::make_shared<engine::render::Material>(toon, "Body");
  // The material and the shader to restore are wired by hand, because the archer's template gives
  // its renderer none.
  c->OriginShaderList = {body};
  c->OriginShader = toon;

  c->AppearanceEffect();  // no dissolve shader in this scene: the model keeps its own
  world.Advance(0.1);
  EXPECT_EQ(body->GetShader(), toon);

  // Registered only now, so that the same call first runs without the shader and then with it.
  auto dissolve = engine::render::Shader::Register("Tavoril/ToonDissolve");
  c->AppearanceEffect();
  world.Advance(1);
  EXPECT_EQ(body->GetShader(), dissolve);
  // One of the two seconds has passed, so the amount is 1 / 2. The further 1.05 s goes just past
  // the end.
  EXPECT_NEAR(body->GetFloat("_DissolveAmount"), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(body->GetFloat("_DissolveWidth"), 0.06f);
  world.Advance(1.05);
  EXPECT_EQ(body->GetShader(), toon);
}

}  // namespace
}  // namespace tavoril
