#pragma once
// One member of a simulated team, as its table row describes it, with the health and skill points
// its tables and support cards give it.
#include <cstdint>
#include <string>
#include <vector>

#include "data/tbl.h"
#include "protocol/enums_generated.h"

namespace tavoril {

class SimulateCardInfo {
 public:
  static constexpr int32_t kObstacleID = 999;

  SimulateCardInfo() = default;
  SimulateCardInfo(int32_t id, int32_t grade, int32_t level, int32_t position, NetworkTavoril::BattleTeamType team,
                   std::string supportList);

  void Initialize();
  bool IsValidInfo() const { return m_iID > 0 && m_iGrade > 0 && m_iLevel > 0; }
  bool IsObstacle() const { return m_iID == kObstacleID; }
  // Support when the card has no row.
  TBL::E_CARDTYPE GetCardType() const;
  // Health and skill points from the grade and level rows and the support cards' buffs.
  void UpdateCharacterTableInfo();
  // The debuff pass takes only the health decrease; the other pass everything else.
  void ApplySupportBuff(int32_t iSupportID, bool bIsDeBuff);

  int32_t m_iID = 0;
  int32_t m_iGrade = 0, m_iLevel = 0;
  int32_t m_iGender = 0;  // 1 a man, 2 a woman
  int32_t m_iPositionIndex = 0;
  NetworkTavoril::BattleTeamType m_eTeamType = NetworkTavoril::BattleTeamType_None;
  std::string m_strSupportList;  // support ids joined by ","
  int32_t m_iMaxHP = 0, m_iHP = 0, m_iMaxSP = 0, m_iSP = 0;
  std::vector<int32_t> m_SupportApply;
  float m_fApplyHPDecreaseValue = 0;

 private:
  void ApplyBuff(const TBL::BUFFDATA& buff, bool bIsDeBuff);
};

}  // namespace tavoril
