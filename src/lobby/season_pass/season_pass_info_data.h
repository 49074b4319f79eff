#pragma once
// One tier of the season pass as the screen reads it, copied from its table row, and the reward
// state of one tier as the server reports it.
#include <cstdint>
#include <string>

#include "data/tbl.h"

namespace tavoril {

struct SeasonPassInfoData {
  int32_t SeasonPassTier = 0;
  float SeasonPassPoint = 0;
  int32_t SeasonPassOpenCash = 0;
  int32_t BuyRewardID = 0;
  int32_t BuyRewardAmount = 0;
  int32_t FreeRewardID = 0;
  int32_t FreeRewardAmount = 0;
  int32_t RewardCheck = 0;
  std::string SeasonPassIcon;
  std::string SeasonPassNextIcon;

  static SeasonPassInfoData Of(const TBL::SEASONPASSDATA& row) {
    return {row.SeasonPassTier,      static_cast<float>(row.SeasonPassPoint),
            row.SeasonPassOpenCash,  row.BuyRewardID,
            row.BuyRewardAmount,     row.FreeRewardID,
            row.FreeRewardAmount,    row.RewardCheck,
            row.SeasonPassIcon.str(), row.NextSeasonPassIcon.str()};
  }
};

// The received flags of one tier: the pass reward (charge) and the free reward.
struct SeasonPassRewardInfo {
  int32_t nTier = 0;
  bool nGetCharge = false;
  bool nGetFree = false;
};

}  // namespace tavoril
