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

void BattleTrap::Reset() {
  if (Trap* visual = m_trap.get()) visual->ReturnObj();
  m_trap.reset();
  m_iTrapID = m_iTableID = m_iGrade = m_iLevel = 0;
  m_eTeamType = NT::BattleTeamType_None;
  m_eBattleTrapState = NT::BattleTrapStateType_None;
  m_iPositionIndex = -1;
}

}  // namespace tavoril
