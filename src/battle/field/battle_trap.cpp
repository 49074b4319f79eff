/*
 * Shows a trap's state through one pooled effect at a time and gives everything back at the end.
 * The visual picks an effect name by state, returns the old effect and takes the new one; the
 * record holds the visual by handle and returns it on Reset, which in turn returns the effect.
 */
#include "battle/field/battle_trap.h"

#include "app/pool/object_pool_manager.h"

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

void Trap::ChangeState(BattleTrapStateType state) {
  const std::string* name = EffectNameOf(state);
  // Leaving here, before CurrentState is written, keeps both the state and the shown effect as
  // they were.
  if (!name || name->empty()) return;
  CurrentState = state;
  // The old effect goes back before the new one is taken, so two never show at once. If the pool
  // then has none to give, the trap stays in the new state with no effect.
  if (ManagedPrefab* shown = CurrentEffect.get()) shown->ReturnObj();
  CurrentEffect.reset();
  ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(*name, 0);
  if (!effect) return;
  // Routines still running on the pooled effect are stopped before it is placed for this trap.
  effect->StopAllRoutines();
  effect->GetObject().SetPosition(GetObject().Position());
  CurrentEffect = engine::HandleOf(effect);
}

void Trap::ReturnObj() {
  if (ManagedPrefab* shown = CurrentEffect.get()) shown->ReturnObj();
  CurrentEffect.reset();
  ManagedPrefab::ReturnObj();
}

void Trap::PreLoad() {}

BattleTrap::BattleTrap(int32_t trapId, int32_t tableId, int32_t grade, int32_t level, int32_t positionIndex,
                       NT::BattleTeamType team)
    : m_iTrapID(trapId), m_iTableID(tableId), m_iGrade(grade), m_iLevel(level), m_eTeamType(team),
      m_iPositionIndex(positionIndex) {
  RefreshBattleTrapData();
}

void BattleTrap::RefreshBattleTrapData() {}

void BattleTrap::ProcessBattleTrapAction(float step) { (void)step; }

bool BattleTrap::CheckTrapActive() const { return false; }

bool BattleTrap::CheckTrapExpire() const { return false; }

void BattleTrap::DoTrapAction() {}

std::vector<BattleCharacter*> BattleTrap::GetTrapActionApplyBattleCharacterList(int32_t cell, NT::BattleTeamType team,
                                                                                TBL::E_TARGETRANGETYPE rangeType,
                                                                                int32_t applyType) const {
  (void)cell, (void)team, (void)rangeType, (void)applyType;
  return {};
}

void BattleTrap::ChangeState(BattleTrapStateType state) { (void)state; }

void BattleTrap::Reset() {
  // The visual must go back before the handle is dropped, as the record has no other way to reach
  // it.
  if (Trap* visual = m_trap.get()) visual->ReturnObj();
  m_trap.reset();
  m_iTrapID = m_iTableID = m_iGrade = m_iLevel = 0;
  m_eTeamType = NT::BattleTeamType_None;
  m_eBattleTrapState = NT::BattleTrapStateType_None;
  m_iPositionIndex = -1;
}

}  // namespace tavoril
