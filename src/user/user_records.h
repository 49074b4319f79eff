#pragma once
// The small value records of the player's state, of rewards and of battle participants.
#include <cstdint>
#include <string>

#include "app/system_def.h"
#include "engine/core/math.h"

namespace tavoril {

// An item and a count: rewards, costs, mail attachments. In card reward lists ItemID holds a
// card id.
struct UserItemInfo {
  int32_t ItemID = 0;
  int32_t ItemCount = 0;

  UserItemInfo() = default;
  UserItemInfo(int32_t itemId, int32_t itemCount) : ItemID(itemId), ItemCount(itemCount) {}
  bool operator==(const UserItemInfo&) const = default;
};

// One ticket type's count, maximum and next reset (Unix seconds).
struct UserTicketItemInfo {
  int32_t TicketItemID = 0;
  int32_t TicketItemCount = 0;
  int32_t TicketItemMaxCount = 0;
  int64_t TicketItemResetTime = 0;

  UserTicketItemInfo(int32_t id, int32_t count, int32_t maxCount, int64_t resetTime)
      : TicketItemID(id),
        TicketItemCount(count),
        TicketItemMaxCount(maxCount),
        TicketItemResetTime(resetTime) {}
};

// A deck card of a battle participant.
struct UserDeckCardInfo {
  int32_t DeckIndex = 0;
  int32_t CardID = 0;
  int32_t CardLevel = 0;

  UserDeckCardInfo() = default;
  UserDeckCardInfo(int32_t deckIndex, int32_t cardId, int32_t cardLevel)
      : DeckIndex(deckIndex), CardID(cardId), CardLevel(cardLevel) {}
  void Reset() { DeckIndex = CardID = CardLevel = 0; }
};

// A card reward: for a card already owned, Level is added to its level.
struct RewardCardInfo {
  int32_t CardID = 0;
  int32_t CardCount = 0;
  int32_t Level = 0;
};

// A reward item and the screen position its reward effect starts from.
struct RewardActionData {
  UserItemInfo itemInfo;
  engine::Vec3 EffectPos;

  RewardActionData(UserItemInfo item, engine::Vec3 effectPos) : itemInfo(item), EffectPos(effectPos) {}
};

// A reward round of the current cooperation theme.
struct CooperationRoundRewardInfo {
  int32_t RewardRound = 0;
  int32_t RewardID = 0;
};

// The player's state of one emoticon.
struct EmoticonDataInfo {
  int32_t EmoticonID = 0;
  std::string ImagePath;
  bool IsHaved = false;
  bool IsUsed = false;
  int64_t GetTime = 0;
};

// One card-pack slot as the server reports it (times in Unix seconds).
struct CardPackInfo {
  CardPackInfo(int32_t slotId = 0, int32_t id = 0, int32_t cls = 0, int64_t open = 0, int64_t wait = 0,
                        int64_t reserve = 0, bool openComplete = false)
      : SlotId(slotId), Id(id), Class(cls), OpenComplete(openComplete) {
    openTime(open);
    waitTime(wait);
    reserveTime(reserve);
  }

  int32_t SlotId = 0;
  int32_t Id = 0;  // the pack's item id; 0 or less: an empty slot
  int32_t Class = 0;
  int64_t LOpenTime = 0;
  int64_t LWaitTime = 0;
  int64_t LReserveTime = 0;
  bool OpenComplete = false;
  // The three times on the UTC+9 wall clock, kept beside their Unix seconds by the setters.
  DateTime OpenTime;
  DateTime WaitTime;
  DateTime ReserveTime;

  int64_t openTime() const { return LOpenTime; }
  int64_t waitTime() const { return LWaitTime; }
  int64_t reserveTime() const { return LReserveTime; }
  void openTime(int64_t unixSeconds) { OpenTime = SetTime(LOpenTime, unixSeconds); }
  void waitTime(int64_t unixSeconds) { WaitTime = SetTime(LWaitTime, unixSeconds); }
  void reserveTime(int64_t unixSeconds) { ReserveTime = SetTime(LReserveTime, unixSeconds); }

 private:
  static DateTime SetTime(int64_t& field, int64_t unixSeconds) {
    field = unixSeconds;
    return SystemDef::ConvertFromUnixTimestamp(static_cast<double>(unixSeconds));
  }
};

}  // namespace tavoril
