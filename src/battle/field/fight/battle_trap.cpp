/*
 * Runs a trap from table rows to its effects on characters, and swaps the pooled effect that shows
 * its state. The rows supply times and an action list; each fixed step then advances one clock and
 * makes at most one state change, and the actions run on activation and at each full interval
 * after it. Targets are looked up through the current field host when an action runs, so nothing
 * about who stands where is kept between steps. The record reports its state changes to the host
 * and touches the visual itself only when it is reset.
 */
#include "battle/field/fight/battle_trap.h"

#include <utility>

#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/grid/grid_manager.h"

namespace tavoril {

namespace NT = NetworkTavoril;

const std::string* Trap::EffectNameOf(BattleTrapStateType state) const {
  switch (state) {
    case NT::BattleTrapStateType_Wait:
      return &WaitName;
    case NT::BattleTrapStateType_Enable:
      return &EnableName;
    case NT::BattleTrapStateType_Active:
      return &ActiveName;
    case NT::BattleTrapStateType_Expired:
      return &ExpiredName;
    default:
      return nullptr;
  }
}

// A state without an effect name returns before anything is touched, so CurrentState keeps its old
// value as well as the old effect. When the pool has no effect to give, the state has already
// changed and nothing is shown.
void Trap::ChangeState(BattleTrapStateType state) {
  const std::string* name = EffectNameOf(state);
  if (!name || name->empty()) return;
  CurrentState = state;
  if (ManagedPrefab* shown = CurrentEffect.get()) shown->ReturnObj();
  CurrentEffect.reset();
  ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(*name, 0);
  if (!effect) return;
  effect->StopAllRoutines();
  effect->GetObject().SetPosition(GetObject().Position());
  CurrentEffect = engine::HandleOf(effect);
}

void Trap::ReturnObj() {
  if (ManagedPrefab* shown = CurrentEffect.get()) shown->ReturnObj();
  CurrentEffect.reset();
  ManagedPrefab::ReturnObj();
}

void Trap::PreLoad() {
  const std::pair<const std::string*, const std::string*> states[] = {
      {&WaitPath, &WaitName}, {&EnablePath, &EnableName}, {&ActivePath, &ActiveName}, {&ExpiredPath, &ExpiredName}};
  for (const auto& [path, name] : states) {
    if (path->empty() || name->empty()) continue;
    if (auto prefab = ResourceManager::Instance().LoadAsset(*path, AssetKind::Template, CacheCategory::None))
      ObjectPoolManager::Instance()->AddEffectPool(prefab, true);
  }
}

BattleTrap::BattleTrap(int32_t trapId, int32_t tableId, int32_t grade, int32_t level, int32_t positionIndex,
                       NT::BattleTeamType team)
    : m_iTrapID(trapId), m_iTableID(tableId), m_iGrade(grade), m_iLevel(level), m_eTeamType(team),
      m_iPositionIndex(positionIndex) {
  RefreshBattleTrapData();
}

// Row ids are sums: card 1000 at grade 3 reads grade row 1003, and at level 5 level row 1005. A
// missing grade or common row leaves every field as it was, while a missing level row just leaves
// the grade values unraised. The running clocks are not reset here, and the state is set without
// telling the host.
void BattleTrap::RefreshBattleTrapData() {
  auto gradeRow = TBL::TRAPGRADEDATA_TABLE::FindById(m_iTableID + m_iGrade);
  auto commonRow = TBL::TRAPCOMMONDATA_TABLE::FindById(m_iTableID);
  if (!gradeRow || !commonRow) return;
  auto levelRow = m_iLevel >= 2 ? TBL::TRAPLEVELDATA_TABLE::FindById(m_iLevel + m_iTableID) : nullptr;
  m_eBattleTrapState = NT::BattleTrapStateType_Wait;
  m_eTrapActiveType = commonRow->TrapActiveType;
  m_eTrapActiveDurationType = commonRow->TrapActiveDurationType;
  m_fTrapEnableTime = gradeRow->TrapEnableTime;
  m_fTrapActiveStartTime = gradeRow->TrapActiveStartTime;
  m_fTrapActiveDurationTime = gradeRow->TrapActiveDurationTime;
  m_fTrapActiveApplyIntervalTime = gradeRow->TrapActiveApplyIntervalTime;
  // Assigning replaces the old list, so a second refresh does not double the actions; those of the
  // level are appended and run after those of the grade.
  m_TrapActionList.assign(gradeRow->TrapActionList->begin(), gradeRow->TrapActionList->end());
  if (!levelRow) return;
  // Level values are added to the grade's, not put in their place: an enable time of 3 with a
  // level value of -0.5 gives 2.5.
  m_fTrapEnableTime += levelRow->TrapEnableTime;
  m_fTrapActiveStartTime += levelRow->TrapActiveStartTime;
  m_fTrapActiveDurationTime += levelRow->TrapActiveDurationTime;
  m_fTrapActiveApplyIntervalTime += levelRow->TrapActiveApplyIntervalTime;
  m_TrapActionList.insert(m_TrapActionList.end(), levelRow->TrapActionList->begin(), levelRow->TrapActionList->end());
}

void BattleTrap::ProcessBattleTrapAction(float step) {
  if (m_eBattleTrapState == NT::BattleTrapStateType_Expired) return;
  m_fTrapCurrentTime += step;
  switch (m_eBattleTrapState) {
    case NT::BattleTrapStateType_Wait:
      if (m_fTrapCurrentTime >= m_fTrapEnableTime) {
        // The overshoot is carried into the next state: reaching 2.1 with an enable time of 2
        // starts Enable at 0.1.
        m_fTrapCurrentTime -= m_fTrapEnableTime;
        ChangeState(NT::BattleTrapStateType_Enable);
      }
      break;
    case NT::BattleTrapStateType_Enable:
      if (CheckTrapActive()) {
        m_fTrapCurrentActiveTime = 0;
        m_fTrapCurrentTime -= m_fTrapActiveStartTime;
        ChangeState(NT::BattleTrapStateType_Active);
        // The first action runs in the activating step, after the host has heard of the change. A
        // trap of type Once therefore still acts once before it expires on the next step.
        DoTrapAction();
      }
      break;
    case NT::BattleTrapStateType_Active: {
      m_fTrapCurrentActiveTime += step;
      // Expiry is tested before the repeats, so the step that reaches the duration runs no action.
      // With a duration of 3, an interval of 1 and no carried time, the trap acts at activation
      // and after about 1 and 2 seconds.
      if (CheckTrapExpire()) {
        m_fTrapCurrentTime = m_fTrapCurrentActiveTime = 0;
        ChangeState(NT::BattleTrapStateType_Expired);
        break;
      }
      // Without a positive interval the action at activation is the only one.
      if (m_fTrapActiveApplyIntervalTime <= 0) break;
      // A long step catches up on missed intervals: 1.2 seconds gathered at an interval of 0.5
      // runs the actions twice and keeps 0.2 for the next.
      const auto times = static_cast<int32_t>(m_fTrapCurrentActiveTime / m_fTrapActiveApplyIntervalTime);
      if (times < 1) break;
      for (int32_t i = 0; i < times; ++i) DoTrapAction();
      m_fTrapCurrentActiveTime -= m_fTrapActiveApplyIntervalTime * static_cast<float>(times);
      break;
    }
    default:
      break;
  }
}

// Only the Time type looks at the clock. The others ask who is on the trap's cell at this step, so
// a character already standing there when the trap becomes enabled fires it too; an empty cell or
// no host does not.
bool BattleTrap::CheckTrapActive() const {
  using Active = TBL::E_TRAPACTIVETYPE;
  if (m_eTrapActiveType == Active::Time) return m_fTrapCurrentTime >= m_fTrapActiveStartTime;
  IBattleFieldHost* host = BattleFieldHost::Current();
  const BattleCharacter* c = host ? host->GetBattleCharacterByCellIndex(m_iPositionIndex) : nullptr;
  if (!c) return false;
  switch (m_eTrapActiveType) {
    case Active::CellCollisionEnemyTeam:
      return c->TeamType != m_eTeamType;
    case Active::CellCollisionSameTeam:
      return c->TeamType == m_eTeamType;
    case Active::CellCollisionAny:
      return true;
    default:
      return false;
  }
}

// A duration type other than these two keeps the trap active until it is reset.
bool BattleTrap::CheckTrapExpire() const {
  switch (m_eTrapActiveDurationType) {
    case TBL::E_TRAPACTIVEDURATIONTYPE::DurationTime:
      return m_fTrapCurrentTime >= m_fTrapActiveDurationTime;
    case TBL::E_TRAPACTIVEDURATIONTYPE::Once:
      return true;
    default:
      return false;
  }
}

void BattleTrap::DoTrapAction() {
  for (int32_t id : m_TrapActionList) {
    auto row = TBL::ACTIONDATA_TABLE::FindById(id);
    if (!row) continue;
    // The characters are gathered anew for each action, so a later action sees the field as the
    // earlier ones left it. Damage has no attacker, and its value is cut to a whole number: 12.9
    // deals 12.
    for (BattleCharacter* c :
         GetTrapActionApplyBattleCharacterList(m_iPositionIndex, m_eTeamType, row->TargetRangeType, row->TeamType)) {
      if (row->ActionType == TBL::E_ACTIONTYPE::Damage) {
        c->SetTakeDamage(static_cast<int32_t>(row->ActionValue), nullptr, false, NT::CharacterDamageType_None, -1,
                         false);
      } else if (row->ActionType == TBL::E_ACTIONTYPE::Buff) {
        if (auto buff = TBL::BUFFDATA_TABLE::FindById(row->ActionID)) c->TakeBuff(buff->ID, buff->ApplyValue, true);
      }
    }
  }
}

std::vector<BattleCharacter*> BattleTrap::GetTrapActionApplyBattleCharacterList(int32_t cell, NT::BattleTeamType team,
                                                                                TBL::E_TARGETRANGETYPE rangeType,
                                                                                int32_t applyType) const {
  using Range = TBL::E_TARGETRANGETYPE;
  std::vector<BattleCharacter*> out;
  IBattleFieldHost* host = BattleFieldHost::Current();
  if (!host) return out;
  // An apply type other than 1 or 2 admits nobody, so such an action has no effect on cell and
  // square ranges. The two whole-team ranges below choose by team alone and ignore it.
  auto admits = [&](const BattleCharacter& c) {
    if (applyType == kEnemyTeam) return c.TeamType != team;
    if (applyType == kSameTeam) return c.TeamType == team;
    return false;
  };
  auto onCells = [&](const std::vector<int32_t>& cells) {
    for (int32_t at : cells)
      if (BattleCharacter* c = host->GetBattleCharacterByCellIndex(at); c && admits(*c)) out.push_back(c);
  };
  auto inRange = [&](int32_t range) {
    const GridManager* grid = GridManager::Instance();
    for (BattleCharacter* c : host->GetBattleCharacterList())
      if (admits(*c) && grid->CheckIncludeRange(cell, c->CurrentGridIndex, range)) out.push_back(c);
  };
  switch (rangeType) {
    case Range::TargetOne:
      onCells({cell});
      break;
    case Range::AllFriendlyTeams:
      for (BattleCharacter* c : host->GetBattleCharacterList())
        if (c->TeamType == team) out.push_back(c);
      break;
    case Range::AllEnemyTeams:
      for (BattleCharacter* c : host->GetBattleCharacterList())
        if (c->TeamType != team) out.push_back(c);
      break;
    case Range::EightSquare:
      inRange(1);
      break;
    case Range::DoubleEightSquare:
      inRange(2);
      break;
    case Range::Cross:
    case Range::TargetUpperLeftSquare:
      onCells(GridManager::Instance()->GetIncludeCellIndexRangeType(cell, cell, rangeType));
      break;
    default:
      break;
  }
  return out;
}

void BattleTrap::ChangeState(BattleTrapStateType state) {
  // The new state is stored before the host is called, so a host that reads the record back sees
  // it; without a host the rules still advance.
  m_eBattleTrapState = state;
  if (IBattleFieldHost* host = BattleFieldHost::Current()) host->BattleTrapChangeState(m_iTrapID, state);
}

// The visual is returned before its handle is dropped, as the handle is what leads to it. The
// state goes to None without a report to the host, and in None a step adds time but starts
// nothing.
void BattleTrap::Reset() {
  if (Trap* visual = m_trap.get()) visual->ReturnObj();
  m_trap.reset();
  m_iTrapID = m_iTableID = m_iGrade = m_iLevel = m_CommonID = 0;
  m_eTeamType = NT::BattleTeamType_None;
  m_eBattleTrapState = NT::BattleTrapStateType_None;
  m_iPositionIndex = -1;
  m_eTrapActiveType = TBL::E_TRAPACTIVETYPE::Time;
  m_eTrapActiveDurationType = TBL::E_TRAPACTIVEDURATIONTYPE::DurationTime;
  m_fTrapEnableTime = m_fTrapActiveStartTime = m_fTrapActiveDurationTime = m_fTrapActiveApplyIntervalTime = 0;
  m_fTrapCurrentTime = m_fTrapCurrentActiveTime = 0;
  m_TrapActionList.clear();
}

}  // namespace tavoril
