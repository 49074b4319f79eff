#pragma once
// The signed-in player's state: goods, tickets, level, class and trophies, wins and losses, the
// card collection and the decks, emoticons, card-pack slots, mail, options, maze and cooperation
// progress and the tutorial bits. The server is authoritative: its replies fill and update this
// state, and the screens read it. A reboot destroys the object, so each run starts afresh.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/csingleton_mono.h"
#include "protocol/messages.h"
#include "ui/tooltip/tooltip_manager.h"
#include "user/card_data_info.h"
#include "user/game_option_info.h"
#include "user/user_item_type.h"
#include "user/user_post_info.h"
#include "user/user_records.h"
#include "user/user_request_sender.h"

namespace tavoril {

// The tutorial progress bits.
enum class TutorialID : int32_t {
  CreateNicName = 1,
  SkipTutorial = 2,
  MazeEnd = 4,
  LobbyEnd = 8,
  PVPStart = 16,
  PVPEnd = 32,
  EndTutorial = 64,
  QuestionnaireComplete = 128,
};

class UserInfoManager final : public CSingletonMono<UserInfoManager>, public ITooltipUserInfo {
 public:
  static constexpr std::string_view kTitle = "UserInfoManager";
  static constexpr size_t kDeckSlotCount = 8;
  static constexpr size_t kUsedEmoticonCount = 6;

  // Collection entries are shared with the decks that hold them.
  using CardDataMap = std::map<int32_t, std::shared_ptr<CardDataInfo>>;
  using DeckCardArray = std::array<std::shared_ptr<CardDataInfo>, kDeckSlotCount>;  // empty: no card

  // The sender of the tutorial update; the network side sets it. Without one the update is logged
  // and dropped.
  static inline IUserRequestSender* requestSender = nullptr;

  UserInfoManager();
  ~UserInfoManager() override;

  int32_t UseCardCount = 0;
  std::string UserName;
  int32_t AccountUID = 0;
  int32_t m_iGold = 0;
  int32_t m_iJewel = 0;
  int32_t m_iQuestPoint = 0;
  int32_t m_iHonorPoint = 0;
  int32_t m_iRoyalPass = 0;
  int32_t m_curSeasonPassTier = 0;
  int32_t m_curSeasonPassGoldPoint = 0;
  int32_t m_curSeasonPassReceiveGold = 0;
  int32_t m_iTrophy = 0;
  int32_t m_iClass = 0;
  int32_t m_iEXP = 0;
  int32_t m_iMasteryPoint = 0;
  int32_t m_level = 0;
  int32_t tutorialStep = 0;  // TutorialID bits
  std::map<UserItemType, UserTicketItemInfo> DicUserTicketItemList;
  int32_t userWin = 0;
  int32_t userLose = 0;
  int32_t PreferCardID = 0;
  std::vector<DeckCardArray> UserDeckCard;
  int32_t CurDeckCardIndex = 0;
  CardDataMap CardDataDic;  // every card that is not a monster, owned or not
  std::map<int32_t, std::shared_ptr<EmoticonDataInfo>> EmoticonDataDic;
  std::vector<std::shared_ptr<EmoticonDataInfo>> UsedEmoticonList;  // the entries of the map in the use slots
  std::vector<int32_t> BattleMatchCardList;
  std::vector<CardPackInfo> CardPackInfoList;
  int32_t m_iTotalPostCount = 0;
  GameOptionInfo UserGameOptionInfo;
  bool IsTotorialFinishUser = false;         // the tutorial was finished in this run
  bool NeedSendFirstBattleModeInfo = false;  // the battles after that finish report their mode
  int32_t m_iUnReadPostCount = 0;
  std::vector<UserPostInfo> UserPostInfoList;
  int32_t CardPackDirectCashOpenTime = 0;
  int32_t CardPackOpenCashAmount = 0;
  int32_t MazeThemeID = 0;
  std::vector<int32_t> MazeClearList;
  int32_t QuestCardPackID = 0;
  int32_t QuestCardPackNeedPoint = 0;
  int32_t CurrentCooperationThemeID = 0;
  int32_t CurrentCooperationClearedRound = 0;
  std::vector<CooperationRoundRewardInfo> CooperationRoundRewardList;  // of the current theme
  std::string UserUID;

  const std::string& UserNickName() const { return UserName; }
  void SetUserNickName(std::string name) { UserName = std::move(name); }
  int32_t Gold() const { return m_iGold; }
  void SetGold(int32_t v) { m_iGold = v; }
  int32_t Jewel() const { return m_iJewel; }
  void SetJewel(int32_t v) { m_iJewel = v; }
  int32_t QuestPoint() const { return m_iQuestPoint; }
  void SetQuestPoint(int32_t v) { m_iQuestPoint = v; }
  int32_t HonorPoint() const { return m_iHonorPoint; }
  void SetHonorPoint(int32_t v) { m_iHonorPoint = v; }
  int32_t RoyalPass() const { return m_iRoyalPass; }
  void SetRoyalPass(int32_t v) { m_iRoyalPass = v; }
  int32_t SeasonPassTier() const { return m_curSeasonPassTier; }
  void SetSeasonPassTier(int32_t v) { m_curSeasonPassTier = v; }
  int32_t SeasonPassGoldPoint() const { return m_curSeasonPassGoldPoint; }
  void SetSeasonPassGoldPoint(int32_t v) { m_curSeasonPassGoldPoint = v; }
  int32_t SeasonPassReceiveGold() const { return m_curSeasonPassReceiveGold; }
  void SetSeasonPassReceiveGold(int32_t v) { m_curSeasonPassReceiveGold = v; }
  int32_t Trophy() const { return m_iTrophy; }
  void SetTrophy(int32_t v) { m_iTrophy = v; }
  int32_t Class() const { return m_iClass; }
  void SetClass(int32_t v) { m_iClass = v; }
  int32_t EXP() const { return m_iEXP; }
  void SetEXP(int32_t v) { m_iEXP = v; }
  int32_t MasteryPoint() const { return m_iMasteryPoint; }
  void SetMasteryPoint(int32_t v) { m_iMasteryPoint = v; }
  int32_t Level() const { return m_level; }
  void SetLevel(int32_t v) { m_level = v; }
  int32_t TotalPostCount() const { return m_iTotalPostCount; }
  void SetTotalPostCount(int32_t v) { m_iTotalPostCount = v; }
  int32_t UnReadPostCount() const { return m_iUnReadPostCount; }
  void SetUnReadPostCount(int32_t v) { m_iUnReadPostCount = v; }
  int32_t CooperationClearedRound() const { return CurrentCooperationClearedRound; }
  void SetCooperationClearedRound(int32_t v) { CurrentCooperationClearedRound = v; }
  const std::string& UID() const { return UserUID; }
  void SetUID(std::string uid) { UserUID = std::move(uid); }
  int32_t CooperationThemeID() const { return CurrentCooperationThemeID; }
  std::string Gold_txt() const;
  std::string Jewel_txt() const;

  // Loading and the whole state.
  // Before the user-data reply fills the state: goods, counts and names back to 0 or empty, the
  // card-pack constants read again, cooperation and tickets emptied, the options read from the
  // device, the tutorial flags cleared.
  void Init();
  // Takes the collection over, then rebuilds the decks from it.
  void SetUserData(std::string name, int32_t auid, int32_t win, int32_t lose, CardDataMap collection,
                   const std::vector<std::vector<int32_t>>& deckLists);
  // The previous decks are dropped; each deck of up to eight ids refers to the collection's
  // entries, a slot staying empty for an id the collection lacks.
  void SetUserDeckInfo(const std::vector<std::vector<int32_t>>& deckLists);
  void SetUserGoodsData(int32_t gold, int32_t jewel, int32_t questPoint, int32_t honorPoint,
                        int32_t royalPass);
  void GetUserData(const NetworkTavoril::S2C_User_Load_Data*) {}
  void Clear() override;

  // Items and rewards. Counts are added in 64 bits and held within the field's range.
  void AddUserItem(int32_t itemId, int32_t count);
  void RemoveUserItem(int32_t itemId, int32_t count);
  // Whether the goods of the item type (not an item id) hold at least `needed`.
  bool NeedCostItemCount(UserItemType itemType, int32_t needed) const;
  // Adds each item, then refreshes the lobby's goods.
  void AddUserItemInfo(const std::vector<UserItemInfo>& items);
  std::vector<UserItemInfo> AddReward(const std::vector<UserItemInfo>& items);
  // The items, followed by the merged card rewards.
  std::vector<UserItemInfo> AddReward(const std::vector<UserItemInfo>& items,
                                      const std::vector<RewardCardInfo>& cards);
  // One (card id, count) entry per distinct card; a card the collection lacks is skipped.
  std::vector<UserItemInfo> AddRewardCard(const std::vector<RewardCardInfo>& cards);
  std::vector<UserItemInfo> RemoveReward(const std::vector<UserItemInfo>& items);
  // Sets the goods of the item's type to `count`; gives the change. None for an unknown item.
  std::optional<UserItemInfo> ChangeValueUserItem(int32_t itemId, int32_t count);
  // Applies totals instead of additions; gives the changes.
  std::vector<UserItemInfo> SetReward(const std::vector<UserItemInfo>& items,
                                      const std::vector<RewardCardInfo>& cards);

  // Tickets, keyed by ticket type 201 to 204.
  void AddUserTicketItemInfo(int32_t itemId, int32_t count, int32_t maxCount, int64_t resetTime);
  void UpdateUserTicketItemCount(int32_t itemId, int32_t count);
  int32_t GetUserTicketItemCount(UserItemType type) const;
  int32_t GetMaxUserTicketItemCount(UserItemType type) const;
  // Hours and minutes to the ticket's next reset ("-" when none is left or known).
  std::string GetUserTicketResetRemainTimeInfo(UserItemType type) const;

  // Collection and decks. A deck index outside the deck list gives none and changes nothing.
  std::optional<DeckCardArray> GetDeckCardList(int32_t index, bool change);
  std::optional<DeckCardArray> GetCurDeckCardList();
  int32_t GetNewCardCount() const;
  int32_t GetEnableLevelupCardCount() const;
  int32_t GetValidCardPackCount() const;

  // Emoticons: every EMOTICONDATA row, the first six in use; only while none are known yet.
  void InitializeEmoticonData();

  // Mail.
  void SetPostCount(int32_t total, int32_t unread);
  void AddPostInfo(const NetworkTavoril::PostInfo* post);
  void SetPostReadInfo(int32_t postId);
  // The first mail of that id, until the mail list changes; none for ids of 0 or less.
  UserPostInfo* GetPostInfo(int32_t postId);

  // Maze and cooperation progress.
  bool IsClearedMaze(int32_t mazeId) const;
  void SetCooperationThemeID(int32_t themeId);
  std::optional<CooperationRoundRewardInfo> GettCooperationRoundRewardInfo(int32_t index) const;
  int32_t GetLastReceivedCooperationRewardRound() const;
  void UpdateCooperationClearedRound(int32_t round);

  // The class of a trophy count: CLASSDATA ids from 1, each row's Trophy the lowest count of its
  // class; 0 below the first.
  int32_t GetClass(int32_t trophy) const;

  // Tutorial progress.
  bool CheckTutorial(int32_t bits) const { return (tutorialStep & bits) != 0; }
  bool CheckTutorial(TutorialID id) const { return CheckTutorial(static_cast<int32_t>(id)); }
  // Adds the bits and sends the whole set to the server.
  void SetTutorialStep(int32_t bits);
  void SetTutorialStep(TutorialID id) { SetTutorialStep(static_cast<int32_t>(id)); }
  bool EndTutorial() const { return tutorialStep > static_cast<int32_t>(TutorialID::EndTutorial); }

  // Options.
  // Reads the option values from the device preferences and applies frame rate, frame-rate
  // overlay and volumes.
  void InitializeClientGameOption();
  GameOptionInfo GetUserGameOptionInfo() const { return UserGameOptionInfo; }
  // Writes the values that changed to the preferences (without forcing the file out) and makes
  // them current; nothing when none changed. Applies nothing: the option screen does that.
  void SaveUserGameOptionInfo(const GameOptionInfo& options);

  // What the tooltips read.
  int CurrentClass() const override { return m_iClass; }
  std::optional<CardIcons> FindCard(int cardId) const override;

 protected:
  void OnDestroy() override;

 private:
  void ReleaseTooltipHook();
};

}  // namespace tavoril
