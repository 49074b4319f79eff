/*
 * Turns game events into name and parameter lists and records them. Each SendAE method starts its
 * list with Begin, adds its own pairs as text and passes the list to LogEvent, which writes one
 * JSON line to the log file and then keeps the event in memory. The memory queue drops its oldest
 * entries past sentLimit_, and the file is set aside past logRollBytes_. Some events are dropped
 * while EnableSendEvent is false; the others are recorded regardless.
 */
#include "app/services/analytics_event_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/system_def.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tavoril {

namespace {
std::string Flag(bool b) { return b ? "True" : "False"; }
std::string Zone(NetworkTavoril::BattleZoneType t) { return NetworkTavoril::EnumNameBattleZoneType(t); }
}  // namespace

// Forgets the user as well as turning sending on, so SetUserInfo has to come after it.
void AnalyticsEventManager::Initialize() {
  EnableSendEvent = true;
  UserID.clear();
}

void AnalyticsEventManager::SetUserInfo(const std::string& uid) {
  if (!uid.empty()) UserID = uid;
}

// For UserID "abc", class level 3 and DozozLevel 12 the result is "UID:abc,CL:3,SL12".
std::string AnalyticsEventManager::GetUserInfoString(int32_t ClassLevel, int32_t DozozLevel) const {
  return fmt::format("UID:{},CL:{},SL{}", UserID, ClassLevel, DozozLevel);
}

std::string AnalyticsEventManager::GetCurrentDateString() {
  DateTime now = SystemDef::LocalNow();
  // Hours 0 to 11 get AM and 12 to 23 get PM, so midnight is AM and noon is PM.
  return now.ToString() + (now.Hour() < 12 ? " AM" : " PM");
}

// The two pairs that lead each event's list; callers append theirs behind them, and that order
// reaches the log.
AnalyticsEventManager::Parameters AnalyticsEventManager::Begin(int32_t ClassLevel, int32_t DozozLevel) const {
  return {{"USERINFO", GetUserInfoString(ClassLevel, DozozLevel)}, {"DATEINFO", GetCurrentDateString()}};
}

void AnalyticsEventManager::SetSentEventLimit(size_t limit) {
  // A limit of 0 becomes 1, and a lowered limit drops the oldest surplus at once instead of at the
  // next event.
  sentLimit_ = std::max<size_t>(1, limit);
  while (sent_.size() > sentLimit_) sent_.pop_front();
}

void AnalyticsEventManager::AppendToLog(const std::string& line) const {
  auto* world = engine::World::TryCurrent();
  // Without a world there is no data folder, so the line is not written; LogEvent still keeps the
  // event in memory.
  if (!world) return;
  const auto path = world->DataFolder() / kLogFile;
  std::error_code ec;
  // A missing file sets ec, which skips the roll and lets the append below create it. With the
  // default 1048576 bytes, a file of 1048500 rolls for a line of 100 but not for one of 76, which
  // just fits. The size > 0 test keeps an oversized line from rolling an empty file.
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // A line that would take the log past its size starts a new one; the previous old log goes.
  if (!ec && size > 0 && size + line.size() > logRollBytes_) {
    std::filesystem::rename(path, world->DataFolder() / kOldLogFile, ec);
    // After a failed rename the line still goes to the current file, which then grows past the
    // limit, and the next line tries again.
    if (ec) engine::log::Warn("analytics: the log could not be rolled over: {}", ec.message());
  }
  std::ofstream out(path, std::ios::app);
  if (out) out << line;
}

void AnalyticsEventManager::LogEvent(std::string_view name, Parameters parameters) {
  nlohmann::json line{{"event", name}, {"params", nlohmann::json::array()}};
  // Each pair becomes a two-element array, as in ["WIN","True"], so the log keeps the order of the
  // parameters and any repeated key.
  for (auto& [k, v] : parameters) line["params"].push_back({k, v});
  AppendToLog(line.dump() + '\n');
  // The developer log names the event only: its parameters carry the player's id.
  engine::log::Debug("analytics: {} ({} parameters)", name, parameters.size());
  // The move empties parameters, so the log line and the count above have to be taken first.
  sent_.push_back({std::string(name), std::move(parameters)});
  ++totalSent_;
  while (sent_.size() > sentLimit_) sent_.pop_front();
}

void AnalyticsEventManager::SendAE_BattleResult(const AE_BattleResultInfo* info) {
  if (!info || !EnableSendEvent) return;
  Parameters p = Begin(info->ClassLevel, info->DozozLevel);
  p.emplace_back("BATTLEZONE", Zone(info->BattleType));
  p.emplace_back("MAP", std::to_string(info->MapID));
  p.emplace_back("LASTROUND", std::to_string(info->LastRound));
  p.emplace_back("WIN", Flag(info->IsWin));
  for (size_t i = 0; i < info->DeckCardInfos.size(); ++i) {
    const AE_CardInfo& c = info->DeckCardInfos[i];
    // Keys count from 1: a first card with id 1001 at level 5 gives DECKCARD_1 = "1001[5]". An
    // empty deck adds no such key.
    p.emplace_back(fmt::format("DECKCARD_{}", i + 1), fmt::format("{}[{}]", c.CardID, c.CardLevel));
  }
  p.emplace_back("CARDCREATE", std::to_string(info->CardCreateCount));
  p.emplace_back("CARDDESTROY", std::to_string(info->CardDestroyCount));
  p.emplace_back("SOULCHARGE", std::to_string(info->SoulChargeCount));
  p.emplace_back("SOULGIVE", std::to_string(info->SoulGiveCount));
  p.emplace_back("CHANGETROPHY", std::to_string(info->ChangeTrophy));
  p.emplace_back("USEDAUTO", Flag(info->UsedAuto));
  p.emplace_back("MATCHAI", Flag(info->MatchAI));
  LogEvent(AnalyticsEvent::BATTLE_RESULT, std::move(p));
}

void AnalyticsEventManager::SendAE_BattleGiveup(int32_t ClassLevel, int32_t DozozLevel,
                                                NetworkTavoril::BattleZoneType BattleType,
                                                int32_t GiveupRound) {
  if (!EnableSendEvent) return;
  Parameters p = Begin(ClassLevel, DozozLevel);
  p.emplace_back("BATTLEZONE", Zone(BattleType));
  p.emplace_back("ROUND", std::to_string(GiveupRound));
  LogEvent(AnalyticsEvent::BATTLE_GIVEUP, std::move(p));
}

// Does not look at EnableSendEvent, nor do the class, card, first-play, season pass and quest
// events below, so these are recorded even before Initialize.
void AnalyticsEventManager::SendAE_DozozLevelUP(int32_t ClassLevel, int32_t DozozLevel) {
  LogEvent(AnalyticsEvent::DOZOZ_LEVELUP, Begin(ClassLevel, DozozLevel));
}

void AnalyticsEventManager::SendAE_ClassLevelUP(int32_t ClassLevel, int32_t DozozLevel) {
  LogEvent(AnalyticsEvent::CLASS_LEVELUP, Begin(ClassLevel, DozozLevel));
}

void AnalyticsEventManager::SendAE_CardLevelUP(int32_t ClassLevel, int32_t DozozLevel, int32_t CardID,
                                               int32_t CardLevel) {
  Parameters p = Begin(ClassLevel, DozozLevel);
  p.emplace_back("CARDID", std::to_string(CardID));
  p.emplace_back("CARDLEVEL", std::to_string(CardLevel));
  LogEvent(AnalyticsEvent::CARD_LEVELUP, std::move(p));
}

void AnalyticsEventManager::SendAE_FirstPlayBattleMode(int32_t ClassLevel, int32_t DozozLevel,
                                                       bool IsTutorialSkip,
                                                       NetworkTavoril::BattleZoneType BattleType,
                                                       std::string_view socialType) {
  Parameters p = Begin(ClassLevel, DozozLevel);
  p.emplace_back("SKIPTUTORIAL", Flag(IsTutorialSkip));
  p.emplace_back("BATTLEZONE", Zone(BattleType));
  p.emplace_back("SOCIALTYPE", std::string(socialType));
  LogEvent(AnalyticsEvent::FIRSTPLAY_BATTLEMODE, std::move(p));
}

void AnalyticsEventManager::SendAE_SeasonPassReward(int32_t ClassLevel, int32_t DozozLevel,
                                                    int32_t SeasonPassTier) {
  Parameters p = Begin(ClassLevel, DozozLevel);
  p.emplace_back("TIER", std::to_string(SeasonPassTier));
  LogEvent(AnalyticsEvent::SEASONPASS_REWARD, std::move(p));
}

void AnalyticsEventManager::SendAE_QuestReward(int32_t ClassLevel, int32_t DozozLevel, int32_t RewardID,
                                               int64_t RewardCount, bool IsDaily) {
  Parameters p = Begin(ClassLevel, DozozLevel);
  p.emplace_back("REWARDID", std::to_string(RewardID));
  p.emplace_back("REWARDCOUNT", std::to_string(RewardCount));
  p.emplace_back("DAILYQUEST", Flag(IsDaily));
  LogEvent(AnalyticsEvent::QUEST_REWARD, std::move(p));
}

void AnalyticsEventManager::SendAE_DisconnectServer(int32_t ClassLevel, int32_t DozozLevel) {
  // Tests the flag again, like the two battle events.
  if (!EnableSendEvent) return;
  LogEvent(AnalyticsEvent::DISCONNECTSERVER, Begin(ClassLevel, DozozLevel));
}

}  // namespace tavoril
