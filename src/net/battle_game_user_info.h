#pragma once
// A participant of the current battle zone, as the enter and re-enter replies describe one. The
// battle builds its own record of each from these.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/messages.h"
#include "user/user_records.h"

namespace tavoril {

class BattleGameUserInfo {
 public:
  BattleGameUserInfo() = default;
  explicit BattleGameUserInfo(const NetworkTavoril::BattleZoneUserInfo& info) { UpdateData(info); }
  void Reset();
  void UpdateData(const NetworkTavoril::BattleZoneUserInfo& info);

  int32_t UserUAID = 0;
  std::string NickName;
  int32_t BattleEnergyMax = 0;
  int32_t BattleEnergy = 0;
  NetworkTavoril::BattleTeamType TeamType = NetworkTavoril::BattleTeamType_None;
  NetworkTavoril::BattleLocationType LocationType = NetworkTavoril::BattleLocationType_None;
  int32_t Class = 0;
  int32_t Level = 0;
  std::vector<UserDeckCardInfo> CardDeckList;
  // Every id as the server sent it; the battle's own record filters them.
  std::vector<int32_t> MasterySkills;
  std::vector<int32_t> Emoticons;
};

}  // namespace tavoril
