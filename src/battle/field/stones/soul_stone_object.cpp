/*
 * Runs a soul stone on the battle field: it builds the platform and the character on it, shows the
 * charge as gems, and plays the stone's animations together with the character's reactions. Start
 * registers the stone with the field host and then either builds the usual character or hands over
 * to a routine for the tutorial's enemy. CurrentChargeCount changes first and the gems follow
 * later, when the clip's end event reaches OnFinishCharge or OnFinishSkill. The Play methods all
 * pass through PlayCharacter, which does nothing while no character script is bound, so callers
 * need not check for one.
 */
#include "battle/field/stones/soul_stone_object.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "app/sound/sound_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/battle_mode.h"
#include "battle/field/stones/platform_character.h"
#include "data/tbl.h"
#include "engine/core/world.h"
#include "net/network_manager.h"
#include "scene/scene_change_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {
constexpr std::string_view kSimulateBattleScene = "SimulateBattleScene";
constexpr const char* kSummonEffectName = "Summon_Monster_03";
constexpr const char* kCharacterPositionName = "CharacterPosition";
// The own stone's character faces the field from one end, the enemy's from the other.
constexpr float kMyCharacterYaw = 90, kEnemyCharacterYaw = -90;
constexpr float kTutorialEnemyLift = 0.1f;

// Without a user manager there is no progress to ask, so a tutorial then counts as still running.
bool MazeTutorialRunning() {
  return IsTutorial() &&
         !(UserInfoManager::IsInstancing() && UserInfoManager::Instance()->CheckTutorial(TutorialID::MazeEnd));
}

// A PvE map whose row has a boss ID above 0 names its own template: ID 12 gives "Maze_12". A
// missing row or an ID of 0 falls through to the ordinary enemy.
std::string EnemyCharacterName() {
  if (IsPveZone())
    if (auto maze = TBL::MAZEMAPDATA_TABLE::FindById(NetworkManager::Instance()->BattleMapID); maze && maze->MazeBossID > 0)
      return fmt::format(fmt::runtime(SoulStoneObject::kMazeBossCharacterName), maze->MazeBossID);
  return SoulStoneObject::kEnemyCharacterName;
}

// The name is looked up before GetPrefab is asked, so an unknown name gives null; both callers
// test for that.
engine::Object* InstantiateByName(const std::string& name) {
  if (!PrefabConstData::dic.contains(name)) return nullptr;
  return ResourceManager::Instance().InstantiatePrefab(PrefabConstData::GetPrefab(name));
}

// The scale is set back to one as well, so whatever scale the template carries does not reach the
// field.
void PlaceAt(engine::Object& object, engine::Vec3 position, engine::Quat rotation) {
  object.SetPosition(position);
  object.SetRotation(rotation);
  object.GetTransform().localScale = engine::Vec3::One();
}
}  // namespace

void SoulStoneObject::Awake() {
  BindAnimationEvent("OnFinishCharge", [this](const engine::anim::AnimationEvent&) { OnFinishCharge(); });
  BindAnimationEvent("OnFinishSkill", [this](const engine::anim::AnimationEvent&) { OnFinishSkill(); });
}

void SoulStoneObject::Start() {
  // In the simulation scene the stone switches itself off before it registers or builds anything,
  // so the host never hears of it from here.
  if (const engine::Scene* scene = GetObject().GetScene(); scene && scene->Name() == kSimulateBattleScene) {
    GetObject().SetActive(false);
    return;
  }
  CurrentChargeCount = 0;
  for (auto& gem : SoulGems)
    if (gem) gem->SetActive(false);

  const bool enemy = SoulStoneType == SoulStone::Enemy;
  // Registration comes before the tutorial branch, so the host knows the enemy stone even though
  // that branch returns early.
  if (IBattleFieldHost* host = BattleFieldHost::Current()) host->SetSoulStone(*this, enemy);
  if (enemy && MazeTutorialRunning()) {
    // This path leaves PlatformCharacter and its script handle empty, so later reactions and
    // ShowPlatformCharacterEffect do nothing on this stone.
    StartRoutine(TutorialEnemyLoad());
    return;
  }
  InitializePlatformCharacter(kPlatformName, enemy ? EnemyCharacterName() : kMyCharacterName, enemy);
  PlayCharacter(PlatformCharacterAnimation::Idle);
  ChangeAnimation(SoulStoneAnimation::Idle);
}

engine::Object* SoulStoneObject::CreatePlatform(const std::string& platformName) {
  const engine::Vec3 at = GetObject().Position();
  // The stone's own position is the fallback; it stays in force when the template is missing or
  // the platform has no child of the expected name.
  PlatformCharacterPosition = at;
  engine::Object* platform = InstantiateByName(platformName);
  if (!platform) return nullptr;
  PlaceAt(*platform, at, platform->Rotation());
  PlatformObject = platform->GetHandle();
  if (engine::Object* spot = platform->Find(kCharacterPositionName)) PlatformCharacterPosition = spot->Position();
  return platform;
}

void SoulStoneObject::InitializePlatformCharacter(const std::string& platformName, const std::string& characterName,
                                                  bool isEnemy) {
  if (platformName.empty() || characterName.empty()) return;
  // The platform has to come first, because it sets PlatformCharacterPosition, which the character
  // is placed at just below. Its result is not needed: without a platform the character stands at
  // the stone's position.
  CreatePlatform(platformName);
  engine::Object* character = InstantiateByName(characterName);
  if (!character) return;
  PlaceAt(*character, PlatformCharacterPosition,
          engine::Quat::AngleAxis(isEnemy ? kEnemyCharacterYaw : kMyCharacterYaw, engine::Vec3::Up()));
  PlatformCharacter = character->GetHandle();
  if (auto* script = character->GetComponentInChildren<tavoril::PlatformCharacter>(true)) {
    PlatformCharacterComponent = engine::HandleOf(script);
    hitTransform_ = script->HitTransform;
  }
}

engine::Routine SoulStoneObject::TutorialEnemyLoad() {
  // At least one frame passes before the scene manager is asked, and the enemy is created only
  // once no scene is loading any more.
  co_await engine::NextFrame();
  while (SceneChangeManager::IsInstancing() && SceneChangeManager::Instance()->IsLoading())
    co_await engine::NextFrame();
  IBattleFieldHost* host = BattleFieldHost::Current();
  BattleCharacter* enemy = host ? host->CreateSceneryCharacter(kTutorialEnemyCardID, 1, 1) : nullptr;
  engine::Object* platform = CreatePlatform(kPlatformName);
  // The platform is already built at this point, so it stands there even when no enemy could be
  // created.
  if (!enemy) co_return;
  engine::Object& object = enemy->GetObject();
  if (engine::Object* spot = platform ? platform->Find(kCharacterPositionName) : nullptr) {
    object.SetPosition(spot->Position() + engine::Vec3{0, kTutorialEnemyLift, 0});
    object.SetRotation(engine::Quat::AngleAxis(kEnemyCharacterYaw, engine::Vec3::Up()));
  }
  object.SetActive(true);
}

void SoulStoneObject::UpdateSoulStoneCharge(int32_t count) {
  if (count == CurrentChargeCount) return;
  const bool raised = count > CurrentChargeCount;
  // The count is stored before any animation starts, because OnFinishCharge reads it to light the
  // gems. If the count goes from 1 to 2 and then to 3 during one clip, the end event shows 3.
  CurrentChargeCount = count;
  if (!raised) {
    RefreshSoulCharge(count);
    return;
  }
  ChangeAnimation(SoulStoneAnimation::Charge);
  PlayCharacter(PlatformCharacterAnimation::Charge);
}

void SoulStoneObject::RefreshSoulCharge(int32_t count) {
  // With three gems a count of 4 leaves them as they are, while 2 lights gems 0 and 1 and darkens
  // gem 2. A count of 0 or less darkens them all.
  if (SoulGems.empty() || count > static_cast<int32_t>(SoulGems.size())) return;
  for (size_t i = 0; i < SoulGems.size(); ++i)
    if (SoulGems[i]) SoulGems[i]->SetActive(count >= static_cast<int32_t>(i) + 1);
}

void SoulStoneObject::ChangeAnimation(SoulStoneAnimation kind) {
  engine::anim::Animator* animator = SoulStoneAnimator.get();
  if (kind == SoulStoneAnimation::None || !animator) return;
  const std::string_view set = kind == SoulStoneAnimation::Idle     ? "IDLE"
                              : kind == SoulStoneAnimation::Charge ? "CHARGE"
                                                                   : "SKILL";
  // Triggers stay set until a transition consumes them, so the other two are cleared first;
  // otherwise an older request could still fire after this one.
  for (std::string_view trigger : {"IDLE", "CHARGE", "SKILL"})
    if (trigger != set) animator->ResetTrigger(trigger);
  animator->SetTrigger(set);
  // The flags go up only here, past the check for an animator, so a stone without one never
  // reports an animation that no event would end.
  if (kind == SoulStoneAnimation::Charge) PlayChargeAnimation = true;
  if (kind == SoulStoneAnimation::Skill) PlaySkillAnimation = true;
}

void SoulStoneObject::OnFinishCharge() {
  PlayChargeAnimation = false;
  RefreshSoulCharge(CurrentChargeCount);
  SoundManager::Instance()->PlaySound(kChargeSoundID);
}

void SoulStoneObject::OnFinishSkill() {
  PlaySkillAnimation = false;
  RefreshSoulCharge(CurrentChargeCount);
}

// Finds the first transition with a condition on the trigger whose target state exists, and
// returns that state's length.
float SoulStoneObject::ClipLengthOf(std::string_view trigger) const {
  const engine::anim::Animator* animator = SoulStoneAnimator.get();
  const auto* controller = animator ? animator->Controller().get() : nullptr;
  if (!controller) return 0;
  for (const auto& transition : controller->transitions)
    for (const auto& condition : transition.conditions)
      if (condition.parameter == trigger)
        if (const auto* state = controller->FindState(transition.to)) return state->length;
  return 0;
}

engine::Routine SoulStoneObject::PlaySoulStonSkill(int32_t resetCount) {
  // A second call during a running skill ends at once, so the charge is not reset twice and the
  // clip is not restarted.
  if (CurrentChargeCount <= 0 || PlaySkillAnimation) co_return;
  CurrentChargeCount = resetCount;
  ChangeAnimation(SoulStoneAnimation::Skill);
  PlayCharacter(PlatformCharacterAnimation::Skill);
  // A clip whose end event never comes must not hold the round's end for ever.
  const double deadline = engine::Time().time + ClipLengthOf("SKILL") + kSkillGraceSeconds;
  // The stone may be destroyed while the routine is suspended, so the wait goes through a handle
  // instead of this. A clip of 2 seconds is waited for at most 3 seconds, grace included.
  const engine::Handle<SoulStoneObject> self = GetHandle<SoulStoneObject>();
  co_await engine::Until([self, deadline] {
    const SoulStoneObject* stone = self.get();
    return !stone || !stone->PlaySkillAnimation || engine::Time().time >= deadline;
  });
  // The flag is still up only if the deadline passed without the end event. Finishing by hand
  // clears it, which lets the next skill start, and shows the reset charge.
  if (SoulStoneObject* stone = self.get(); stone && stone->PlaySkillAnimation) stone->OnFinishSkill();
}

void SoulStoneObject::PlayCharacter(PlatformCharacterAnimation kind) {
  if (auto* script = PlatformCharacterComponent.get()) script->ChangePlatformCharacterAnimation(kind);
}

void SoulStoneObject::PlayPlatformCharacterHit() { PlayCharacter(PlatformCharacterAnimation::Hit); }
void SoulStoneObject::PlayPlatformCharacterHitDown() { PlayCharacter(PlatformCharacterAnimation::HitDown); }
void SoulStoneObject::PlayPlatformCharacterSoulTake() { PlayCharacter(PlatformCharacterAnimation::SoulTake); }

void SoulStoneObject::PlayPlatformCharacterRoundResult(bool isWin, bool isBattleRound) {
  using A = PlatformCharacterAnimation;
  // The round kind picks the pair and the result picks within it: a won battle round plays
  // BattleWin, a lost ordinary one NormalLose.
  PlayCharacter(isBattleRound ? (isWin ? A::BattleWin : A::BattleLose) : (isWin ? A::NormalWin : A::NormalLose));
}

void SoulStoneObject::PlayPlatformCharacterBattleResult(bool isWin) {
  PlayCharacter(isWin ? PlatformCharacterAnimation::GameWin : PlatformCharacterAnimation::GameLose);
}

void SoulStoneObject::PlayPlatformCharacterSoulGive(int32_t fromUAID, int32_t value, SoulStoneObject* destStone,
                                                    const std::string& effectName) {
  tavoril::PlatformCharacter* script = PlatformCharacterComponent.get();
  if (value <= 0 || !script || !destStone || effectName.empty()) return;
  // The give's data must be in the script before the clip starts, since the clip's own event
  // launches the flight with it.
  script->SetSoulGiveInfo(fromUAID, value, destStone, effectName);
  script->ChangePlatformCharacterAnimation(PlatformCharacterAnimation::SoulGive);
}

void SoulStoneObject::ShowPlatformCharacterEffect(const std::string& effectName, bool atHitPoint) {
  if (effectName.empty() || !PlatformCharacter) return;
  ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(effectName, 0);
  if (!effect) return;
  const engine::Object* hit = atHitPoint ? hitTransform_.get() : nullptr;
  // Without a living hit point the effect appears where the character was placed, even if one was
  // asked for.
  effect->GetObject().SetPosition(hit ? hit->Position() : PlatformCharacterPosition);
}

void SoulStoneObject::SetInvisiblePlatformCharacter() {
  ShowPlatformCharacterEffect(kSummonEffectName, false);
  // The character is only deactivated, so its handle and script stay bound to the stone.
  if (engine::Object* character = PlatformCharacter.get()) character->SetActive(false);
}

}  // namespace tavoril
