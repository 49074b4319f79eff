#pragma once
// One buff applied to a character in a fight the client runs: its stacking, lifetime and ticks.
#include <cstdint>
#include <vector>

#include "data/tbl.h"

namespace tavoril {

// How a buff acts over its life: Dot buffs repeat their action at an interval.
enum class BuffActionType : int32_t { None = 0, One = 1, Dot = 2 };

struct ApplyBuffInfo {
  int32_t m_iBuffID = 0;
  TBL::E_BUFFTYPE m_eBuffType{};
  // 0 or less: it never runs out by time.
  float m_fDurationTime = 0;
  float m_fCurrentTime = 0;
  BuffActionType m_eBuffActionType = BuffActionType::None;
  float m_fDotActionTime = 0;
  float m_fDotPlayTime = 0;
  float m_fApplyValue = 0;
  // Read two ways: a stat change takes 2 as a fraction of the stat's origin value (else flat);
  // a value query takes 1 as flat (else a fraction of the base it is given).
  int32_t m_iValueType = 0;
  TBL::E_REITERATIONTYPE m_eReiterationType{};
  int32_t m_iReiterationCount = 0;
  int32_t m_iMaxReiterationCount = 0;
  std::vector<int32_t> m_ApplyActionList{};
  std::vector<int32_t> m_ExpiredActionList{};
  std::vector<int32_t> m_TargetBuffList{};
  // The death or kill count at which its count action last ran.
  int32_t m_iPrevActionCount = 0;
  // Run out: it no longer counts, though it stays listed until it is deleted.
  bool m_bExpired = false;

  void ResetData() { *this = ApplyBuffInfo{}; }
};

}  // namespace tavoril
