#pragma once
// One buff applied to a character; the rules of stacking, duration and ticks come with the buffs.
#include <cstdint>

#include "data/tbl.h"

namespace tavoril {

struct ApplyBuffInfo {
  int32_t m_iBuffID = 0;
  TBL::E_BUFFTYPE m_eBuffType{};
  float m_fApplyValue = 0;
  // 1: m_fApplyValue is a flat amount; otherwise a fraction of what the query gives as its base.
  int32_t m_iValueType = 0;
  // Run out: it no longer counts.
  bool m_bExpired = false;
};

}  // namespace tavoril
