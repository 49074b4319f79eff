#pragma once
// A trap placed on the field: the record the battle keeps (which trap, where, whose) and its
// pooled visual, which shows one effect per trap state.
#include <cstdint>
#include <string>

#include "app/pool/managed_prefab.h"
#include "engine/core/handle.h"
#include "protocol/enums_generated.h"

namespace tavoril {

class Trap : public ManagedPrefab {
 public:
  using BattleTrapStateType = NetworkTavoril::BattleTrapStateType;

  int32_t id = 0;
  int32_t BattleSlotIndex = 0;
  // The pooled effect shown in each state; an empty name keeps the current one.
  std::string WaitName, EnableName, ActiveName, ExpiredName;
  BattleTrapStateType CurrentState = NetworkTavoril::BattleTrapStateType_None;
  engine::Handle<ManagedPrefab> CurrentEffect;

  void PreLoad() override {}
  // Wait, Enable, Active and Expired swap the shown effect; any other state changes nothing.
  void ChangeState(BattleTrapStateType state);
  // The current effect goes back to its pool, then the trap.
  void ReturnObj();

 private:
  const std::string* EffectNameOf(BattleTrapStateType state) const;
};

class BattleTrap {
 public:
  BattleTrap(int32_t trapId, int32_t tableId, int32_t grade, int32_t level, int32_t positionIndex,
             NetworkTavoril::BattleTeamType team)
      : m_iTrapID(trapId), m_iTableID(tableId), m_iGrade(grade), m_iLevel(level), m_eTeamType(team),
        m_iPositionIndex(positionIndex) {}

  int32_t m_iTrapID = 0;
  int32_t m_iTableID = 0;  // trap card id
  int32_t m_iGrade = 0;
  int32_t m_iLevel = 0;
  NetworkTavoril::BattleTeamType m_eTeamType = NetworkTavoril::BattleTeamType_None;
  int32_t m_iPositionIndex = -1;
  NetworkTavoril::BattleTrapStateType m_eBattleTrapState = NetworkTavoril::BattleTrapStateType_None;
  engine::Handle<Trap> m_trap;

  // Gives the visual back to its pool and empties the record.
  void Reset();
};

}  // namespace tavoril
