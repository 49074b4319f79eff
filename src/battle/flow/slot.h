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

enum class SlotEffectType : int32_t { Move = 0, Init = 1, Combine = 2, AddSupport = 3, Reset = 4, Monster = 5, BossMonster = 6 };

class Slot : public engine::Component {
 public:
  using SupportCardMap = std::map<int32_t, CardInfo>;

  int32_t SlotIndex = 0;  // hand slot number or cell index
  int32_t lineIndex = 0;  // board line, selecting the screen's effect pivot
  bool IsBattleSlot = false;
  WorldSlotType BattleSlotType = WorldSlotType::None;
  CardInfo m_CardInfo;
  // The support cards stacked on the card, one per card id; none once dropped.
  std::optional<SupportCardMap> SupportCard;

  bool IsEnemyBattleSlot() const { return BattleSlotType == WorldSlotType::Enemy; }
  bool IsMyBattleSlot() const { return BattleSlotType == WorldSlotType::Mine; }
  bool IsAllianceBattleSlot() const { return BattleSlotType == WorldSlotType::Alliance; }

  // The card; the support cards go with the old one.
  void SetCardInfo(int32_t id, int32_t grade, int32_t level, TBL::E_CARDTYPE type);
  void ResetCardInfo();
  // A card id already stacked is replaced only by a higher grade.
  void AddSupportCard(const CardInfo* supportCard);
  // Without a card face nothing is drawn yet: the slot stays where it is.
  void SetSlotDeck() {}
  void RefreshCard(bool production) { (void)production; }
  // The effect's sound and the borrowed effect card; the faces' tweens come with the faces.
  void SetSlotEffect(SlotEffectType type, Slot* source);
};

}  // namespace tavoril
