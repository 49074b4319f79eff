// Buffs on the battle character: taking and removing them, their effect objects, the rule state
// of a simulated fight (stacking, stat changes, expiry, repeated actions), the queries, the count
// actions, the support cards and the battle actions.
#include <algorithm>
#include <optional>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/battle_mastery.h"
#include "battle/field/battle_mode.h"
#include "battle/field/effect_unit.h"
#include "battle/screen/hud.h"
#include "battle/screen/hud_text.h"
#include "engine/core/log.h"
#include "net/network_manager.h"

namespace tavoril {

namespace {

using Buff = TBL::E_BUFFTYPE;
using Rule = TBL::E_REITERATIONTYPE;
using Action = TBL::E_ACTIONTYPE;

// A repeated action owed more often than this in one step is cut short: only a broken interval
// gets there, and the fight must go on.
constexpr int32_t kMaxDotRepeatsPerStep = 1000;

bool IsAbnormalType(Buff type) {
  return type == Buff::Stun || type == Buff::Burn || type == Buff::Silence || type == Buff::Weaken ||
         type == Buff::Restriction || type == Buff::Blindness;
}

// The plain stat that a buff type changes, if it is one of those.
std::optional<CharacterStat> StatOf(Buff type) {
  switch (type) {
    case Buff::AttackDamageUp:
      return CharacterStat::AttackDamage;
    case Buff::HpUp:
      return CharacterStat::MaxHP;
    case Buff::SpUp:
      return CharacterStat::IncreaseSP;
    case Buff::CriticalStrikeChanceUp:
      return CharacterStat::CriticalStrikeChance;
    case Buff::CriticalDamageUp:
      return CharacterStat::CriticalDamage;
    case Buff::AmorUp:
      return CharacterStat::Amor;
    case Buff::SkillAmorUp:
      return CharacterStat::SkillAmor;
    case Buff::RoundStartSetSP:
      return CharacterStat::StartSP;
    default:
      return std::nullopt;
  }
}

void AppendAll(std::vector<int32_t>& to, TBL::Ints from) { to.insert(to.end(), from.begin(), from.end()); }

// Takes the buffs of a row list that exist, with their own values.
void TakeListedBuffs(BattleCharacter& c, TBL::Ints ids) {
  for (int32_t id : ids) {
    if (auto row = TBL::BUFFDATA_TABLE::FindById(id)) c.TakeBuff(row->ID, row->ApplyValue, true);
  }
}

}  // namespace

// ---- Taking and removing ----

void BattleCharacter::TakeBuff(int32_t buffId, float value, bool take) {
  if (!Live) return;
  auto row = TBL::BUFFDATA_TABLE::FindById(buffId);
  if (take) {
    if (State == CharacterState::COMA && row && row->BuffType != Buff::EmptyEffect) return;
    if (IsStateAbnormalityBuff(buffId) && (CheckApplyBuff(Buff::Immune) || CheckApplyBuff(Buff::Invincible)))
      return;
  }
  if (!row) return;

  if (row->BuffType == Buff::AttackDamageUp && take) {
    ShowAttackBuffNumber(value);
  } else if (row->BuffType == Buff::Stun || row->BuffType == Buff::Silence) {
    ICharacterAI* ai = m_pkBattleAIProcess.get();
    if (take && IsPveZone() && ai && ai->IsSkillPlay()) {
      // A dash cannot be cut: the stun or silence is lost.
      if (IsCurrentDash()) return;
      ai->StopSkill();
    }
    if (row->BuffType == Buff::Stun) onStun = take;
    if (take) ChangeCharacterState(CharacterState::IDLE);
  }

  if (take) {
    ShowBuffEffect(*row);
    if (IsSimulated() || IsTutorial()) AddApplyBuff(buffId);
  } else {
    ReturnBuffEffect(buffId);
    // Outside a maze the entry, and its stat, stay.
    if (IsPveZone()) DeleteApplyBuff(buffId);
  }
}

void BattleCharacter::ShowBuffEffect(const TBL::BUFFDATA& row) {
  if (auto shown = DicApplyBuffEffect.find(row.ID); shown != DicApplyBuffEffect.end() && shown->second)
    return;
  EffectUnit* effect = ObjectPoolManager::Instance()->GetBuffEffectObj<EffectUnit>(&row);
  if (!effect) return;
  effect->NonDuration = true;
  engine::Object* anchor = nullptr;
  switch (row.CharacterDummyPos) {
    case TBL::E_CHARACTERDUMMYPOS::CENTER:
      anchor = Center.get();
      break;
    case TBL::E_CHARACTERDUMMYPOS::FX_HIT:
      anchor = FX_Hit.get();
      break;
    case TBL::E_CHARACTERDUMMYPOS::FX_BOTTOM:
      anchor = FX_Bottom.get();
      break;
    case TBL::E_CHARACTERDUMMYPOS::G_Head:
      anchor = FX_Head.get();
      break;
    default:
      break;
  }
  engine::Object& object = effect->GetObject();
  if (anchor) object.SetParent(anchor);
  object.GetTransform().localPosition = engine::Vec3::Zero();
  object.SetActive(true);
  effect->SetActive(0);
  DicApplyBuffEffect[row.ID] = engine::HandleOf(effect);
}

void BattleCharacter::ReturnBuffEffect(int32_t buffId) {
  auto shown = DicApplyBuffEffect.find(buffId);
  if (shown == DicApplyBuffEffect.end()) return;
  if (EffectUnit* unit = shown->second.get()) unit->ReturnObj();
  DicApplyBuffEffect.erase(shown);
}

void BattleCharacter::ShowAttackBuffNumber(float value) {
  // Placed over the character through the battle's canvas even before its battle data is set: the
  // canvas origin, where an unset canvas would leave it, belongs to no character. Without the
  // anchor nothing shows, as for every floating number.
  if (const engine::Object* centre = Center.get())
    PrintFloatingText(std::to_string(static_cast<int32_t>(value)), HUDTextStyle::AttackBuff, centre->Position());
}

void BattleCharacter::ReleaseAllApplyBuff() {
  for (auto& [id, effect] : DicApplyBuffEffect) {
    if (EffectUnit* unit = effect.get()) unit->ReturnObj();
  }
  DicApplyBuffEffect.clear();
}

// ---- The rule state ----

void BattleCharacter::AddApplyBuff(int32_t buffId) {
  if (!Live || State == CharacterState::COMA) return;
  auto row = TBL::BUFFDATA_TABLE::FindById(buffId);
  if (!row) return;
  const Rule rule = row->ReiterationType;
  if (rule == Rule::OneApply && CheckOneApplyBuff(row->BuffType)) return;

  if (rule != Rule::None) {
    if (ApplyBuffInfo* applied = FindApplyBuff(row->BuffType, rule)) {
      const float previous = applied->m_fApplyValue;
      switch (rule) {
        case Rule::Exchange:
          applied->m_fCurrentTime = 0;
          if (row->ApplyValue > previous) {
            applied->m_fApplyValue = row->ApplyValue;
            UpdateApplyBuffInfo(*applied, previous, true);
          }
          applied->m_fDurationTime = std::max(applied->m_fDurationTime, row->DurationTime);
          break;
        case Rule::CountReiteration:
          if (applied->m_iReiterationCount < applied->m_iMaxReiterationCount) {
            ++applied->m_iReiterationCount;
            applied->m_fApplyValue += row->ApplyValue;
            UpdateApplyBuffInfo(*applied, previous, true);
          }
          break;
        case Rule::TimeReiteration:
          applied->m_fDurationTime += row->DurationTime;
          break;
        case Rule::OnlyAddAction:
          AppendAll(applied->m_ApplyActionList, *row->ApplyActionList);
          break;
        case Rule::OnlyAddTargetBuff:
          AppendAll(applied->m_TargetBuffList, *row->TargetBuffList);
          break;
        default:
          break;
      }
      return;
    }
  }

  ApplyBuffInfo info;
  info.m_iBuffID = row->ID;
  info.m_eBuffType = row->BuffType;
  info.m_fDurationTime = row->DurationTime;
  info.m_eBuffActionType = static_cast<BuffActionType>(row->ActionType);
  info.m_fDotActionTime = row->DotActionTime;
  info.m_iValueType = row->ValueType;
  info.m_fApplyValue = row->ApplyValue;
  info.m_eReiterationType = rule;
  info.m_iMaxReiterationCount = row->ReiterationLimitCount;
  info.m_ApplyActionList = row->ApplyActionList->vec();
  info.m_ExpiredActionList = row->ExpiredActionList->vec();
  info.m_TargetBuffList = row->TargetBuffList->vec();
  m_ApplyBuffList.push_back(std::move(info));
  if (rule == Rule::OneApply) m_OneApplyBuffList.push_back(row->BuffType);
  UpdateApplyBuffInfo(m_ApplyBuffList.back(), 0, true);
}

void BattleCharacter::UpdateApplyBuffInfo(const ApplyBuffInfo& info, float previousValue, bool add) {
  const float previous = add ? previousValue : info.m_fApplyValue;
  const float next = add ? info.m_fApplyValue : 0;
  const Buff type = info.m_eBuffType;
  if (auto stat = StatOf(type)) {
    RefreshCharacterStatBuff(*stat, previous, next, info.m_iValueType);
    return;
  }
  switch (type) {
    case Buff::AttackSpeedUp:
      RefreshCharacterStatBuff(CharacterStat::AttackSpeed, previous, next, info.m_iValueType);
      UpdateAttackSpeed();
      break;
    case Buff::HPDecrease:
      m_fApplyHPDecreaseValue = next + (m_fApplyHPDecreaseValue - previous);
      break;
    case Buff::Shield:
      ShieldHP += static_cast<int32_t>(next) - static_cast<int32_t>(previous);
      if (ShieldHP > 0)
        ShieldHP = static_cast<int32_t>(GetMasterySkillAppliedValue(this, TBL::E_MASTERYTYPE::ShieldValue_UP,
                                                                    static_cast<float>(ShieldHP)));
      RefreshCharacterHP(HP, MaxHP, ShieldHP);
      break;
    case Buff::OppositeGenderAttackSpeedUp:
    case Buff::OppositeGenderHpUp:
      RefreshOppositeGenderStat(type, previous, next);
      break;
    default:
      break;
  }
}

void BattleCharacter::RefreshOppositeGenderStat(TBL::E_BUFFTYPE type, float previousValue, float newValue) {
  const IBattleFieldHost* host = BattleFieldHost::Current();
  const int32_t n =
      host ? host->TeamGenderCount(TeamType == NetworkTavoril::BattleTeamType_Red, Gender == 1) : 0;
  if (n <= 0) return;
  const auto count = static_cast<float>(n);
  if (type == Buff::OppositeGenderAttackSpeedUp) {
    float& extend = m_arrExtendStat[Slot(CharacterStat::AttackSpeed)];
    extend = std::max(extend - previousValue * count, 0.0f) + newValue * count;
    UpdateAttackSpeed();
  } else {
    float& extend = m_arrExtendStat[Slot(CharacterStat::MaxHP)];
    extend = std::max(extend - count * static_cast<float>(static_cast<int32_t>(previousValue)), 0.0f) +
             count * static_cast<float>(static_cast<int32_t>(newValue));
  }
}

void BattleCharacter::RefreshCharacterStatBuff(CharacterStat stat, float previousValue, float newValue,
                                               int32_t valueType) {
  if (valueType == 2) {
    previousValue *= m_arrOriginStat[Slot(stat)];
    newValue *= m_arrOriginStat[Slot(stat)];
  }
  float& extend = m_arrExtendStat[Slot(stat)];
  extend = std::max(extend - previousValue, 0.0f) + newValue;
}

// ---- Time ----

void BattleCharacter::ProcessApplyBuff(float elapsed) {
  struct DotRun {
    Buff type;
    float value;
    int32_t times;
  };
  // Times advance first and the actions run after, so that what the actions take or remove
  // never changes the list under the walk.
  std::vector<int32_t> expired;
  std::vector<DotRun> runs;
  for (ApplyBuffInfo& b : m_ApplyBuffList) {
    if (b.m_bExpired || b.m_fDurationTime <= 0) continue;
    b.m_fCurrentTime += elapsed;
    if (b.m_fCurrentTime >= b.m_fDurationTime) {
      b.m_bExpired = true;
      expired.push_back(b.m_iBuffID);
    } else if (const int32_t times = AdvanceDotTime(b, elapsed); times > 0) {
      runs.push_back({b.m_eBuffType, b.m_fApplyValue, times});
    }
  }
  for (const DotRun& run : runs) RunDotAction(run.type, run.value, run.times);

  for (int32_t id : expired) {
    const ApplyBuffInfo* first = GetApplyBuffInfo(id);
    if (!first) continue;
    // Another buff of the type keeps the effect object on show.
    if (GetSameTypeApplyBuffCount(first->m_eBuffType) < 2)
      TakeBuff(id, 0, false);
    else
      DeleteApplyBuff(id);
  }
}

void BattleCharacter::ProcessApplyBuffDotAction(ApplyBuffInfo& info, float elapsed) {
  const int32_t times = AdvanceDotTime(info, elapsed);
  // Read before the actions run: they may change the list the entry lives in.
  if (times > 0) RunDotAction(info.m_eBuffType, info.m_fApplyValue, times);
}

int32_t BattleCharacter::AdvanceDotTime(ApplyBuffInfo& info, float elapsed) {
  if (info.m_eBuffActionType != BuffActionType::Dot || info.m_fDotActionTime <= 0) return 0;
  info.m_fDotPlayTime += elapsed;
  if (info.m_fDotPlayTime < info.m_fDotActionTime) return 0;
  const auto due = static_cast<int32_t>(info.m_fDotPlayTime / info.m_fDotActionTime);
  info.m_fDotPlayTime -= info.m_fDotActionTime * static_cast<float>(due);
  if (due <= kMaxDotRepeatsPerStep) return due;
  engine::log::Warn("buff {} owes {} repeats in one step: {} run", info.m_iBuffID, due,
                    kMaxDotRepeatsPerStep);
  return kMaxDotRepeatsPerStep;
}

void BattleCharacter::RunDotAction(TBL::E_BUFFTYPE type, float value, int32_t times) {
  if (value <= 0) return;
  for (int32_t i = 0; i < times; ++i) {
    switch (type) {
      case Buff::Burn:
        SetTakeDamage(static_cast<int32_t>(value), nullptr, false, NetworkTavoril::CharacterDamageType_None,
                      -1, true);
        break;
      case Buff::Heal:
        SetTakeHP(NetworkTavoril::CharacterHealType_Buff, static_cast<int32_t>(value), this, 0, 0);
        break;
      case Buff::RecoverySP:
        if (const auto maxSp = static_cast<int32_t>(GetCharacterStatValue(CharacterStat::MaxSP)); maxSp > 0)
          SetSP(std::min(SP + static_cast<int32_t>(value), maxSp));
        break;
      case Buff::DamagePerMaxHP:
        if (const float damage = GetCharacterStatValue(CharacterStat::MaxHP) * value; damage > 0)
          SetTakeSkillDamage(static_cast<int32_t>(damage), nullptr, 0, 0,
                             NetworkTavoril::CharacterDamageType_None, false, -1);
        break;
      default:
        return;
    }
  }
}

// ---- Deletion ----

void BattleCharacter::DeleteApplyBuff(int32_t buffId) {
  auto reversed = m_ApplyBuffList | std::views::reverse;
  auto last = std::ranges::find(reversed, buffId, &ApplyBuffInfo::m_iBuffID);
  if (last == reversed.end()) return;
  UpdateApplyBuffInfo(*last, last->m_fApplyValue, false);
  std::vector<int32_t> actions;
  for (int32_t id : last->m_ExpiredActionList) {
    if (std::ranges::find(actions, id) == actions.end()) actions.push_back(id);
  }
  m_ApplyBuffList.erase(std::next(last).base());
  for (int32_t id : actions) ProcessBattleAction(id);
}

void BattleCharacter::DeleteApplyBuff(TBL::E_BUFFTYPE type) {
  std::vector<int32_t> ids;
  for (const ApplyBuffInfo& b : m_ApplyBuffList | std::views::reverse) {
    if (b.m_eBuffType == type && std::ranges::find(ids, b.m_iBuffID) == ids.end()) ids.push_back(b.m_iBuffID);
  }
  for (int32_t id : ids) TakeBuff(id, 0, false);
}

// ---- Queries ----

const ApplyBuffInfo* BattleCharacter::GetApplyBuffInfo(TBL::E_BUFFTYPE type) const {
  auto it = std::ranges::find(m_ApplyBuffList, type, &ApplyBuffInfo::m_eBuffType);
  return it == m_ApplyBuffList.end() ? nullptr : &*it;
}

const ApplyBuffInfo* BattleCharacter::GetApplyBuffInfo(TBL::E_BUFFTYPE type,
                                                       TBL::E_REITERATIONTYPE rule) const {
  auto it = std::ranges::find_if(m_ApplyBuffList, [&](const ApplyBuffInfo& b) {
    return b.m_eBuffType == type && b.m_eReiterationType == rule;
  });
  return it == m_ApplyBuffList.end() ? nullptr : &*it;
}

ApplyBuffInfo* BattleCharacter::FindApplyBuff(TBL::E_BUFFTYPE type, TBL::E_REITERATIONTYPE rule) {
  return const_cast<ApplyBuffInfo*>(std::as_const(*this).GetApplyBuffInfo(type, rule));
}

const ApplyBuffInfo* BattleCharacter::GetApplyBuffInfo(int32_t buffId) const {
  auto it = std::ranges::find(m_ApplyBuffList, buffId, &ApplyBuffInfo::m_iBuffID);
  return it == m_ApplyBuffList.end() ? nullptr : &*it;
}

const ApplyBuffInfo* BattleCharacter::GetSameApplyBuffInfo(TBL::E_BUFFTYPE type, BuffActionType actionType,
                                                           int32_t valueType) const {
  auto it = std::ranges::find_if(m_ApplyBuffList, [&](const ApplyBuffInfo& b) {
    return b.m_eBuffType == type && b.m_eBuffActionType == actionType && b.m_iValueType == valueType;
  });
  return it == m_ApplyBuffList.end() ? nullptr : &*it;
}

int32_t BattleCharacter::GetApplyBuffID(TBL::E_BUFFTYPE type) const {
  const ApplyBuffInfo* info = GetApplyBuffInfo(type);
  return info ? info->m_iBuffID : 0;
}

float BattleCharacter::GetApplyBuffValue(TBL::E_BUFFTYPE type, float base) const {
  float sum = 0;
  for (const ApplyBuffInfo& b : m_ApplyBuffList) {
    if (b.m_eBuffType != type || b.m_bExpired) continue;
    if (b.m_iValueType == 1)
      sum += b.m_fApplyValue;
    else if (base > 0)
      sum += b.m_fApplyValue * base;
  }
  return sum;
}

int32_t BattleCharacter::GetSameTypeApplyBuffCount(TBL::E_BUFFTYPE type) const {
  if (type == Buff::OnlyExpiredAction) return 0;
  return static_cast<int32_t>(std::ranges::count(m_ApplyBuffList, type, &ApplyBuffInfo::m_eBuffType));
}

bool BattleCharacter::CheckOneApplyBuff(TBL::E_BUFFTYPE type) const {
  return std::ranges::find(m_OneApplyBuffList, type) != m_OneApplyBuffList.end();
}

bool BattleCharacter::IsStateAbnormalityBuff(int32_t buffId) {
  auto row = TBL::BUFFDATA_TABLE::FindById(buffId);
  return row && IsAbnormalType(row->BuffType);
}

// ---- Triggers ----

void BattleCharacter::ProcessBerserker() {
  if (!CheckApplyBuff(Buff::BerserkerByHP)) return;
  const float threshold = GetApplyBuffValue(Buff::BerserkerByHP, static_cast<float>(MaxHP));
  if (threshold <= 0 || HP > static_cast<int32_t>(threshold)) return;
  const ApplyBuffInfo* berserker = GetApplyBuffInfo(Buff::BerserkerByHP);
  if (!berserker) return;
  const int32_t id = berserker->m_iBuffID;
  // Copied: taking the buffs grows the list the entry lives in.
  const std::vector<int32_t> targets = berserker->m_TargetBuffList;
  for (int32_t target : targets) {
    if (auto row = TBL::BUFFDATA_TABLE::FindById(target)) TakeBuff(row->ID, row->ApplyValue, true);
  }
  TakeBuff(id, 0, false);
}

void BattleCharacter::ProcessCountAction() {
  const IBattleFieldHost* host = BattleFieldHost::Current();
  if (!host) return;
  auto run = [&](Buff type, bool enemySide) {
    if (!CheckApplyBuff(type)) return;
    auto first = std::ranges::find(m_ApplyBuffList, type, &ApplyBuffInfo::m_eBuffType);
    if (first == m_ApplyBuffList.end()) return;
    const auto needed = static_cast<int32_t>(GetApplyBuffValue(type, 0));
    const int32_t count = host->TeamDeathCount(enemySide);
    if (count - first->m_iPrevActionCount < needed) return;
    first->m_iPrevActionCount = count;
    // Copied: the actions may change the list the entry lives in.
    const std::vector<int32_t> actions = first->m_ApplyActionList;
    for (int32_t action : actions) ProcessBattleAction(action);
  };
  // Deaths of the own side, then kills: the other side's deaths.
  run(Buff::DeathCountAction, Enemy);
  run(Buff::KillCountAction, !Enemy);
}

// ---- Support cards ----

void BattleCharacter::SetApplySupportCard() {
  for (const CardInfo& card : SupportCards) {
    if (card.m_eCardType != TBL::E_CARDTYPE::Support) continue;
    if (auto grade = TBL::SUPPORTGRADEDATA_TABLE::FindById(card.GradeDataID())) {
      TakeListedBuffs(*this, *grade->BuffList);
      if (HUD* hud = CharacterHUD.get(); hud && !grade->ImagePathHUD.empty())
        hud->AddSupportEffectIcon(grade->ImagePathHUD);
    }
    if (card.m_iCardLevel > 1) {
      if (auto level = TBL::SUPPORTLEVELDATA_TABLE::FindById(card.LevelDataID()))
        TakeListedBuffs(*this, *level->BuffList);
    }
  }
}

// ---- Battle actions ----

void BattleCharacter::ProcessBattleAction(int32_t actionId) {
  if (!Live || State == CharacterState::NONE) return;
  auto row = TBL::ACTIONDATA_TABLE::FindById(actionId);
  if (!row) return;
  std::vector<engine::Handle<BattleCharacter>> reached;
  if (const ICharacterAI* ai = m_pkBattleAIProcess.get()) {
    for (BattleCharacter* c :
         ai->GetActionRangeApplyBattleCharacterList(this, ai->Target(), row->TargetRangeType, row->TeamType))
      reached.push_back(engine::HandleOf(c));
  }
  auto takeActionBuff = [&](BattleCharacter& x) {
    if (row->ActionID < 1) return;
    if (auto buff = TBL::BUFFDATA_TABLE::FindById(row->ActionID))
      x.TakeBuff(row->ActionID, buff->ApplyValue, true);
  };
  auto spAfterHit = [](const BattleCharacter& x) {
    return x.GetIncreaseAfterSP(static_cast<int32_t>(x.GetCharacterStatValue(CharacterStat::IncreaseSP)));
  };
  // Counts only against a target in an abnormal state, when the row says so.
  auto conditionHolds = [&](const ICharacterAI& ai) {
    if (row->Condition != 1) return true;
    const BattleCharacter* target = ai.Target();
    return target && target->IsEnableApplyBattleAction() && target->IsStateAbnormality();
  };
  for (const engine::Handle<BattleCharacter>& handle : reached) {
    BattleCharacter* x = handle.get();
    if (!x) continue;
    switch (row->ActionType) {
      case Action::Buff:
        takeActionBuff(*x);
        break;
      case Action::Damage:
        x->SetTakeDamage(static_cast<int32_t>(row->ActionValue), this, false,
                         NetworkTavoril::CharacterDamageType_None, spAfterHit(*x), false);
        break;
      case Action::AddSpecialAttackDamage:
        if (ICharacterAI* ai = x->m_pkBattleAIProcess.get()) {
          ai->m_fAddSpecialAttackDamage += row->ActionValue;
          if (conditionHolds(*ai)) ai->m_bApplySpecialAttack = true;
        }
        break;
      case Action::AddSkillAttackDamage:
        if (ICharacterAI* ai = x->m_pkBattleAIProcess.get()) {
          ai->m_fAddSkillAttackDamage += row->ActionValue;
          if (conditionHolds(*ai)) ai->m_bApplyAddSkillAttackDamage = true;
        }
        break;
      case Action::SuicideBombing:
        if (x == this) break;
        x->SetTakeSkillDamage(
            static_cast<int32_t>(GetCharacterStatValue(CharacterStat::MaxHP) * row->ActionValue), this, 0, 0,
            NetworkTavoril::CharacterDamageType_None, false, spAfterHit(*x));
        takeActionBuff(*x);
        break;
      case Action::Heal:
        x->SetTakeHP(NetworkTavoril::CharacterHealType_None, static_cast<int32_t>(row->ActionValue), this, 0,
                     0);
        break;
      case Action::EraseBuff: {
        const auto type = static_cast<Buff>(row->ActionID);
        if (x->CheckApplyBuff(type)) x->TakeBuff(x->GetApplyBuffID(type), 0, false);
        break;
      }
    }
  }
  if (row->ActionType != Action::SuicideBombing) return;
  if (CheckApplyBuff(Buff::Revival)) {
    if (ShieldHP > 0) TakeBuff(GetApplyBuffID(Buff::Shield), 0, false);
    HP = 0;
    ShieldHP = 0;
    RefreshCharacterHP(0, MaxHP, 0);
    FallIntoRevivalComa();
  } else if (IBattleFieldHost* host = BattleFieldHost::Current()) {
    host->CharacterDie(CharacterID, CurrentGridIndex, true, host->GetCurrentRoundSoulPointPerPawn(),
                       NetworkManager::Instance()->AccountUID);
  }
}

}  // namespace tavoril
