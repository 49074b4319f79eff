/*
 * Carries a character's skill from its table rows to its effects. InitializeSkillInfo loads the
 * owner and the table values, Play builds a timeline from them, and ProcessBattleSkill hands each
 * entry that has come due to DoSkillAction, which asks the range code whom to reach and then
 * applies damage, healing, buffs, a projectile or a dash. While a dash is under way the timeline
 * is held until ProcessDashFinish ends it. Characters are kept as handles, so one that has gone
 * reads as null, and Stop returns the object to a state from which the same skill can be played
 * again.
 */
#include "battle/field/fight/skill_info.h"

#include <algorithm>
#include <optional>

#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/battle_mastery.h"
#include "battle/field/grid/grid_manager.h"

namespace tavoril {

namespace {

using Buff = TBL::E_BUFFTYPE;
using Range = TBL::E_TARGETRANGETYPE;
using Effect = TBL::E_SKILLTYPE;

// Rounds toward zero, so 12.7 becomes 12. Sums below truncate each part on its own, which can give
// one less than truncating the total.
int32_t Trunc(float v) { return static_cast<int32_t>(v); }

// A null list becomes an empty vector, so the loops over buffs and actions need no null check.
std::vector<int32_t> Copy(const TBL::IntList& list) { return list ? list->vec() : std::vector<int32_t>{}; }

// The side a skill or buff admits, seen from its owner.
bool Admits(SKillApplyType type, const BattleCharacter& c, const BattleCharacter& owner) {
  switch (type) {
    case SKillApplyType::SameTeam:
      return c.Enemy == owner.Enemy;
    case SKillApplyType::EnemyTeam:
      return c.Enemy != owner.Enemy;
    case SKillApplyType::Self:
      return c.CharacterID == owner.CharacterID;
    case SKillApplyType::None:
      break;
  }
  // Reached for None and for a value outside the enum, which the plain cast of TeamType in
  // InitializeSkillInfo lets through; both admit nobody.
  return false;
}

bool Present(const BattleCharacter& c) { return c.Live && c.State != CharacterState::COMA; }

// The range counts cells in a square: 1 covers the cell of `from` and its eight neighbours,
// diagonals included.
bool InRange(const BattleCharacter& from, const BattleCharacter& c, int32_t range) {
  return GridManager::Instance()->CheckIncludeRange(from.CurrentGridIndex, c.CurrentGridIndex, range);
}

std::vector<BattleCharacter*> AllCharacters() {
  const IBattleFieldHost* host = BattleFieldHost::Current();
  return host ? host->GetBattleCharacterList() : std::vector<BattleCharacter*>{};
}

BattleCharacter* Occupant(int32_t cell) {
  const IBattleFieldHost* host = BattleFieldHost::Current();
  return host ? host->GetBattleCharacterByCellIndex(cell) : nullptr;
}

// A buff row's BuffApplyType admits x as seen from the owner.
bool BuffAdmits(const TBL::BUFFDATA& row, const BattleCharacter& x, const BattleCharacter& owner) {
  switch (row.BuffApplyType) {
    case TBL::E_BUFFAPPLYTYPE::All:
      return true;
    case TBL::E_BUFFAPPLYTYPE::OnlyEnemyTeam:
      return x.Enemy != owner.Enemy;
    case TBL::E_BUFFAPPLYTYPE::OnlySameTeam:
      return x.Enemy == owner.Enemy;
  }
  return false;
}

// The ids of `ids` whose rows exist and admit x.
std::vector<int32_t> FilteredBuffs(const std::vector<int32_t>& ids, const BattleCharacter& x,
                                   const BattleCharacter& owner) {
  std::vector<int32_t> out;
  for (int32_t id : ids) {
    if (auto row = TBL::BUFFDATA_TABLE::FindById(id); row && BuffAdmits(*row, x, owner)) out.push_back(id);
  }
  return out;
}

// Each row is looked up again for its ApplyValue, and an id without a row is skipped.
void TakeBuffs(BattleCharacter& x, const std::vector<int32_t>& ids) {
  for (int32_t id : ids) {
    if (auto row = TBL::BUFFDATA_TABLE::FindById(id)) x.TakeBuff(id, row->ApplyValue, true);
  }
}

// The owner's unexpired buff of the type, if any.
const ApplyBuffInfo* AppliedBuff(const BattleCharacter& owner, Buff type) {
  return owner.CheckApplyBuff(type) ? owner.GetApplyBuffInfo(type) : nullptr;
}

// The dasher stands on the landing cell at once, in the grid's marks.
void MoveToLandingCell(BattleCharacter& dasher, int32_t landing) {
  // The order matters when the landing cell is the one the dasher started from, which
  // FindDashAfterCellIndex may return: the old cell is emptied first and the landing cell filled
  // last, so the dasher's id is still there afterwards. Swapping the two would leave its own cell
  // marked as empty.
  GridManager* grid = GridManager::Instance();
  if (landing != -1) grid->SetMarkMoveReservationByIndex(landing, false);
  if (dasher.CurrentGridIndex != -1) grid->SetLocatedCharacterIDByIndex(dasher.CurrentGridIndex, 0);
  dasher.CurrentGridIndex = landing;
  if (landing != -1) grid->SetLocatedCharacterIDByIndex(landing, dasher.CharacterID);
}

}  // namespace

void DashActionInfo::Reset() {
  // The dasher must be told before the assignment below, which drops the handle to it.
  if (BattleCharacter* dasher = m_DashCharacter.get()) dasher->SetDashPosition(std::nullopt);
  *this = DashActionInfo{};
}

void SkillInfo::Reset() {
  // These two values and the timeline are carried across the wipe. Initializing with complete rows
  // overwrites both values, and Play clears the timeline before filling it.
  const int32_t checkType = m_iTargetStateCheckType;
  const float cancelCheckTime = m_fTableSkillCancelCheckTime;
  std::vector<SkillActionInfo> timeline = std::move(m_SkillDoActionList);
  // Runs before the whole object is overwritten; the assignment alone would drop the dasher's
  // handle and leave its dash position set.
  m_DashActionInfo.Reset();
  *this = SkillInfo{};
  m_iTargetStateCheckType = checkType;
  m_fTableSkillCancelCheckTime = cancelCheckTime;
  m_SkillDoActionList = std::move(timeline);
}

void SkillInfo::InitializeSkillInfo(BattleCharacter* owner, const TBL::SKILLDATA* skill,
                                    const TBL::CHARACTERCOMMONDATA* common) {
  Reset();
  // Leaving here keeps the owner handle empty, and that is what makes both Play forms do nothing.
  if (!owner || !skill || !common) return;
  m_iSkillID = skill->SkillID;
  SkillAttacker = engine::HandleOf(owner);
  m_eSkillTargetRangeType = skill->TargetRangeType;
  m_eSkillApplyTeamType = static_cast<SKillApplyType>(skill->TeamType);
  m_eSkillEffectType = skill->SkillType;
  m_fSkillEffectValue = skill->ApplyValue;
  // The mastery is applied once, at load, whatever the effect type is; zero and negative values
  // stay as the table has them.
  if (m_fSkillEffectValue > 0)
    m_fSkillEffectValue =
        GetMasterySkillAppliedValue(owner, TBL::E_MASTERYTYPE::CharacterCard_SkillDamage_UP, m_fSkillEffectValue);
  m_eSkillProjectTileType = skill->ProjectTileType;
  m_iTargetStateCheckType = skill->TargetStateCheckType;
  // The times come from two rows: total and active time from the common row, life, tick and cancel
  // time from the skill row.
  m_fTableSkillTotalTime = common->SkillTotalTime;
  m_fTableSkillEffectActiveTime = common->SkillActiveTime;
  m_fTableSkillEffectLifeTime = skill->DotPlayTime;
  m_fTableSkillDotTime = skill->DotActionTime;
  m_fTableSkillCancelCheckTime = skill->SkillCancelCheckTime;
  m_MyBuffList = Copy(skill->MyBuffList);
  m_TargetBuffList = Copy(skill->TargetBuffList);
  m_SkillStartActionList = Copy(skill->SkillStartActionList);
  m_SkillActiveActionList = Copy(skill->SkillActiveActionList);
  m_bIsCellTargetSkill = skill->TargetType == 1;
}

// ---- Playing ----

void SkillInfo::Play(BattleCharacter* target, BattleCharacter* previousTarget) {
  if (!SkillAttacker) return;
  // StartPlay only appends, and a timeline can outlive Reset, so entries of an earlier play have
  // to go first.
  m_SkillDoActionList.clear();
  m_iSkillTarget = engine::HandleOf(target);
  m_iPrevTargetID = engine::HandleOf(previousTarget);
  StartPlay();
}

void SkillInfo::Play(int32_t cell, BattleCharacter* previousTarget) {
  if (!SkillAttacker) return;
  m_SkillDoActionList.clear();
  // The character target is left as it was: ProcessBattleSkill does not require one for a
  // cell-target skill, and DoSkillAction passes null in its place.
  skillTargetCell = cell;
  m_iPrevTargetID = engine::HandleOf(previousTarget);
  StartPlay();
}

void SkillInfo::StartPlay() {
  // A play works on copies because it changes them: the cancel time is zeroed after the main
  // action and Stop zeroes them all. The table values stay ready for the next play.
  m_fCurrentPlayTime = 0;
  m_fSkillTotalTime = m_fTableSkillTotalTime;
  m_fSkillEffectActiveTime = m_fTableSkillEffectActiveTime;
  m_fSkillEffectLifeTime = m_fTableSkillEffectLifeTime;
  m_fSkillCancelCheckTime = m_fTableSkillCancelCheckTime;

  const float active = m_fSkillEffectActiveTime, life = m_fSkillEffectLifeTime, dot = m_fTableSkillDotTime;
  // Without a positive active time the timeline stays empty, ticks included, and the play merely
  // lasts out its total time.
  if (active > 0) {
    m_SkillDoActionList.push_back({active, false, false});
    if (life > 0 && dot > 0) {
      // The main action is the first of the ticks the life time holds.
      const int32_t ticks = Trunc(life / dot);
      // With active 0.5, life 3.5 and dot 1 the quotient truncates to 3: the main action at 0.5
      // counts as the first, and the loop adds ticks at 1.5 and 2.5. A life shorter than one dot
      // interval adds none.
      for (int32_t k = 1; k < ticks; ++k)
        m_SkillDoActionList.push_back({active + static_cast<float>(k) * dot, true, false});
    }
  }
  if (BattleCharacter* owner = SkillAttacker.get())
    for (int32_t id : m_SkillStartActionList) owner->ProcessBattleAction(id);
  // The cells are taken at the start, so a laser's later ticks strike the same line even if its
  // target has moved since.
  if (m_bIsCellTargetSkill || m_eSkillTargetRangeType == Range::Laser) UpdateSkillApplyCellIndexList();
  m_bIsSkillPlay = true;
}

void SkillInfo::ProcessBattleSkill(float step) {
  BattleCharacter* owner = SkillAttacker.get();
  // An empty timeline ends the play only if there is no total time to wait for. A skill that is
  // not playing also goes to Stop, which sets the owner waiting and hands its AI an empty target,
  // so step this only while IsPlay holds.
  if (!owner || !owner->Live || owner->State == CharacterState::COMA || (!m_bIsCellTargetSkill && !m_iSkillTarget) ||
      (m_SkillDoActionList.empty() && m_fSkillTotalTime <= 0) || !m_bIsSkillPlay) {
    Stop();
    return;
  }
  m_fCurrentPlayTime += step;
  // The clock has already advanced, but no entry runs and the total time is not checked during a
  // dash. The first step after the landing catches up on whatever came due meanwhile.
  if (m_DashActionInfo.m_bIsDash) return;

  BattleCharacter* target = m_iSkillTarget.get();
  // With a cancel time of 0.3 and the main action at 0.5, a target that is dead at 0.4 ends the
  // play with nothing dealt. A target that no longer exists at all was caught by the check above.
  if (m_fSkillCancelCheckTime > 0 && m_fCurrentPlayTime >= m_fSkillCancelCheckTime && target && !target->Live &&
      m_iTargetStateCheckType == 0) {
    Stop();
    return;
  }
  // An action may stop the play (a stun it gives its owner, say), which empties the timeline.
  for (size_t i = 0; i < m_SkillDoActionList.size(); ++i) {
    // A copy, not a reference: the action may empty the vector, and a reference into it would then
    // dangle.
    const SkillActionInfo action = m_SkillDoActionList[i];
    // Several overdue entries run in the same step, in list order, so a long step loses no ticks.
    if (action.m_bExcuteAction || action.m_fActionTime > m_fCurrentPlayTime) continue;
    // The target is looked up anew for each entry, since an earlier one in this loop may have
    // removed it.
    DoSkillAction(owner, m_iSkillTarget.get(), skillTargetCell, action.m_bIsDotAction);
    // Once the main action is done the play is no longer cancelled.
    if (!action.m_bIsDotAction && m_fSkillCancelCheckTime > 0) m_fSkillCancelCheckTime = 0;
    // The action may have emptied the list, so the index is checked again before it is used.
    if (i < m_SkillDoActionList.size()) m_SkillDoActionList[i].m_bExcuteAction = true;
  }
  // Entries timed later than the total are dropped: with a total of 2, a tick at 2.5 is lost when
  // a step reaches 2 before it. The flag check avoids a second Stop after an action has already
  // stopped the play.
  if (m_bIsSkillPlay && m_fCurrentPlayTime >= m_fSkillTotalTime) Stop();
}

void SkillInfo::Stop() {
  // Landing comes first because it changes the dasher's CurrentGridIndex, which SetWait below
  // reads, and lifts the reservation on the landing cell. Done later, the owner would wait on the
  // cell it had left.
  if (m_DashActionInfo.m_bIsDash) {
    if (BattleCharacter* dasher = m_DashActionInfo.m_DashCharacter.get())
      MoveToLandingCell(*dasher, m_DashActionInfo.m_iDashAfterPositionIndex);
  }
  if (BattleCharacter* owner = SkillAttacker.get()) {
    if (ICharacterAI* ai = owner->BattleAIProcess()) {
      // Read before the handle is reset below. It may be empty, as it is after a finished dash,
      // and the AI is then given no target.
      ai->SetTarget(m_iPrevTargetID.get());
      ai->m_fAddSkillAttackDamage = 0;
      ai->m_bApplyAddSkillAttackDamage = false;
    }
    // A comatose owner keeps its state, which CharacterRevivalInfo looks for when its time is up.
    if (owner->State != CharacterState::COMA) owner->SetWait(owner->CurrentGridIndex);
  }
  m_iSkillTarget.reset();
  m_iPrevTargetID.reset();
  m_fCurrentPlayTime = 0;
  m_fSkillTotalTime = m_fSkillEffectActiveTime = m_fSkillEffectLifeTime = m_fSkillCancelCheckTime = 0;
  m_SkillDoActionList.clear();
  m_SkillApplyCellIndexList.clear();
  m_DashActionInfo.Reset();
  m_bIsSkillPlay = false;
}

// ---- Covered cells ----

void SkillInfo::UpdateSkillApplyCellIndexList() {
  m_SkillApplyCellIndexList.clear();
  GridManager* grid = GridManager::Instance();
  auto add = [this](int32_t cell) {
    if (std::ranges::find(m_SkillApplyCellIndexList, cell) == m_SkillApplyCellIndexList.end())
      m_SkillApplyCellIndexList.push_back(cell);
  };
  if (m_bIsCellTargetSkill) {
    const int32_t cell = skillTargetCell;
    // A cell-target skill with a range type other than the ones tested here covers no cells, and
    // so reaches nobody through them.
    if (m_eSkillTargetRangeType == Range::TargetOne || m_eSkillTargetRangeType == Range::MaxCurrentHPTargetOne) {
      add(cell);
    } else if (m_eSkillTargetRangeType == Range::TargetEightSquare && cell >= 0) {
      add(cell);
      const int32_t r = grid->GetRow(cell), c = grid->GetColumn(cell);
      // The square is cut off at the grid's edges: a target cell in a corner gives four cells,
      // itself first and then its three neighbours.
      for (int32_t row = std::max(r - 1, 0); row <= std::min(r + 1, grid->Rows() - 1); ++row)
        for (int32_t column = std::max(c - 1, 0); column <= std::min(c + 1, grid->Columns() - 1); ++column)
          if (const int32_t at = grid->GetGridIndex(row, column); at != cell) add(at);
    }
    return;
  }
  const BattleCharacter* owner = SkillAttacker.get();
  const BattleCharacter* target = m_iSkillTarget.get();
  if (!owner || !target) return;
  const std::optional<engine::Vec3> p0 = grid->GetBattleZoneCellPosition(owner->CurrentGridIndex);
  const std::optional<engine::Vec3> p1 = grid->GetBattleZoneCellPosition(target->CurrentGridIndex);
  // Owner and target at the same position give no direction for the ray, so no cells are covered.
  if (!p0 || !p1 || (*p1 - *p0).SqrMagnitude() == 0) return;
  // One sample each world unit along the ray, up to the grid's edge.
  const engine::Vec3 u = (*p1 - *p0).Normalized();
  // The ray runs on past the target. With cells 2 wide, 5 columns, the grid starting at x 0 and
  // the owner at x 1 facing along the row, samples 2 and 3 both fall in column 1, which is why add
  // refuses duplicates; the sample at 11 is outside and ends the loop.
  for (engine::Vec3 p = *p0;; p = p + u) {
    const int32_t cell = grid->GetGridIndex(p);
    if (cell == -1) break;
    if (cell != owner->CurrentGridIndex) add(cell);
  }
}

// ---- Reach ----

std::vector<BattleCharacter*> SkillInfo::GetSkillRangeApplyBattleCharacterList(BattleCharacter* owner,
                                                                               BattleCharacter* target,
                                                                               TBL::E_TARGETRANGETYPE rangeType,
                                                                               SKillApplyType applyType,
                                                                               bool cellTarget) const {
  std::vector<BattleCharacter*> out;
  const auto type = static_cast<int32_t>(rangeType);
  if (!owner || type < 1 || type > 27) return out;
  auto filtered = [&](const BattleCharacter& c) { return Admits(applyType, c, *owner); };
  auto actionable = [](const BattleCharacter& c) { return c.IsEnableApplyBattleAction(); };
  // The occupants of the covered cells, marked on the battle screen.
  auto coveredOccupants = [&](bool needActionable) {
    if (m_SkillApplyCellIndexList.empty()) return;
    for (int32_t cell : m_SkillApplyCellIndexList) {
      BattleCharacter* c = Occupant(cell);
      if (c && filtered(*c) && (!needActionable || actionable(*c))) out.push_back(c);
    }
    // Asking for the covered occupants therefore has a visible effect: the cells are marked even
    // when nobody admitted stands on them.
    if (IBattleFieldHost* host = BattleFieldHost::Current()) host->SetSkillChecker(m_SkillApplyCellIndexList, true);
  };
  // The centre itself is not excluded: a same-team skill around its owner includes the owner if it
  // is actionable.
  auto around = [&](const BattleCharacter& centre, int32_t range) {
    for (BattleCharacter* c : AllCharacters())
      if (c && filtered(*c) && actionable(*c) && InRange(centre, *c, range)) out.push_back(c);
  };

  switch (rangeType) {
    case Range::AllFriendlyTeams:
    case Range::AllEnemyTeams: {
      // The side comes from the range type here; applyType is ignored, and Present takes the place
      // of the actionable test.
      const bool friends = rangeType == Range::AllFriendlyTeams;
      for (BattleCharacter* c : AllCharacters())
        if (c && Present(*c) && (c->Enemy == owner->Enemy) == friends) out.push_back(c);
      break;
    }
    case Range::EightSquare:
      around(*owner, 1);
      break;
    case Range::DoubleEightSquare:
      around(*owner, 2);
      break;
    case Range::Laser:
      coveredOccupants(true);
      break;
    case Range::TargetAndSide:
    case Range::TargetAndBack:
      if (!target) break;
      // The grid lists the target's cell first, so the target passes through the same side and
      // actionable tests as those beside or behind it.
      for (int32_t cell :
           GridManager::Instance()->GetIncludeCellIndexRangeType(owner->CurrentGridIndex, target->CurrentGridIndex,
                                                                 rangeType)) {
        BattleCharacter* c = Occupant(cell);
        if (c && filtered(*c) && actionable(*c)) out.push_back(c);
      }
      break;
    case Range::TargetEightSquare:
      if (cellTarget) {
        coveredOccupants(false);
        break;
      }
      if (!target) break;
      // The target is taken whatever its side, while its neighbours must also pass the filter. The
      // id test below keeps it from being listed twice.
      if (actionable(*target)) out.push_back(target);
      for (BattleCharacter* c : AllCharacters())
        if (c && c->CharacterID != target->CharacterID && filtered(*c) && actionable(*c) && InRange(*target, *c, 1))
          out.push_back(c);
      break;
    case Range::Me:
      out.push_back(owner);
      break;
    case Range::Cross:
    case Range::TargetUpperLeftSquare:
      break;
    default:
      // Single-target ranges end here. Self puts the owner before any target given, and a chosen
      // target is taken with neither the side nor the actionable test.
      if (cellTarget)
        coveredOccupants(false);
      else if (applyType == SKillApplyType::Self)
        out.push_back(owner);
      else if (target)
        out.push_back(target);
      break;
  }
  return out;
}

std::vector<BattleCharacter*> SkillInfo::GetBuffEffectRangeApplyBattleCharacterList(
    BattleCharacter* owner, TBL::E_BUFFEFFECTRANGETYPE rangeType, int32_t teamType) const {
  const IBattleFieldHost* host = BattleFieldHost::Current();
  return host ? host->GetBuffEffectRangeApplyBattleCharacterList(owner, rangeType, teamType)
              : std::vector<BattleCharacter*>{};
}

// ---- Actions ----

void SkillInfo::DoSkillAction(BattleCharacter* owner, BattleCharacter* target, int32_t cell, bool dot) {
  if (!owner || !m_bIsSkillPlay) {
    Stop();
    return;
  }
  const bool main = !dot;
  if (main) {
    // Spent before anything else, so the SP a DoSkillSetSP buff gives further down is not wiped
    // out if the owner is among those who gain it.
    owner->SetSP(0);
    if (m_bIsCellTargetSkill) owner->PlayCellSkillEffect(cell, m_iSkillID);
  }
  const float v = m_fSkillEffectValue;
  const int32_t bonus = owner->GetAddSkillEffectValue(Trunc(v));
  const ApplyBuffInfo* burn = AppliedBuff(*owner, Buff::DoSkillBurnSP);
  // The burn is measured on the owner's SP, which the main action has just spent.
  auto burnSP = [&](BattleCharacter& x) {
    if (!burn) return;
    const int32_t s = owner->SP;
    const int32_t amount =
        Trunc(burn->m_iValueType == 1 ? burn->m_fApplyValue : burn->m_fApplyValue * static_cast<float>(s));
    x.SetSP(std::max(s - amount, 0));
  };
  auto skillDamage = [&](BattleCharacter& x, int32_t damage) {
    x.SetTakeSkillDamage(damage, owner, m_iSkillID, 0, NetworkTavoril::CharacterDamageType_None,
                         m_bIsCellTargetSkill, -1);
  };

  // Handles rather than pointers, because an effect on one character may remove another that is
  // still waiting in the list.
  std::vector<engine::Handle<BattleCharacter>> reached;
  for (BattleCharacter* c : GetSkillRangeApplyBattleCharacterList(owner, m_bIsCellTargetSkill ? nullptr : target,
                                                                  m_eSkillTargetRangeType, m_eSkillApplyTeamType,
                                                                  m_bIsCellTargetSkill))
    reached.push_back(engine::HandleOf(c));
  for (const engine::Handle<BattleCharacter>& handle : reached) {
    BattleCharacter* x = handle.get();
    if (!x) continue;
    switch (m_eSkillEffectType) {
      case Effect::SkillAttackDamage:
        // With a value of 12.7 the bonus is asked for 12 and then 12 is added. The buffs below go
        // with the main action only, so ticks deal damage without renewing them.
        skillDamage(*x, bonus + Trunc(v));
        if (main) TakeBuffs(*x, FilteredBuffs(m_TargetBuffList, *x, *owner));
        burnSP(*x);
        break;
      case Effect::Heal:
        x->SetTakeHP(NetworkTavoril::CharacterHealType_Skill, Trunc(v), owner, m_iSkillID, 0);
        break;
      // No test for the main action here: each tick gives the target buffs again.
      case Effect::ApplyBuff:
        TakeBuffs(*x, FilteredBuffs(m_TargetBuffList, *x, *owner));
        break;
      case Effect::SkillAttackDamageEx:
        // The value is a multiplier of the owner's attack damage: 200 attack and 1.5 give 300. The
        // flat bonus is not added.
        skillDamage(*x, Trunc(owner->GetCharacterStatValue(CharacterStat::AttackDamage) * v));
        burnSP(*x);
        break;
      case Effect::ShotProjectTile:
        ShotProjectTile(*owner, *x, bonus + Trunc(v), burn ? burn->m_iBuffID : 0);
        break;
      // Nothing is dealt yet; the dash is only started, and ProcessDashFinish deals the damage on
      // arrival.
      case Effect::DashTarget:
        if (const ICharacterAI* ai = owner->BattleAIProcess())
          PlayDashAction(owner, x->CharacterID, x->CurrentGridIndex, ai->DashDurationTime(), m_iSkillID);
        break;
    }
    // A dash passes these buffs on when it arrives, so doing it here as well would apply them
    // twice.
    if (main && m_eSkillEffectType != Effect::DashTarget) DoSkillTargetApplyBuffProcess(owner, x);
  }
  // From here on things happen once per play: SP gains, the owner's own buffs and the active
  // actions.
  if (!main) return;

  if (const ApplyBuffInfo* setSp = AppliedBuff(*owner, Buff::DoSkillSetSP)) {
    if (auto row = TBL::BUFFDATA_TABLE::FindById(setSp->m_iBuffID); row && row->ApplyValue > 0) {
      const int32_t gain = Trunc(row->ApplyValue);
      for (BattleCharacter* c :
           GetBuffEffectRangeApplyBattleCharacterList(owner, row->BuffEffectRangeType, row->BuffEffectTeamType))
        c->SetSP(c->SP + gain);
    }
  }
  // Given after the targets are handled, so these buffs cannot alter what the main action has just
  // dealt; each later tick asks the owner for its bonus anew.
  TakeBuffs(*owner, m_MyBuffList);
  // A projectile carries these actions to its target, and a dash runs them when it arrives.
  if (m_eSkillEffectType != Effect::ShotProjectTile && m_eSkillEffectType != Effect::DashTarget)
    for (int32_t id : m_SkillActiveActionList) owner->ProcessBattleAction(id);
}

void SkillInfo::ShotProjectTile(BattleCharacter& owner, BattleCharacter& x, int32_t damage, int32_t burnBuffId) {
  ICharacterAI* ai = owner.BattleAIProcess();
  if (!ai) return;
  SkillProjectTileShot shot;
  shot.ProjectTileType = m_eSkillProjectTileType;
  shot.Target = &x;
  shot.SkillID = m_iSkillID;
  // Other projectile types keep the shot's default damage, SP gain and burn, but still carry buffs
  // and actions.
  if (shot.ProjectTileType == TBL::E_PROJECTTILETYPE::Damage) {
    shot.AttackDamage = damage + (ai->m_bApplyAddSkillAttackDamage ? Trunc(ai->m_fAddSkillAttackDamage) : 0);
    shot.IncreaseSP = Trunc(owner.GetCharacterStatValue(CharacterStat::IncreaseSP));
    shot.DoSkillBurnSPBuffID = burnBuffId;
  }
  // The buffs are filtered when the shot is fired, by the sides as they are at that moment.
  shot.ProjectTileBuffList = FilteredBuffs(m_TargetBuffList, x, owner);
  shot.ProjectTileActionList = m_SkillActiveActionList;
  const float attackSpeed = owner.m_arrExtendStat[static_cast<size_t>(CharacterStat::AttackSpeed)];
  // Attack speed is a fraction added to the base: 0.5 on a base speed of 10 gives 15. Zero or less
  // leaves the base unchanged.
  shot.Speed = attackSpeed > 0 ? ai->ProjectTileSpeed() * (1 + attackSpeed) : ai->ProjectTileSpeed();
  ai->ShotSkillProjectTile(&owner, shot);
  owner.ShotSkillProjecttile(shot.Speed, 0);
}

void SkillInfo::DoSkillTargetApplyBuffProcess(BattleCharacter* owner, BattleCharacter* target) const {
  if (!owner || !target) return;
  const ApplyBuffInfo* info = AppliedBuff(*owner, Buff::DoSkillTargetApplyBuff);
  if (!info) return;
  TakeBuffs(*target, FilteredBuffs(info->m_TargetBuffList, *target, *owner));
}

// ---- Dash ----

void SkillInfo::PlayDashAction(BattleCharacter* dasher, int32_t targetId, int32_t targetCell, float duration,
                               int32_t skillId) {
  // Earlier dash data is cleared even if the checks below then refuse the new dash.
  m_DashActionInfo.Reset();
  if (duration <= 0 || targetCell == -1 || targetId == -1 || !dasher || !TBL::SKILLDATA_TABLE::FindById(skillId))
    return;
  GridManager* grid = GridManager::Instance();
  const int32_t landing = grid->FindDashAfterCellIndex(dasher->CurrentGridIndex, targetCell);
  if (landing == -1) return;
  m_DashActionInfo.m_DashCharacter = engine::HandleOf(dasher);
  m_DashActionInfo.m_iTargetCharacterID = targetId;
  m_DashActionInfo.m_iDashPositionIndex = targetCell;
  m_DashActionInfo.m_iDashAfterPositionIndex = landing;
  m_DashActionInfo.m_fDashDurationTime = duration;
  m_DashActionInfo.m_iDashSkillID = skillId;
  // Path searches do not cross a reserved cell, which keeps the landing place out of other
  // characters' way until MoveToLandingCell lifts the mark.
  grid->SetMarkMoveReservationByIndex(landing, true);
  m_DashActionInfo.m_bIsDash = true;
  dasher->Dash(targetCell, duration, landing);
}

void SkillInfo::ProcessDashFinish() {
  BattleCharacter* dasher = m_DashActionInfo.m_DashCharacter.get();
  if (!dasher) return;
  const IBattleFieldHost* host = BattleFieldHost::Current();
  // A target that has gone costs only the damage and the passed-on buffs; the active actions and
  // the landing still take place.
  BattleCharacter* t = host ? host->GetCharacter(m_DashActionInfo.m_iTargetCharacterID) : nullptr;
  const float v = m_fSkillEffectValue;
  if (t && v > 0)
    t->SetTakeSkillDamage(dasher->GetAddSkillEffectValue(Trunc(v)) + Trunc(v), dasher, m_DashActionInfo.m_iDashSkillID,
                          0, NetworkTavoril::CharacterDamageType_None, m_bIsCellTargetSkill, -1);
  DoSkillTargetApplyBuffProcess(dasher, t);
  for (int32_t id : m_SkillActiveActionList) dasher->ProcessBattleAction(id);
  // Must come before SetCharacterMove, which is given the new CurrentGridIndex.
  MoveToLandingCell(*dasher, m_DashActionInfo.m_iDashAfterPositionIndex);
  // The AI looks for a new target once the skill is over.
  m_iPrevTargetID.reset();
  dasher->SetCharacterMove(dasher->CurrentGridIndex);
  // Clearing the dash flag lets ProcessBattleSkill go on with the timeline, which ends the play by
  // its total time.
  m_DashActionInfo.Reset();
}

}  // namespace tavoril
