#pragma once
// A hand, production or board slot of the battle screen: what the screen sets when it makes the
// slots, and the card it holds.
#include <cstdint>
#include <map>
#include <optional>

#include "data/user/card_info.h"
#include "engine/core/object.h"

namespace tavoril {

// The side of a board slot.
enum class WorldSlotType : int32_t { None = 0, Enemy = 1, Alliance = 2, Mine = 3 };

class Slot : public engine::Component {
 public:
  int32_t SlotIndex = 0;  // hand slot number or cell index
  int32_t lineIndex = 0;  // board line, selecting the screen's effect pivot
  bool IsBattleSlot = false;
  WorldSlotType BattleSlotType = WorldSlotType::None;
  CardInfo m_CardInfo;
  // The support cards stacked on the card, one per card id; none once dropped.
  std::optional<std::map<int32_t, CardInfo>> SupportCard;

  bool IsEnemyBattleSlot() const { return BattleSlotType == WorldSlotType::Enemy; }
  bool IsMyBattleSlot() const { return BattleSlotType == WorldSlotType::Mine; }
  bool IsAllianceBattleSlot() const { return BattleSlotType == WorldSlotType::Alliance; }
};

}  // namespace tavoril
