// The look of a battle character apart from its moves and clips: effect maps from its model's
// records, preloading, shadow, summon effect, hit flash, dissolve and floating numbers.
#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "engine/core/world.h"

namespace tavoril {

namespace {
// The amount falls from 1 to 0 in about a third of a second.
constexpr float kFlashFade = 3;       // of the flash's amount per second
// The full dissolve takes about two seconds.
constexpr float kDissolveFade = 0.5f;  // of the dissolve's amount per second
constexpr const char* kDissolveShader = "Tavoril/ToonDissolve";
constexpr const char* kDissolveRamp = "ImageResource/Textures/Texture_Effect/T_Noise_Cloud";
constexpr const char* kDissolveNoise = "Effect_Resouce/Textures/Noise50";

using Active = CharacterEffectData::EFFECT_ACTIVE_TYPE;

// An empty path stands for no effect and yields null without asking the resource manager.
std::shared_ptr<engine::assets::Asset> TemplateAt(const std::string& path) {
  if (path.empty()) return nullptr;
  return ResourceManager::Instance().LoadAsset(path, AssetKind::Template, CacheCategory::None);
}

// The texture's name when the asset exists, else none.
std::string TextureAt(const std::string& path) {
  auto texture = ResourceManager::Instance().LoadAsset(path, AssetKind::Texture, CacheCategory::None);
  return texture ? texture->path : std::string();
}
}  // namespace

// Fills the name maps that ShowHitEffect and LoadSummonEffect search, so it has to run before they
// can find anything. In both maps the first record of a type wins.
void BattleCharacter::BuildEffectMaps() {
  for (const CharacterEffect& record : CharacterEffects)
    if (record.obj) DicEffectName.try_emplace(record.effectType, ObjectPoolManager::TemplateName(*record.obj));
  for (const CharacterAnimationEffect& clip : CharacterAnimationEffects) {
    for (const CharacterEffectData& data : clip.EffectList) {
      const Active type = data.effectActiveType;
      // One call both stores the name and tells whether the type is new. A repeated type is
      // skipped whole, so its muzzle or hit position stays the one from the record that gave the
      // name.
      if (type == Active::None || type == Active::Sound || !DicActiveName.try_emplace(type, data.parentObjName).second)
        continue;
      // Called only by the bullet cases, so other records cost no search. A path that finds
      // nothing leaves an empty handle.
      auto muzzle = [&] {
        engine::Object* point = GetObject().Find(data.dummyPath);
        return point ? point->GetHandle() : engine::Handle<engine::Object>();
      };
      switch (type) {
        case Active::Bullet_1: Bullet_1_Transform = muzzle(); break;
        case Active::Bullet_2: Bullet_2_Transform = muzzle(); break;
        case Active::SpecialBullet: SpecialBullet_Transform = muzzle(); break;
        case Active::SkillBullet: SkillBullet_Transform = muzzle(); break;
        case Active::AttackDamageHit_1: AttackDamageHitPos_1 = data.damageEffectPos; break;
        case Active::AttackDamageHit_2: AttackDamageHitPos_2 = data.damageEffectPos; break;
        case Active::SpecialDamageHit: SpecialDamageHitPos = data.damageEffectPos; break;
        case Active::SkillDamageHit: SkillDamageHitPos = data.damageEffectPos; break;
        case Active::SkillHit: SkillHitPos = data.damageEffectPos; break;
        default: break;
      }
    }
  }
  // A shadow set beforehand is kept; the search by name is only a fallback.
  if (!Shadow)
    if (engine::Object* shadow = GetObject().Find("Shadow")) Shadow = shadow->GetHandle();
}

// Makes pools from three sources: the effect records, the effects of the clips, and the summon and
// death paths. Records already hold their template, while the others are loaded by path and
// skipped when that gives nothing.
void BattleCharacter::PreLoad() {
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  for (const CharacterEffect& record : CharacterEffects)
    if (record.obj) pools->AddEffectPool(record.obj, true);
  auto preload = [&](const std::string& path) {
    if (auto prefab = TemplateAt(path)) pools->AddEffectPool(prefab, true);
  };
  for (const CharacterAnimationEffect& clip : CharacterAnimationEffects)
    for (const CharacterEffectData& data : clip.EffectList) preload(data.prefabPath);
  for (const std::string* path : {&SummonEffectPath, &DeathEffect_EffectPath, &DeathEffect_Enemy_EffectPath})
    preload(*path);
}

void BattleCharacter::SetShadow(bool on) {
  if (engine::Object* shadow = Shadow.get()) shadow->SetActive(on);
}

// Only a Summons record among the character's effects gives a name here; SummonEffectPath is used
// for preloading alone.
void BattleCharacter::LoadSummonEffect() {
  auto name = DicEffectName.find(CH_EFFECT_TYPE::Summons);
  if (name == DicEffectName.end()) return;
  if (ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(name->second, 0))
    effect->GetObject().SetPosition(GetObject().Position());
}

// The running flash is stopped first, since two routines would write different amounts into the
// same property block. A new hit thus starts again from full strength.
void BattleCharacter::FlashEffect() {
  StopRoutine(effectCo);
  effectCo = StartRoutine(FlashRoutine());
}

engine::Routine BattleCharacter::FlashRoutine() {
  float amount = 1;
  while (true) {
    // Looked up again on each pass, because the renderer may be gone after a wait. The fade then
    // runs on without drawing.
    auto* skinned = renderer.get();
    if (amount > 0) {
      mpb.SetFloat("_Flash", amount);
      if (skinned) skinned->SetPropertyBlock(mpb);
      // Scaled by frame time, so the length does not depend on the frame rate: at 0.05 seconds a
      // frame, the amount drops by 0.15.
      amount -= kFlashFade * engine::Time().deltaTime;
      co_await engine::NextFrame();
      continue;
    }
    // Sending the emptied block takes the flash value off the renderer, which would otherwise keep
    // the last amount written. Clear drops every property in the block, not just this one.
    mpb.Clear();
    if (skinned) skinned->SetPropertyBlock(mpb);
    co_await engine::NextFrame();
    co_return;
  }
}

void BattleCharacter::AppearanceEffect() {
  // Without the original shader the routine could not put the materials back at its end, so it is
  // not started.
  if (OriginShaderList.empty() || !OriginShader) return;
  StopRoutine(AppearanceCoroutine);
  AppearanceCoroutine = StartRoutine(DissolveRoutine());
}

engine::Routine BattleCharacter::DissolveRoutine() {
  auto dissolve = engine::render::Shader::Find(kDissolveShader);
  // Tested before any material is touched, so a missing shader leaves the look unchanged.
  if (!dissolve) {
    co_await engine::NextFrame();
    co_return;
  }
  // Either texture may be missing; its slot is then simply not set and the dissolve still runs.
  const std::string ramp = TextureAt(kDissolveRamp), noise = TextureAt(kDissolveNoise);
  for (auto& material : OriginShaderList) {
    if (!material) continue;
    material->SetShader(dissolve);
    material->SetFloat("_NoiseScale", 0.8f);
    material->SetFloat("_DissolveWidth", 0.06f);
    material->SetColor("_DissolveColor", {0.4f, 0.5f, 0.9f, 0.5f});
    if (!ramp.empty()) material->SetTexture("_Ramp", ramp);
    if (!noise.empty()) material->SetTexture("_NoiseTex", noise);
  }
  float amount = 1;
  while (amount > 0) {
    // The amount is written before it is lowered, so the first frame shows 1 and a value of 0 or
    // less is never written.
    for (auto& material : OriginShaderList)
      if (material) material->SetFloat("_DissolveAmount", amount);
    amount -= kDissolveFade * engine::Time().deltaTime;
    co_await engine::NextFrame();
  }
  // Only a run that gets this far restores the shader. One stopped by AppearanceEffect leaves that
  // to the run that replaces it.
  for (auto& material : OriginShaderList)
    if (material) material->SetShader(OriginShader);
  co_await engine::NextFrame();
}

void BattleCharacter::PrintFloatingText(const std::string& text, HUDTextStyle style, engine::Vec3 worldPoint) const {
  if (IBattleFieldHost* host = BattleFieldHost::Current()) host->PrintHUDText(text, style, worldPoint);
}

// Called for plain hits and for skill hits that are not too late, so it also sets off the flash
// for both.
void BattleCharacter::ShowDamageNumber(int32_t damage, bool critical) {
  // An enemy's numbers stand above its bar, the others' on their centre.
  const engine::Object* anchor = Enemy ? HUD_Transform.get() : Center.get();
  if (anchor) {
    const HUDTextStyle style = Enemy ? (critical ? HUDTextStyle::EnemyCriticalDamage : HUDTextStyle::EnemyDamage)
                                     : (critical ? HUDTextStyle::MyCriticalDamage : HUDTextStyle::MyDamage);
    // Only an enemy's number is raised, by one unit up from its anchor.
    PrintFloatingText(std::to_string(damage), style, anchor->Position() + (Enemy ? engine::Vec3::Up() : engine::Vec3{}));
  }
  // Outside the anchor test, so a model without that point still flashes.
  FlashEffect();
}

// Uses the centre on both sides, unlike damage, and sets off no flash.
void BattleCharacter::ShowHealNumber(int32_t amount) {
  const engine::Object* centre = Center.get();
  if (!centre) return;
  std::string text = "+";  // appended: GCC 12 misreads the literal's concatenation at -O2
  text += std::to_string(amount);
  PrintFloatingText(text, HUDTextStyle::Heal, centre->Position());
}

}  // namespace tavoril
