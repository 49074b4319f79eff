#pragma once
// One participant of the battle as the battle keeps it: set up from the network layer's record
// (or, in the tutorial, made up), read by the intros and the user displays.
#include <cstdint>
#include <string>

#include "protocol/enums_generated.h"

namespace tavoril {

struct BattleUserInfo {
  int32_t UAID = 0;
  std::string NickName;
  int32_t Class = 0;
  int32_t Level = 0;
  int32_t MaxEnergy = 0;
  int32_t Energy = 0;
  NetworkTavoril::BattleTeamType TeamType = NetworkTavoril::BattleTeamType_None;
  NetworkTavoril::BattleLocationType LocationType = NetworkTavoril::BattleLocationType_None;
  int32_t SoulPoint = 0;
  int32_t ChargedSoulPoint = 0;  // soul charges stored in the participant's stone
  int32_t RoundReward_Gold = 0;
  bool BattleGiveup = false;
};

}  // namespace tavoril
