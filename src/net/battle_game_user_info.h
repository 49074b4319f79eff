#pragma once
// A participant of the current battle zone, as far as the zone messages describe one. The battle
// adds its own state to it.
#include <cstdint>
#include <string>
#include <vector>

#include "data/user/user_records.h"
#include "protocol/messages.h"

namespace tavoril {

class BattleGameUserInfo {
 public:
  explicit BattleGameUserInfo(const NetworkTavoril::BattleZoneUserInfo& info) { UpdateData(info); }
  void UpdateData(const NetworkTavoril::BattleZoneUserInfo& info);

  int32_t UserUAID = 0;
  std::string NickName;
  int32_t BattleEnergyMax = 0;
  int32_t BattleEnergy = 0;
  NetworkTavoril::BattleTeamType TeamType = NetworkTavoril::BattleTeamType_None;
  NetworkTavoril::BattleLocationType LocationType = NetworkTavoril::BattleLocationType_None;
  int32_t Class = 0;
  int32_t Level = 0;
  std::vector<UserDeckCardInfo> CardDeckList;  // the battle deck, in wire order
};

}  // namespace tavoril
