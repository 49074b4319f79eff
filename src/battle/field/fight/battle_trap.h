#pragma once
// A trap placed on the field: the record the battle keeps (which trap, where, whose) and its
// pooled visual, which shows one effect per trap state.
#include <cstdint>
#include <string>
#include <vector>

#include "app/pool/managed_prefab.h"
#include "data/tbl.h"
#include "engine/core/handle.h"
#include "protocol/enums_generated.h"

namespace tavoril {

class BattleCharacter;

class Trap : public ManagedPrefab {
 public:
  using BattleTrapStateType = NetworkTavoril::BattleTrapStateType;

  int32_t id = 0;
  int32_t BattleSlotIndex = 0;
  // The pooled effect shown in each state; an empty name keeps the current one.
  std::string WaitName, EnableName, ActiveName, ExpiredName;
  // Where each state's effect is loaded from when the pool prepares the trap.
  std::string WaitPath, EnablePath, ActivePath, ExpiredPath;
  // Kept with the template; nothing reads them.
  std::string WaitFullPath, EnableFullPath, ActiveFullPath, ExpiredFullPath;
  BattleTrapStateType CurrentState = NetworkTavoril::BattleTrapStateType_None;
  engine::Handle<ManagedPrefab> CurrentEffect;

  // Each state with both a path and a name gets one pooled effect.
  void PreLoad() override;
  // Wait, Enable, Active and Expired swap the shown effect; any other state changes nothing.
  void ChangeState(BattleTrapStateType state);
  // The current effect goes back to its pool, then the trap.
  void ReturnObj();

 private:
  const std::string* EffectNameOf(BattleTrapStateType state) const;
};

// The rules of a trap in a client-run fight: Wait until armed, Enable until it fires (by time or
// by who steps on its cell), Active while it acts, then Expired. Each change is reported to the
// battle's host, which switches the visual.
class BattleTrap {
 public:
  using BattleTrapStateType = NetworkTavoril::BattleTrapStateType;
  // Who an action of the trap admits (ACTIONDATA's TeamType).
  static constexpr int32_t kSameTeam = 1, kEnemyTeam = 2;

  // Loads the trap's table data; a trap whose grade or common row is missing stays in None.
  BattleTrap(int32_t trapId, int32_t tableId, int32_t grade, int32_t level, int32_t positionIndex,
             NetworkTavoril::BattleTeamType team);

  int32_t m_iTrapID = 0;
  int32_t m_iTableID = 0;  // trap card id
  int32_t m_iGrade = 0;
  int32_t m_iLevel = 0;
  NetworkTavoril::BattleTeamType m_eTeamType = NetworkTavoril::BattleTeamType_None;
  int32_t m_iPositionIndex = -1;
  NetworkTavoril::BattleTrapStateType m_eBattleTrapState = NetworkTavoril::BattleTrapStateType_None;
  TBL::E_TRAPACTIVETYPE m_eTrapActiveType = TBL::E_TRAPACTIVETYPE::Time;
  float m_fTrapEnableTime = 0;
  float m_fTrapActiveStartTime = 0;
  TBL::E_TRAPACTIVEDURATIONTYPE m_eTrapActiveDurationType = TBL::E_TRAPACTIVEDURATIONTYPE::DurationTime;
  float m_fTrapActiveDurationTime = 0;
  float m_fTrapActiveApplyIntervalTime = 0;
  // Time in the current state; activation subtracts the start time, so it may go negative.
  float m_fTrapCurrentTime = 0;
  // Time gathered towards the next repeated action while active.
  float m_fTrapCurrentActiveTime = 0;
  int32_t m_CommonID = 0;
  std::vector<int32_t> m_TrapActionList;
  engine::Handle<Trap> m_trap;

  // Grade, common and (from level 2) level rows: state Wait, the types, times and actions.
  void RefreshBattleTrapData();
  // Gives the visual back to its pool and empties the record.
  void Reset();
  // One step of the rules.
  void ProcessBattleTrapAction(float step);
  bool CheckTrapActive() const;
  bool CheckTrapExpire() const;
  // Runs each action of the list on the characters it reaches.
  void DoTrapAction();
  // The characters an action of the trap reaches; `applyType` 1 admits the trap's team, 2 the others.
  std::vector<BattleCharacter*> GetTrapActionApplyBattleCharacterList(int32_t cell, NetworkTavoril::BattleTeamType team,
                                                                      TBL::E_TARGETRANGETYPE rangeType,
                                                                      int32_t applyType) const;

 private:
  void ChangeState(BattleTrapStateType state);
};

}  // namespace tavoril
