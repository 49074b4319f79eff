#pragma once
// What a dropped card does, decided from what the drag manager sees at the drop and nothing else,
// so that every drop rule can be checked without a screen. The drag manager feeds it and carries
// out the answer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/flow/cards/slot.h"
#include "data/tbl.h"
#include "engine/core/math.h"
#include "user/card_info.h"

namespace tavoril {

// A slot as a drop sees it.
struct DropSlot {
  bool IsBattleSlot = false;
  WorldSlotType BattleSlotType = WorldSlotType::None;
  int32_t SlotIndex = 0;
  CardInfo card;
  bool isSource = false;  // the dragged slot itself

  bool IsMine() const { return BattleSlotType == WorldSlotType::Mine; }
  bool IsEnemy() const { return BattleSlotType == WorldSlotType::Enemy; }
};

// The dragged card and where it comes from.
struct DropSource {
  DropSlot slot;
  TBL::E_SUPPORTTYPE supportType = TBL::E_SUPPORTTYPE::None;  // of the card's row; None without one
  bool hasCardRow = false;
};

// The trash can at the drop.
struct DropTrash {
  bool pointed = false;
  bool lastCharacterCard = false;   // the dragged card is the player's last character card
  bool haveCharacterCard = false;   // the player keeps a character card after the delete
};

// A shown hand slot at the drop, in display order.
struct DropHandSlot {
  DropSlot slot;
  bool overlapsCard = false;     // its rectangle overlaps the floating card's
  bool containsPointer = false;  // its rectangle holds the pointer
};

// The hand grid at the drop.
struct DropHand {
  bool pointerInGrid = false;
  std::vector<DropHandSlot> list;  // the shown hand slots
  int32_t NullCardIndex = -10;     // the placeholder's position; below 0 when not in the grid
  std::optional<DropSlot> parked;  // the first parked hand slot, when there is one
};

// The battle's standing rules for the drop.
struct DropRules {
  int32_t maxGrade = 0;            // "MAX_CARD_GRADE"
  bool roomForCharacter = true;    // the board takes another character
  bool coop = false;
  int32_t coopCharacterCount = 0;  // the co-op limit shown in the refusal
  bool tutorial = false;
  bool destroyEffectPlaying = false;
};

enum class DropKind {
  Release,       // the card goes back where it came from
  ReleaseReset,  // the same, only showing a board card's face again
  Swap,
  SupportCombine,
  Combine,
  SetTrap,
  SetUtilCard,
  Delete,
};

enum class DropTargetKind { None, Pointed, HandList, Parked };

struct DropAction {
  DropKind kind = DropKind::Release;
  DropTargetKind target = DropTargetKind::None;
  int32_t handListIndex = -1;       // with HandList: the position in the hand list
  int32_t NullCardIndexCheckReturn = -10;  // with Parked: where the returning card goes
  std::string ticker;               // shown after the release: a string-table key, or a text
  bool tickerIsKey = true;
  int32_t tutorialSoulPoints = 0;   // a tutorial delete: the soul points the player gains

  bool operator==(const DropAction&) const = default;
};

// The drop of the dragged card with the pointer over `target` (none) or the trash can.
DropAction DecideDrop(const DropSource& source, const std::optional<DropSlot>& target, const DropTrash& trash,
                      const DropHand& hand, const DropRules& rules);

// The operations' own refusals, shared with their public forms: the release and its ticker when
// the operation may not go ahead, else the operation.
DropAction DecideSwap(const DropSlot& source, const DropSlot& target, const DropRules& rules);
DropAction DecideCombine(const DropSlot& source, const DropSlot& target, const DropRules& rules);
DropAction DecideDelete(const DropSlot& source, const DropTrash& trash, const DropRules& rules);

// A trap's range as (column offset, row offset) pairs; none for a range the preview does not show.
std::vector<engine::Vec2> TrapRangeOffsets(TBL::E_TARGETRANGETYPE type);
// The cells of that range around a board cell that stay on a board of `columns` x `rows`.
std::vector<int32_t> TrapPreviewCells(int32_t posIndex, const std::vector<engine::Vec2>& offsets, int32_t columns,
                                      int32_t rows);

}  // namespace tavoril
