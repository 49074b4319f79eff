#pragma once
// The arithmetic of a round's scoring, apart from its presentation: soul points against their
// cap, a lost energy split between the live characters and the winner's soul stone, and the
// local round decision with its banner.
#include <cstdint>
#include <vector>

#include "battle/screen/battle_ui.h"
#include "protocol/enums_generated.h"

namespace tavoril {

// A participant holds at most this many soul gauges.
inline constexpr int32_t kMaxSoulGauges = 5;

struct SoulPointGain {
  int32_t applied = 0;  // what the gauge moves by; below 0 when the holder was above the cap
  int32_t total = 0;
};
SoulPointGain AddCappedSoulPoint(int32_t held, int32_t added, int32_t gaugePoint);

struct SoulAttackSplit {
  int32_t characters = 0;
  int32_t stone = 0;
};
// The winner's stone takes its part only in a battle round in which the winner held charges.
SoulAttackSplit SplitSoulAttack(int32_t damage, bool battleRound, int32_t winnerCharges);
// One share per attacker; the last takes what the integer division left over.
std::vector<int32_t> SoulAttackShares(int32_t part, size_t attackers);

// None while the fight goes on; at the limit (when there is one) the side with more live
// characters wins.
NetworkTavoril::BattleResultType DecideBattleRoundResult(int32_t redLive, int32_t blueLive, float limitTime,
                                                         float playTime);
// A won round is Perfect with five or more own live characters; anything not won is Defeat.
RoundResultType DecideRoundResultType(NetworkTavoril::BattleResultType result,
                                      NetworkTavoril::BattleTeamType ownTeam, int32_t myLiveCount);

inline bool IsPvpBattleZone(NetworkTavoril::BattleZoneType zone) {
  return zone == NetworkTavoril::BattleZoneType_PVP_Friendly ||
         zone == NetworkTavoril::BattleZoneType_PVP_Matching;
}
inline bool IsCoopBattleZone(NetworkTavoril::BattleZoneType zone) {
  return zone == NetworkTavoril::BattleZoneType_Coop_Friendly ||
         zone == NetworkTavoril::BattleZoneType_Coop_Matching;
}

inline bool IsOwnTeamResult(NetworkTavoril::BattleResultType result, NetworkTavoril::BattleTeamType ownTeam) {
  return result != NetworkTavoril::BattleResultType_None &&
         static_cast<int32_t>(result) == static_cast<int32_t>(ownTeam);
}

}  // namespace tavoril
