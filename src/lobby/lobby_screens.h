#pragma once
// The screen manager's lobby side: the lobby canvas made from "LobbyUI" with its hub, the relays
// from receive handlers to the lobby's screens, the rewards kept through a battle and the reward
// fly effects that end in the top bar's counters. It reads the player's state, which the screen
// manager below it does not see, and installs itself in the screen manager's lobby hooks.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/singleton.h"
#include "data/user/user_records.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/canvas.h"
#include "lobby/mastery/mastery_info_data.h"
#include "lobby/matching_screens.h"
#include "protocol/messages.h"

namespace tavoril {

class BattleRecordUI;
struct BattleRecordInfoData;
class LobbyCharacter;
class LobbyPanelHolder;
class Mastery;

// The season result shown once when the lobby has loaded.
struct SeasonOpenData {
  bool join = false;
  int32_t PrevClassID = 0;
  int32_t PrevTrophy = 0;
  int32_t NowClassID = 0;
  int32_t NowTroph = 0;
};

class LobbyScreens : public Singleton<LobbyScreens> {
 public:
  // Points the screen manager's lobby hooks here.
  void Install();

  // The lobby canvas: made on first use, shown again afterwards, and the current canvas.
  void SetLobbyUI();
  void DeleteLobbyUI();
  void OnLobbyLoadComplete();
  engine::ui::Canvas* LobbyUICanvas() const { return lobbyUICanvas_.get(); }
  // The hub of the lobby canvas, or null.
  LobbyPanelHolder* Hub() const;

  // Relays; each does nothing outside the lobby or without its screen.
  void UpdateUserData();
  void CloseMatchingWaitUI();
  void DestroyMatchingWaitObject(NetworkTavoril::BattleZoneType zoneType);
  void SetCooperationFriendlyMatchingCreateRoomID(int32_t roomId);
  void SetCooperationFriendlyMatchingExit();
  bool SetCooperationFriendlyMatchingComplete();
  // The first-nickname popup.
  void CreateNickname();
  // The feature screens the hub opens; each runs the opener its screen set.
  void SetMazeUI();
  void SetCooperationUI();
  void SetFriendlyMatchingPopup();
  void ShowGameOptionUI();
  // The battle history: made from its template on first use, shown again later, and current.
  void SetBattleRecordUI(const std::vector<BattleRecordInfoData>& list);
  // The mastery screen: made on first use (in the tutorial without its input, which only the
  // tutorial's overlay reaches), shown again later and current, over the hidden lobby canvas.
  void SetMasteryUI(std::vector<MasteryInfoData> list);

  // Reward effects.
  void AddRewardActionData(UserItemInfo item, engine::Vec3 position);
  // Flies every queued reward from its own position, all at once; the last one refreshes the top
  // bar once its counter has been updated.
  void RewardAction();
  // Flies one reward to its top-bar counter, whose update runs on arrival, then `completion`.
  // When no flight can arrive the update runs at once and no effect object is left.
  void PlayItemRewardActionEffect(UserItemInfo item, engine::Vec3 position,
                                  std::function<void()> completion = {});
  // The goods kept through a battle: added to the player's counters, then flown from the button
  // of the battle kind just left.
  void LobbyItemRewardAction();

  // Kept through a battle by the data-changed handler.
  std::optional<std::vector<UserItemInfo>> itemList;
  std::vector<RewardActionData> rewardActionList;
  std::optional<SeasonOpenData> openData;

  // The open screens that matching replies reach; each sets its own slot.
  engine::Handle<FriendlyMatchingPopup> friendlyMatchingPopup;
  engine::Handle<CooperationUI> CooperationModeUI;
  engine::Handle<LobbyCharacter> lobbyCharacter;
  engine::Handle<engine::ui::Canvas> battleRecordUIcanvas;
  engine::Handle<BattleRecordUI> battleRecordUI;
  engine::Handle<engine::ui::Canvas> MasteryUICanvas;
  engine::Handle<Mastery> MasteryUI;
  // The openers of the screens built apart from the hub; an empty one is logged.
  std::function<void()> showCreateNicknamePopup;
  std::function<void(const SeasonOpenData&)> showSeasonOpenPopup;
  std::function<void()> openMazeUI;
  std::function<void()> openCooperationUI;
  std::function<void()> openFriendlyMatchingPopup;
  std::function<void()> openGameOptionUI;

 private:
  bool InLobby() const;

  engine::Handle<engine::ui::Canvas> lobbyUICanvas_;
};

}  // namespace tavoril
