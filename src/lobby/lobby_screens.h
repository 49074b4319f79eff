#pragma once
// The screen manager's lobby side: the lobby canvas made from "LobbyUI" with its hub, the relays
// from receive handlers to the lobby's screens, the rewards kept through a battle and the reward
// fly effects that end in the top bar's counters. It reads the player's state, which the screen
// manager below it does not see, and installs itself in the screen manager's lobby hooks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/singleton.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "lobby/mastery/mastery_info_data.h"
#include "lobby/quest/daily_reward_info_data.h"
#include "protocol/messages.h"
#include "user/quest_info_data.h"
#include "user/user_records.h"

namespace tavoril {

class BattleRecordUI;
class ClassProgressUI;
class SeasonPassUI;
struct SeasonPassRewardInfo;
struct BattleRecordInfoData;
class CooperationUI;
class FriendlyMatchingPopup;
class CreateNicknamePopup;
class GameOption;
class NickNameChangePopup;
class ProfilePopup;
struct ProfileDataInfo;
class LobbyCharacter;
class LobbyPanelHolder;
class Maze;
class MailPopup;
class MailUI;
class QuestPopup;
class QuestUI;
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
  // Under the same conditions, shows or hides the hub's touch block.
  void ShowTouchBlock(NetworkTavoril::BattleZoneType zoneType, bool show);
  // The room made for the player; without its screen to show it the player leaves it.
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
  // The popups of the player's name and record; a second of each is not opened.
  void ShowNickNameChangePopup();
  void ShowUserProfilePopup(const ProfileDataInfo& info);
  // The outcome of linking a guest to a social account, told to the open options popup.
  void OnRecvGuestLinkResult(int32_t result);
  // The battle history: made from its template on first use, shown again later, and current.
  void SetBattleRecordUI(const std::vector<BattleRecordInfoData>& list);
  // The quest screen under the lobby canvas, opened when absent or closed, then filled from a quest
  // data reply (defined with the screen).
  void SetQuestUI(int32_t cardPackID, int32_t needQuestPoint, std::vector<QuestInfoData> quests,
                  std::vector<DailyRewardInfoData> dailyRewards, int32_t addCostItemID, int32_t addCostCount,
                  int32_t changeCostItemID, int32_t changeCostCount, int64_t resetTime, int32_t changeCount,
                  int32_t changeCountMax, int32_t addCount, int32_t addCountMax);
  // The mailbox under the lobby canvas, drawn from the player's mail list (defined with it).
  void SetMailUI();

  // A screen canvas made from its template on first use (enabled, with the main camera) or shown
  // again; false, leaving nothing made, when the template gives no canvas carrying a `T`.
  template <typename T>
  bool ShowScreen(const std::string& name, engine::Handle<engine::ui::Canvas>& canvas, engine::Handle<T>& screen) {
    if (canvas && screen) {
      ShowCanvas(*canvas);
      return true;
    }
    engine::Object* made = MakeScreenCanvas(name, canvas);
    T* found = made ? made->GetComponentInChildren<T>(true) : nullptr;
    if (!found) {
      DiscardScreen(name, canvas);
      return false;
    }
    screen = engine::HandleOf(found);
    return true;
  }
  // A full screen in front: the hub's mode panel closed, the lobby canvas put away, `screen` current.
  void CoverLobby(engine::ui::Canvas* screen);
  // The season pass and the class progress: made on first use, refilled and current; the lobby
  // canvas is hidden behind them. Defined with their screens.
  void SetSeasonPassUI(const std::vector<SeasonPassRewardInfo>& list);
  void SetClassProgressUI(const std::vector<int32_t>& list);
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

  // Keeps goods that arrive during a battle for the lobby, until the lobby flies them in or a
  // reboot's clear drops them.
  void KeepForLobby(const std::vector<UserItemInfo>& items);

  // Kept through a battle by the data-changed handler.
  std::optional<std::vector<UserItemInfo>> itemList;
  std::vector<RewardActionData> rewardActionList;
  std::optional<SeasonOpenData> openData;

  // The open screens that matching replies reach; each sets its own slot.
  engine::Handle<FriendlyMatchingPopup> friendlyMatchingPopup;
  engine::Handle<CooperationUI> CooperationModeUI;
  engine::Handle<engine::ui::Canvas> CooperationUICanvas;
  engine::Handle<Maze> MazeUI;
  engine::Handle<engine::ui::Canvas> MazeUICanvas;
  engine::Handle<LobbyCharacter> lobbyCharacter;
  engine::Handle<engine::ui::Canvas> battleRecordUIcanvas;
  engine::Handle<BattleRecordUI> battleRecordUI;
  engine::Handle<CreateNicknamePopup> CreateNickNamePopup;
  engine::Handle<::tavoril::NickNameChangePopup> NickNameChangePopup;
  engine::Handle<ProfilePopup> UserProfilePopup;
  engine::Handle<GameOption> GameOptionUI;
  engine::Handle<QuestUI> questUI;
  engine::Handle<QuestPopup> questPopup;
  engine::Handle<MailUI> mailUI;
  engine::Handle<MailPopup> mailPopup;
  engine::Handle<engine::ui::Canvas> seasonPassUICanvas;
  engine::Handle<SeasonPassUI> seasonPassUI;
  engine::Handle<engine::ui::Canvas> ClassProgressUICanvas;
  engine::Handle<ClassProgressUI> classProgressUI;
  engine::Handle<engine::ui::Canvas> MasteryUICanvas;
  engine::Handle<Mastery> MasteryUI;
  // The openers of the screens built apart from the hub; an empty one is logged.
  std::function<void()> showCreateNicknamePopup = &LobbyScreens::OpenCreateNicknamePopup;
  std::function<void(const SeasonOpenData&)> showSeasonOpenPopup;
  std::function<void()> openMazeUI;
  std::function<void()> openCooperationUI;
  std::function<void()> openFriendlyMatchingPopup;
  std::function<void()> openGameOptionUI = &LobbyScreens::OpenGameOptionUI;

 private:
  bool InLobby() const;
  static void ShowCanvas(engine::ui::Canvas& canvas);
  static engine::Object* MakeScreenCanvas(const std::string& name, engine::Handle<engine::ui::Canvas>& canvas);
  static void DiscardScreen(const std::string& name, engine::Handle<engine::ui::Canvas>& canvas);
  static void OpenCreateNicknamePopup();
  static void OpenGameOptionUI();

  engine::Handle<engine::ui::Canvas> lobbyUICanvas_;
};

}  // namespace tavoril
