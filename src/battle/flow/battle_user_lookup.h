#pragma once
// The battle's participants by account: the first match in list order, or none.
#include <cstdint>
#include <vector>

#include "battle/flow/battle_user_info.h"
#include "net/network_manager.h"

namespace tavoril {

inline BattleUserInfo* FindBattleUser(std::vector<BattleUserInfo>& users, int32_t uaid) {
  for (auto& u : users)
    if (u.UAID == uaid) return &u;
  return nullptr;
}

inline BattleUserInfo* FindMyBattleUser(std::vector<BattleUserInfo>& users) {
  return FindBattleUser(users, NetworkManager::Instance()->AccountUID);
}

// The first participant who is not the player; none in a maze, which has no other player.
inline BattleUserInfo* FindAnotherBattleUser(std::vector<BattleUserInfo>& users) {
  const NetworkManager& net = *NetworkManager::Instance();
  if (net.BattleZoneType == NetworkTavoril::BattleZoneType_PVE) return nullptr;
  for (auto& u : users)
    if (u.UAID != net.AccountUID) return &u;
  return nullptr;
}

}  // namespace tavoril
