// The fighting values of the battle character: stats, HP, SP and shield, damage, healing, coma,
// death, attack speed and the tests the AI asks.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>

#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/battle_mode.h"
#include "battle/field/effect_unit.h"
#include "battle/screen/hud.h"
#include "net/network_manager.h"

namespace tavoril {

namespace {

using Buff = TBL::E_BUFFTYPE;
using Range = TBL::E_TARGETRANGETYPE;

// Handed to the AI's revival process by FallIntoRevivalComa as the length of the coma.
constexpr float kRevivalComaTime = 2.5f;
// Hits and heals later than this show nothing.
constexpr float kShowLateLimit = 0.2f;
// Animator bool read on the attacker: true picks its first hit effect, false its second.
constexpr std::string_view kAttackFirst = "ATTACK_FIRST";
// Bounds for the bonus part alone, applied before the origin value is added: an origin of 1 gives
// speeds from 0.3 to 3.
constexpr float kMinAttackSpeedBonus = -0.7f, kMaxAttackSpeedBonus = 2;
// Cap on the finished sum, used outside the PvE zone only.
constexpr float kMaxAttackSpeed = 3;
// SP a hit gives for the whole of the maximum HP.
constexpr float kSPPerMaxHP = 50;

// A character without SP has a maximum of 0, so the bar gets 0 instead of a division by zero.
float Fill(int32_t sp, int32_t maxSp) { return maxSp > 0 ? static_cast<float>(sp) / maxSp : 0; }

// Down to a hundredth of a second.
float FloorToHundredths(float seconds) { return std::floor(seconds * 100) / 100; }

// Skills of these ranges reach their targets from anywhere.
bool IgnoresDistance(Range range) {
  // The last test goes by enum number, so a range inserted between the two bounds below would
  // count as ignoring distance too.
  const int value = static_cast<int>(range);
  return range == Range::AllFriendlyTeams || range == Range::Laser || range == Range::RandomTargetOne ||
         range == Range::Me || range == Range::HadImmuneTargetOne || range == Range::AllEnemyTeams ||
         (value >= static_cast<int>(Range::MaxAttackDamageTargetOne) &&
          value <= static_cast<int>(Range::MaxCurrentAttackSpeedTargetOne));
}

}  // namespace

// ---- Stats ----

float BattleCharacter::GetCharacterStatValue(CharacterStat stat) const {
  // The extend part is added first, so the changes below act on the sum of both parts.
  float v = m_arrOriginStat[Slot(stat)] + m_arrExtendStat[Slot(stat)];
  if (stat == CharacterStat::MaxHP) {
    // A factor of 0 or less means no decrease is in force. With 0.8, a sum of 1000 becomes 800.
    if (m_fApplyHPDecreaseValue > 0) v *= m_fApplyHPDecreaseValue;
  } else if (stat == CharacterStat::Amor || stat == CharacterStat::SkillAmor) {
    // Weaken takes a share of positive armour: 50 at 0.3 becomes 35. Negative armour is left out,
    // since the same sum would turn -50 into -35 and so strengthen the target.
    if (CheckApplyBuff(Buff::Weaken) && v > 0) {
      if (const ApplyBuffInfo* weaken = GetApplyBuffInfo(Buff::Weaken)) v -= v * weaken->m_fApplyValue;
    }
  }
  return v;
}

// ---- Hit points, SP and shield ----

void BattleCharacter::RefreshCharacterHP(int32_t hp, int32_t maxHp, int32_t shieldHp) {
  // The damage and heal paths end here, and it is this call that brings HP back into 0..maxHp
  // after they have changed it freely. A negative maximum changes nothing, which also keeps the
  // bounds of std::clamp in order.
  if (maxHp < 0) return;
  HP = std::clamp(hp, 0, maxHp);
  ShieldHP = std::max(shieldHp, 0);
  MaxHP = maxHp;
  if (HUD* hud = CharacterHUD.get()) {
    hud->SetHP(HP, MaxHP, ShieldHP);
    // Added in 64 bits and capped at the int32_t maximum, because two large values could overflow
    // a 32-bit sum.
    const int64_t ruled = int64_t{MaxHP} + hud->MaxShieldHP;
    hud->Setrule(static_cast<int32_t>(std::min<int64_t>(ruled, std::numeric_limits<int32_t>::max())));
  }
}

// A negative value in either argument drops the whole update, so SP and MaxSP change together or
// not at all.
void BattleCharacter::RefreshCharacterSP(int32_t sp, int32_t maxSp) {
  if (sp < 0 || maxSp < 0) return;
  MaxSP = maxSp;
  SP = std::min(sp, maxSp);
  if (HUD* hud = CharacterHUD.get()) hud->SetSP(Fill(SP, MaxSP));
}

// A positive value is refused when the character has no SP bar, while 0 still passes. The value is
// stored as given; ProcessSimulatedHit has its gain clamped by GetIncreaseAfterSP first.
void BattleCharacter::SetSP(int32_t sp) {
  if (!Live || State == CharacterState::COMA || (sp > 0 && MaxSP <= 0)) return;
  SP = sp;
  if (HUD* hud = CharacterHUD.get()) hud->SetSP(Fill(SP, MaxSP));
}

// Only works out the new SP and leaves storing it to the caller. With SP 90 of 100, an increase of
// 20 gives 100. While a skill plays, the current SP comes back, so hits give nothing.
int32_t BattleCharacter::GetIncreaseAfterSP(int32_t increase) const {
  if (!Live || MaxSP <= 0 || (m_pkBattleAIProcess && m_pkBattleAIProcess->IsSkillPlay())) return SP;
  return std::clamp(SP + increase, 0, MaxSP);
}

// A negative shield ends as 0, because RefreshCharacterHP raises it.
void BattleCharacter::SetShield(int32_t shieldHp) {
  if (!Live || State == CharacterState::COMA) return;
  ShieldHP = shieldHp;
  RefreshCharacterHP(HP, MaxHP, shieldHp);
}

// ---- Damage ----

int32_t BattleCharacter::ProcessDamage(int32_t damage, bool isSkill) const {
  // Skill hits and plain hits are weighed against different armour stats, both already reduced by
  // Weaken.
  const float armour = GetCharacterStatValue(isSkill ? CharacterStat::SkillAmor : CharacterStat::Amor);
  // An armour of -100 or less has no meaning: the damage stays as it is.
  if (armour + 100 <= 0) return damage;
  const float d = static_cast<float>(damage);
  // Equals d * 100 / (100 + armour): 200 damage against armour 100 gives 100, and against armour
  // -50 it gives 400.
  const float r = d - armour / (armour + 100) * d;
  // Rounds to the nearest whole number. Damage of 0 or less ends in the second branch and is
  // returned unchanged.
  return r > 0 ? static_cast<int32_t>(r + 0.5f) : damage;
}

// Expects damage already reduced by the victim's armour. In the PvE zone the returned part then
// meets the attacker's own armour in SetTakeDamage.
void BattleCharacter::Reflect(int32_t damage, BattleCharacter* attacker) {
  if (!attacker || !CheckApplyBuff(Buff::ReflectionDamage)) return;
  const float r = GetApplyBuffValue(Buff::ReflectionDamage, static_cast<float>(damage));
  // The returned hit names no attacker, so its own Reflect call stops at once; otherwise two
  // reflecting characters could hit each other without end. The -1 leaves the SP as it is.
  if (r > 0)
    attacker->SetTakeDamage(static_cast<int32_t>(r), nullptr, false, NetworkTavoril::CharacterDamageType_None,
                            -1, false);
}

// The shield takes the hit first and only the excess reaches HP. HP may drop below 0 on the way,
// until the refresh at the end clamps it.
void BattleCharacter::TakeOnShieldAndHP(int32_t damage) {
  if (ShieldHP <= 0) {
    HP -= damage;
  } else {
    ShieldHP -= damage;
    // A negative shield is the part it could not hold: shield 30 and damage 50 leave -20, so HP
    // loses 20.
    if (damage > 0 && ShieldHP < 0) HP += ShieldHP;
    if (ShieldHP <= 0) {
      ShieldHP = 0;
      if (IsPveZone()) TakeBuff(GetApplyBuffID(Buff::Shield), 0, false);
    }
  }
  // Must run before ProcessSimulatedHit, which tells a survivor from a kill by the HP clamped
  // here.
  RefreshCharacterHP(HP, MaxHP, ShieldHP);
}

// The buff is looked up on the attacker, while the base comes from the victim's side: the damage
// for a survivor, the remaining HP for a kill. The attacker is its own healer in the call.
void BattleCharacter::LifeSteal(BattleCharacter* attacker, TBL::E_BUFFTYPE type, float base) const {
  if (!attacker) return;
  const float b = attacker->GetApplyBuffValue(type, base);
  if (b > 0)
    attacker->SetTakeHP(NetworkTavoril::CharacterHealType_Buff, static_cast<int32_t>(b + 0.5f), attacker, 0,
                        0);
}

// Settles what follows a hit once HP has been lowered. A survivor gains SP; a kill leads to the
// revival coma or to a death report. hpBefore must be the HP from before the hit.
void BattleCharacter::ProcessSimulatedHit(int32_t damage, int32_t hpBefore, BattleCharacter* attacker,
                                          bool isSkill) {
  const Buff bloodsucking = isSkill ? Buff::SkillBloodsucking : Buff::Bloodsucking;
  if (HP > 0) {
    LifeSteal(attacker, bloodsucking, static_cast<float>(damage));
    ProcessBerserker();
    if (MaxSP > 0) {
      // SP grows with the share of maximum HP lost: 200 of 1000 gives 10 SP. MaxHP cannot be 0
      // here, as HP is above 0 and never exceeds it after the refresh.
      const float gain = static_cast<float>(damage) / static_cast<float>(MaxHP) * kSPPerMaxHP + 0.5f;
      SetSP(GetIncreaseAfterSP(static_cast<int32_t>(gain)));
    }
    return;
  }
  // A kill steals from what the victim had left, not from the damage.
  LifeSteal(attacker, bloodsucking, static_cast<float>(hpBefore));
  // Comes before the kill reward and the death report, so a victim that will revive triggers
  // neither.
  if (CheckApplyBuff(Buff::Revival)) {
    FallIntoRevivalComa();
    return;
  }
  // The attacker's own state is tested because it may have fallen already, for instance to damage
  // reflected by this same hit.
  if (isSkill && attacker && attacker->Live && attacker->State != CharacterState::COMA &&
      attacker->CheckApplyBuff(Buff::SetFullSPWhenKillBySkill)) {
    attacker->SetSP(static_cast<int32_t>(attacker->GetCharacterStatValue(CharacterStat::MaxSP)));
  }
  // The state is not changed here: the death goes to the host, and SetDie does the character's
  // part. With no host nothing is reported.
  if (IBattleFieldHost* host = BattleFieldHost::Current()) {
    host->CharacterDie(CharacterID, CurrentGridIndex, false, host->GetCurrentRoundSoulPointPerPawn(),
                       NetworkManager::Instance()->AccountUID);
  }
}

void BattleCharacter::SetTakeDamage(int32_t damage, BattleCharacter* attacker, bool critical,
                                    NetworkTavoril::CharacterDamageType damageType, int32_t sp,
                                    bool isBuffDamage) {
  // Damage from a buff passes AttackInvalidity, but Invincible stops it like any other hit.
  if (!Live || State == CharacterState::COMA || CheckApplyBuff(Buff::Invincible) ||
      (!isBuffDamage && CheckApplyBuff(Buff::AttackInvalidity)))
    return;
  // A negative value means the caller brings no SP, as Reflect does.
  if (sp >= 0) SetSP(sp);
  // Kept before the hit lands, since life steal from a kill needs the HP the victim still had.
  const int32_t hpBefore = HP;
  // Armour first, then reflection, so the attacker gets back a share of the reduced damage.
  // Outside the PvE zone the damage is taken as given.
  if (IsPveZone()) {
    damage = ProcessDamage(damage, false);
    Reflect(damage, attacker);
  }
  TakeOnShieldAndHP(damage);
  if (IsSimulated()) ProcessSimulatedHit(damage, hpBefore, attacker, false);
  ShowDamageNumber(damage, critical);  // for every hit, however late
  ShowDamageHitEffect(damageType, attacker);
}

void BattleCharacter::ShowDamageHitEffect(NetworkTavoril::CharacterDamageType damageType,
                                          const BattleCharacter* attacker) {
  // A hit without an attacker borrows the effects of this character's current target; with
  // neither, no effect is shown.
  const BattleCharacter* source = attacker ? attacker : Target.get();
  // A bullet shows its own hit.
  if (!source || damageType == NetworkTavoril::CharacterDamageType_ProjectTile) return;
  if (damageType == NetworkTavoril::CharacterDamageType_SpecialAttack) {
    ShowHitEffect(source, EFFECT_ACTIVE_TYPE::SpecialDamageHit, std::nullopt, source->SpecialDamageHitPos);
  } else if (!source->HasAttackSelectParameter() || source->AnimGetBool(kAttackFirst)) {
    // A model that does not alternate its attacks shows its first hit, as it fires its first shot.
    ShowHitEffect(source, EFFECT_ACTIVE_TYPE::AttackDamageHit_1, CH_EFFECT_TYPE::DamageHit,
                  source->AttackDamageHitPos_1);
  } else {
    // Reached only when the attacker alternates its attacks and its animator's flag for the first
    // one is off.
    ShowHitEffect(source, EFFECT_ACTIVE_TYPE::AttackDamageHit_2, CH_EFFECT_TYPE::DamageHit,
                  source->AttackDamageHitPos_2);
  }
}

// The effect's name and position kind belong to the source, but it is placed on this character,
// the one hit. The source's maps are those BuildEffectMaps fills.
void BattleCharacter::ShowHitEffect(const BattleCharacter* source, EFFECT_ACTIVE_TYPE type,
                                    std::optional<CH_EFFECT_TYPE> fallback, DAMAGE_EFFECT_POS position) {
  const std::string* name = nullptr;
  // The name tied to the exact moment wins; the general effect type is tried only when there is no
  // such entry and the caller allows it.
  if (auto active = source->DicActiveName.find(type); active != source->DicActiveName.end()) {
    name = &active->second;
  } else if (fallback) {
    if (auto named = source->DicEffectName.find(*fallback); named != source->DicEffectName.end())
      name = &named->second;
  }
  if (!name) return;
  ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(*name, 0);
  if (!effect) return;
  const bool bottom = position == DAMAGE_EFFECT_POS::FX_Bottom ||
                      position == DAMAGE_EFFECT_POS::FX_Bottom_LOOKAT_ATTACKER_FOWARD;
  // Falls back step by step, from the wanted effect point to the centre and then to the
  // character's own position, so a model lacking these points still shows the effect.
  const engine::Object* anchor = bottom ? FX_Bottom.get() : FX_Hit.get();
  if (!anchor) anchor = Center.get();
  engine::Object& object = effect->GetObject();
  object.SetPosition(anchor ? anchor->Position() : GetObject().Position());
  if (position == DAMAGE_EFFECT_POS::FX_HIT_LOOKAT_ATTACKER_FOWARD ||
      position == DAMAGE_EFFECT_POS::FX_Bottom_LOOKAT_ATTACKER_FOWARD)
    object.SetRotation(source->GetObject().Rotation());
}

// Skill damage uses its own armour stat and may turn the victim's AI, and both happen only when
// IsSimulated holds. Lateness affects the display alone.
void BattleCharacter::SetTakeSkillDamage(int32_t damage, BattleCharacter* attacker, int32_t /*skillId*/,
                                         float late, NetworkTavoril::CharacterDamageType /*damageType*/,
                                         bool isCellSkill, int32_t sp) {
  if (!Live) return;
  if (sp >= 0) SetSP(sp);
  const int32_t hpBefore = HP;
  if (IsSimulated()) {
    damage = ProcessDamage(damage, true);
    if (attacker) {
      Reflect(damage, attacker);
      ICharacterAI* ai = m_pkBattleAIProcess.get();
      // A taunting attacker draws the victim's AI onto itself.
      if (ai && attacker->CheckApplyBuff(Buff::Aggro) && ai->Target() != attacker && !ai->IsSkillPlay()) {
        // The character is set waiting on its own cell right after the target changes. A skill
        // under way is not interrupted, and an AI already on this attacker is left alone.
        ai->SetTarget(attacker);
        SetWait(CurrentGridIndex);
      }
    }
  }
  TakeOnShieldAndHP(damage);
  if (IsSimulated()) ProcessSimulatedHit(damage, hpBefore, attacker, true);
  // HP, SP and a possible death are settled by now, so leaving early drops only the number, the
  // flash and the hit effect.
  if (late > kShowLateLimit) return;
  ShowDamageNumber(damage, false);
  // A cell skill shows its effect on the cell instead.
  if (isCellSkill) return;
  if (const BattleCharacter* source = attacker ? attacker : Target.get())
    ShowHitEffect(source, EFFECT_ACTIVE_TYPE::SkillDamageHit, std::nullopt, source->SkillDamageHitPos);
}

// ---- Healing ----

void BattleCharacter::SetTakeHP(NetworkTavoril::CharacterHealType healType, int32_t amount,
                                BattleCharacter* healer, int32_t /*actionId*/, float late) {
  // In a coma only the revival heal gets through, so ordinary healing cannot lift the HP of a
  // fallen character.
  if (!Live || (State == CharacterState::COMA && healType != NetworkTavoril::CharacterHealType_Revival))
    return;
  // The HP stops at the maximum but the number shown is the full amount: 900 of 1000 healed by 200
  // ends at 1000 and shows +200.
  HP = std::min(HP + amount, MaxHP);
  RefreshCharacterHP(HP, MaxHP, ShieldHP);
  if (late > kShowLateLimit) return;
  ShowHealNumber(amount);
  if (healType != NetworkTavoril::CharacterHealType_Skill) return;
  if (const BattleCharacter* source = healer ? healer : Target.get())
    ShowHitEffect(source, EFFECT_ACTIVE_TYPE::SkillHit, std::nullopt, source->SkillHitPos);
}

// Returns only the extra, without originValue itself. Both buffs add up.
int32_t BattleCharacter::GetAddSkillEffectValue(int32_t originValue) const {
  int32_t bonus = 0;
  if (CheckApplyBuff(Buff::SkillDamageUp))
    bonus = static_cast<int32_t>(GetApplyBuffValue(Buff::SkillDamageUp, static_cast<float>(originValue)));
  // Adds the HP missing right now: 400 left of 1000 gives 600 more.
  if (CheckApplyBuff(Buff::SkillDamageUpByMinusHP)) bonus += MaxHP - HP;
  return bonus;
}

// ---- Coma, death and result ----

void BattleCharacter::FallIntoRevivalComa() {
  // Value and id are read before the buff is deleted, because both lookups go by its type.
  const auto revivalHp = static_cast<int32_t>(GetApplyBuffValue(Buff::Revival, static_cast<float>(MaxHP)));
  const int32_t buffId = GetApplyBuffID(Buff::Revival);
  DeleteApplyBuff(Buff::Revival);
  SetComa(kRevivalComaTime, revivalHp, buffId);
}

// When the client runs the fight, the AI gets the time, HP and buff id for the revival; otherwise
// these three are not used.
void BattleCharacter::SetComa(float revivalTime, int32_t revivalHp, int32_t buffId) {
  if (!Live) return;
  if (IsClientRunFight()) {
    if (ICharacterAI* ai = m_pkBattleAIProcess.get()) {
      // A revival already running is kept, so a second call neither restarts its time nor replaces
      // its HP.
      if (ai->IsRevivalRunning()) return;
      ai->SetEnableRevivalProcess(true, CharacterID, revivalTime, revivalHp, buffId);
    }
  } else {
    // A replayed revival heals the character back later.
    HP = 0;
    RefreshCharacterHP(0, MaxHP, ShieldHP);
  }
  ChangeCharacterState(CharacterState::COMA);
}

void BattleCharacter::SetDie(bool /*isSuicideBombing*/, int32_t soulPoint, int32_t uaid) {
  if (!Live) return;
  // Stored before the change to DIE, so code run by that change already finds both values.
  m_iDeadSoulPoint = soulPoint;
  m_SoulPointGetUAID = uaid;
  if (IsPveZone()) {
    if (IBattleFieldHost* host = BattleFieldHost::Current()) host->AddTeamDeathCount(Enemy);
  }
  ReleaseAllApplyBuff();
  ChangeCharacterState(CharacterState::DIE);
}

void BattleCharacter::CharacterBattleResultPose(int32_t /*cell*/, NetworkTavoril::BattleResultPoseType pose) {
  if (!Live) return;
  switch (pose) {
    case NetworkTavoril::BattleResultPoseType_Win:
      ChangeCharacterState(CharacterState::WIN);
      break;
    case NetworkTavoril::BattleResultPoseType_Draw:
      ChangeCharacterState(CharacterState::IDLE);
      break;
    // Takes the same pose as a death, but without SetDie: no soul point is stored and no team
    // death counted.
    case NetworkTavoril::BattleResultPoseType_Lose:
      ReleaseAllApplyBuff();
      ChangeCharacterState(CharacterState::DIE);
      break;
    default:
      break;
  }
}

// ---- Attack speed and tests ----

void BattleCharacter::UpdateAttackSpeed() {
  const bool pve = IsPveZone();
  ICharacterAI* ai = m_pkBattleAIProcess.get();
  // Until the AI has its table data there are no attack times to rescale.
  if (pve && (!ai || ai->Timing().DefaultAttackTotalTime == 0 || ai->Timing().DefaultAttackActiveTime == 0))
    return;
  // Only the bonus is clamped: origin 1 with a bonus of 5 gives 3, and with -0.9 gives 0.3.
  float a = std::clamp(m_arrExtendStat[Slot(CharacterStat::AttackSpeed)], kMinAttackSpeedBonus,
                       kMaxAttackSpeedBonus) +
            m_arrOriginStat[Slot(CharacterStat::AttackSpeed)];
  if (pve) {
    // A speed of 0 or less has no times to give: the old ones stay.
    if (a > 0) {
      // The times come from the defaults, not from the current ones, so repeated calls do not pile
      // up. A default total of 1 at speed 1.5 becomes 0.66, and a timer at 0.5 of 1 moves to 0.33.
      AttackTiming& t = ai->Timing();
      const float oldTotal = t.AttackTotalTime;
      t.AttackActiveTime = FloorToHundredths(t.DefaultAttackActiveTime / a);
      t.AttackTotalTime = FloorToHundredths(t.DefaultAttackTotalTime / a);
      // The attack under way keeps its progress.
      if (oldTotal != 0) t.AttackTimer *= t.AttackTotalTime / oldTotal;
    }
  } else {
    a = std::min(a, kMaxAttackSpeed);
  }
  if (auto* animator = CharacterAnimator.get()) animator->SetFloat("AttackSpeed", a);
}

bool BattleCharacter::IsEnableApplyBattleAction() const {
  return Live && !CheckApplyBuff(Buff::Hide) && State != CharacterState::COMA && !IsCurrentDash();
}

// Other buffs, such as Aggro or Hide, do not count as an abnormality.
bool BattleCharacter::IsStateAbnormality() const {
  return std::ranges::any_of(std::initializer_list<Buff>{Buff::Stun, Buff::Burn, Buff::Silence, Buff::Weaken,
                                                         Buff::Restriction, Buff::Blindness},
                             [this](Buff type) { return CheckApplyBuff(type); });
}

bool BattleCharacter::IsSkillEffectOnState() const {
  return Live && State != CharacterState::WIN && !CheckApplyBuff(Buff::Stun);
}

bool BattleCharacter::IsEnablePlaySkill(const BattleCharacter* target) const {
  const auto maxSp = static_cast<int32_t>(GetCharacterStatValue(CharacterStat::MaxSP));
  const ICharacterAI* ai = m_pkBattleAIProcess.get();
  // The test for a maximum of 0 is needed because 0 SP would otherwise count as a full bar.
  if (maxSp <= 0 || SP < maxSp || !target || !ai || ai->IsSkillPlay()) return false;
  if (IgnoresDistance(ai->SkillTargetRangeType())) return true;
  const IBattleFieldHost* host = BattleFieldHost::Current();
  // For the remaining ranges the host decides whether the target can be reached; without a host
  // the answer is no.
  return host && host->CheckAttackEnable(*this, *target) == AttackCheckType::AttackEnable;
}

// ---- Links to the local AI ----

void BattleCharacter::SetActivePVEAIProcess(bool active, int32_t cardId, int32_t grade, int32_t level,
                                            float /*attackDamageFactor*/) {
  ICharacterAI* ai = m_pkBattleAIProcess.get();
  if (!ai) return;
  // The character goes to IDLE both when the AI is switched on and when it is switched off. The AI
  // gets the character only while active, and its last argument is fixed at 1.
  ChangeCharacterState(CharacterState::IDLE);
  ai->SetActiveProcess(active, active ? this : nullptr, cardId, grade, level, 1.0f);
}

void BattleCharacter::SetJumpMove(int32_t cell, float duration) {
  ICharacterAI* ai = m_pkBattleAIProcess.get();
  if (!ai) return;
  // The old jump is cleared first, so a cell of -1 or a duration of 0 simply cancels it.
  ai->ClearJump();
  if (cell != -1 && duration > 0) ai->JumpMove(cell, duration);
}

std::vector<int32_t> BattleCharacter::GetSkillApplyCellIndexList() const {
  return m_pkBattleAIProcess ? m_pkBattleAIProcess->SkillApplyCellIndexList() : std::vector<int32_t>{};
}

}  // namespace tavoril
