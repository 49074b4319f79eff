/*
 * Answers the scene changer from the UserInfoManager and NetworkManager singletons at the moment
 * of each call; nothing read here is cached.
 */
#include "scene/player_scene_change_context.h"

#include "net/network_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

// Hands out the manager's own list, so what PreloadBattle writes and clears is the player's stored
// state.
std::vector<int32_t>& PlayerSceneChangeContext::BattleMatchCardList() {
  return UserInfoManager::Instance()->BattleMatchCardList;
}

bool PlayerSceneChangeContext::IsMazeTutorialEnd() const {
  return UserInfoManager::Instance()->CheckTutorial(TutorialID::MazeEnd);
}

std::vector<int32_t> PlayerSceneChangeContext::CurrentDeckCardIds() const {
  auto* user = UserInfoManager::Instance();
  std::vector<int32_t> ids;
  // Without a deck the result is empty; a deck of card 7, a null slot and card 9 gives {7, 9}.
  if (auto deck = user->GetDeckCardList(user->CurDeckCardIndex, false)) {
    for (const auto& card : *deck)
      if (card) ids.push_back(card->CardID);
  }
  return ids;
}

int32_t PlayerSceneChangeContext::FixedFrameOption() const {
  return UserInfoManager::Instance()->UserGameOptionInfo.Game_FixedFrame;
}

NetworkTavoril::BattleZoneType PlayerSceneChangeContext::BattleZoneType() const {
  return NetworkManager::Instance()->BattleZoneType;
}

int32_t PlayerSceneChangeContext::BattleMapID() const { return NetworkManager::Instance()->BattleMapID; }

}  // namespace tavoril
