/*
 * Does the round arithmetic in functions that share no state: each answer follows from the
 * arguments alone.
 */
#include "battle/flow/round_scoring.h"

#include <algorithm>

namespace tavoril {

namespace NT = NetworkTavoril;

SoulPointGain AddCappedSoulPoint(int32_t held, int32_t added, int32_t gaugePoint) {
  // Cap and sum are held in 64 bits, so neither the product nor the addition can overflow int32_t.
  const int64_t cap = static_cast<int64_t>(kMaxSoulGauges) * gaugePoint;
  const int64_t sum = static_cast<int64_t>(held) + added;
  // With a gaugePoint of 100 the cap is 500: 480 held plus 50 applies 20, while 520 held plus 10
  // applies -20, and both end at 500.
  const int64_t applied = sum > cap ? added - (sum - cap) : added;
  return {static_cast<int32_t>(applied), static_cast<int32_t>(std::min<int64_t>(held + applied, cap))};
}

SoulAttackSplit SplitSoulAttack(int32_t damage, bool battleRound, int32_t winnerCharges) {
  if (!battleRound || winnerCharges <= 0) return {damage, 0};
  const int32_t characters = damage / 2;
  // The stone takes the odd point: 7 splits into 3 and 4.
  return {characters, damage - characters};
}

std::vector<int32_t> SoulAttackShares(int32_t part, size_t attackers) {
  if (attackers == 0) return {};
  const int32_t share = part / static_cast<int32_t>(attackers);
  std::vector<int32_t> shares(attackers, share);
  // The shares add up to part exactly: 7 among 3 attackers gives 2, 2, 3.
  shares.back() = part - share * static_cast<int32_t>(attackers - 1);
  return shares;
}

NT::BattleResultType DecideBattleRoundResult(int32_t redLive, int32_t blueLive, float limitTime,
                                             float playTime) {
  // This test must come first, or a round with nobody left on either side would count as a blue
  // win.
  if (redLive == 0 && blueLive == 0) return NT::BattleResultType_Draw;
  if (redLive == 0) return NT::BattleResultType_BlueWin;
  if (blueLive == 0) return NT::BattleResultType_RedWin;
  // A limit of 0 or less means no limit, and the round then ends only when a side has no live
  // characters.
  if (limitTime > 0 && playTime >= limitTime) {
    if (redLive == blueLive) return NT::BattleResultType_Draw;
    return redLive < blueLive ? NT::BattleResultType_BlueWin : NT::BattleResultType_RedWin;
  }
  return NT::BattleResultType_None;
}

RoundResultType DecideRoundResultType(NT::BattleResultType result, NT::BattleTeamType ownTeam,
                                      int32_t myLiveCount) {
  if (!IsOwnTeamResult(result, ownTeam)) return RoundResultType::Defeat;
  return myLiveCount > 4 ? RoundResultType::Perfect : RoundResultType::Victory;
}

}  // namespace tavoril
