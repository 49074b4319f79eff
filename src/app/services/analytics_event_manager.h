#pragma once
// Player events for the analytics service. There is no analytics service here: each event is
// recorded (the latest kept in memory, every one appended to "analytics_events.log" in the data
// folder) as the service would receive it. The log rolls over to "analytics_events.log.1" at a
// size, so neither grows without bound in a long session.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/csingleton_mono.h"
#include "protocol/enums_generated.h"

namespace tavoril {

struct AnalyticsEvent {
  static constexpr std::string_view BATTLE_RESULT = "sr_battle_result";
  static constexpr std::string_view BATTLE_GIVEUP = "sr_battle_giveup";
  static constexpr std::string_view DOZOZ_LEVELUP = "sr_dozoz_levelup";
  static constexpr std::string_view CLASS_LEVELUP = "sr_class_levelup";
  static constexpr std::string_view CARD_LEVELUP = "sr_card_levelup";
  static constexpr std::string_view FIRSTPLAY_BATTLEMODE = "sr_firstplay_battlemode";
  static constexpr std::string_view SEASONPASS_REWARD = "sr_seasonpass_reward";
  static constexpr std::string_view QUEST_REWARD = "sr_quest_reward";
  static constexpr std::string_view DISCONNECTSERVER = "sr_disconnectserver";
};

struct AE_CardInfo {
  int32_t CardID = 0;
  int32_t CardLevel = 0;
  AE_CardInfo() = default;
  AE_CardInfo(int32_t id, int32_t level) : CardID(id), CardLevel(level) {}
};

// One finished battle, filled by the battle flow.
struct AE_BattleResultInfo {
  int32_t ClassLevel = 0;
  int32_t DozozLevel = 0;
  int32_t MapID = 0;
  NetworkTavoril::BattleZoneType BattleType = NetworkTavoril::BattleZoneType_None;
  int32_t LastRound = 0;
  bool IsWin = false;
  std::vector<AE_CardInfo> DeckCardInfos;
  int32_t CardCreateCount = 0;
  int32_t CardDestroyCount = 0;
  int32_t SoulChargeCount = 0;
  int32_t SoulGiveCount = 0;
  int32_t ChangeTrophy = 0;
  bool UsedAuto = false;
  bool MatchAI = false;
};

class AnalyticsEventManager : public CSingletonMono<AnalyticsEventManager> {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;
  struct SentEvent {
    std::string name;
    Parameters parameters;
  };
  static constexpr const char* kLogFile = "analytics_events.log";
  static constexpr const char* kOldLogFile = "analytics_events.log.1";
  static constexpr size_t kDefaultSentEventLimit = 256;
  static constexpr uintmax_t kDefaultLogRollBytes = 1 << 20;

  bool EnableSendEvent = false;
  std::string UserID;

  void Initialize();
  bool IsEnableSendEvent() const { return EnableSendEvent; }
  // A non-empty id replaces the user id; an empty one leaves it.
  void SetUserInfo(const std::string& uid);
  std::string GetUserInfoString(int32_t ClassLevel, int32_t DozozLevel) const;
  // The device's local time: "yyyy-MM-dd HH:mm:ss tt".
  static std::string GetCurrentDateString();

  // Sent only with a record, and only while sending is enabled.
  void SendAE_BattleResult(const AE_BattleResultInfo* info);
  // Sent only while sending is enabled.
  void SendAE_BattleGiveup(int32_t ClassLevel, int32_t DozozLevel, NetworkTavoril::BattleZoneType BattleType,
                           int32_t GiveupRound);
  void SendAE_DozozLevelUP(int32_t ClassLevel, int32_t DozozLevel);
  void SendAE_ClassLevelUP(int32_t ClassLevel, int32_t DozozLevel);
  void SendAE_CardLevelUP(int32_t ClassLevel, int32_t DozozLevel, int32_t CardID, int32_t CardLevel);
  // socialType: the member name of the player's sign-in platform ("Guest", "GooglePlay", ...).
  void SendAE_FirstPlayBattleMode(int32_t ClassLevel, int32_t DozozLevel, bool IsTutorialSkip,
                                  NetworkTavoril::BattleZoneType BattleType, std::string_view socialType);
  void SendAE_SeasonPassReward(int32_t ClassLevel, int32_t DozozLevel, int32_t SeasonPassTier);
  void SendAE_QuestReward(int32_t ClassLevel, int32_t DozozLevel, int32_t RewardID, int64_t RewardCount,
                          bool IsDaily);
  // Sent only while sending is enabled.
  void SendAE_DisconnectServer(int32_t ClassLevel, int32_t DozozLevel);

  // The latest events recorded, oldest first.
  const std::deque<SentEvent>& SentEvents() const { return sent_; }
  // Every event recorded since the manager was made, the dropped ones included.
  uint64_t TotalSentEvents() const { return totalSent_; }
  // How many events are kept in memory; at least one.
  void SetSentEventLimit(size_t limit);
  // The size past which the log file is set aside as the old log and begun anew.
  void SetLogRollBytes(uintmax_t bytes) { logRollBytes_ = bytes; }

 private:
  Parameters Begin(int32_t ClassLevel, int32_t DozozLevel) const;
  void LogEvent(std::string_view name, Parameters parameters);
  void AppendToLog(const std::string& line) const;

  std::deque<SentEvent> sent_;
  size_t sentLimit_ = kDefaultSentEventLimit;
  uint64_t totalSent_ = 0;
  uintmax_t logRollBytes_ = kDefaultLogRollBytes;
};

}  // namespace tavoril
