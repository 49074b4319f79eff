// The slot's drag and pointer-over handlers, which feed the drag manager.
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/card.h"
#include "battle/flow/cards/card_drag_manager.h"
#include "battle/flow/cards/slot.h"

namespace tavoril {

namespace {
using TBL::E_CARDTYPE;

// Matches the two card types for which OnPointerEnter shows a checker, so that OnPointerExit knows
// there is one to remove. A type added there has to be added here too, or its checker would stay
// up when the pointer leaves.
bool Previewed(const CardInfo& dragged) {
  return dragged.m_eCardType == E_CARDTYPE::Trap || dragged.m_eCardType == E_CARDTYPE::Character;
}
}  // namespace

// IsDragging is set only once every check has passed. OnDrag and OnEndDrag test it first, so a
// refused drag has no further effect in either of them.
void Slot::OnBeginDrag(engine::ui::PointerEventData& data) {
  ShowCardInfoTooltip(false);
  CardDragManager* manager = CardDragManager::Instance();
  if (!manager || manager->m_bPlayCardDestroyEffect) return;
  StopCardEtcEffect();
  if (IsEnemyBattleSlot() || !m_CardInfo.IsValid()) return;
  if (!BattleManager::Exists() || !BattleManager::Instance()->m_bDrawCardEffectComplete) return;
  if (IsBattleSlot) {
    if (!IsMyBattleSlot()) return;
    if (Card* face = card.get()) face->GetObject().SetActive(false);
  } else {
    // The hand position is read before SetSlotWaiting and UpdateCard change the slot and the hand,
    // because a released card goes back to it.
    index = manager->Index(this);
    SetSlotWaiting();
    manager->UpdateCard();
  }
  manager->SelectCard(this);
  IsDragging = true;
  if (Card* face = manager->card.get())
    face->GetObject().GetTransform().localScale =
        manager->InBattlefield(data.position) ? engine::Vec3{0.8f, 0.8f, 1} : engine::Vec3::One();
}

void Slot::OnDrag(engine::ui::PointerEventData& data) {
  if (!IsDragging) return;
  if (CardDragManager* manager = CardDragManager::Instance()) manager->MoveCard(data.position);
}

void Slot::OnEndDrag(engine::ui::PointerEventData& data) {
  if (!IsDragging) return;
  CardDragManager* manager = CardDragManager::Instance();
  if (manager) manager->DragEnd(data.position);
  // Cleared after DragEnd, so the manager still sees the slot as dragging while it settles the
  // drop, and cleared even when there is no manager, so the slot cannot stay stuck in a drag.
  IsDragging = false;
  if (manager) {
    manager->DisplayCheckerRemove();
    manager->ResetCardUIEffect(false);
  }
}

void Slot::OnPointerEnter(engine::ui::PointerEventData&) {
  CardDragManager* manager = CardDragManager::Instance();
  if (!manager) return;
  manager->PointingCard(this);
  if (!IsBattleSlot) return;
  IsInPointer = true;
  // CurCardInfo is consulted only while the manager has a current slot.
  if (!manager->CurSlot) return;
  const CardInfo& dragged = manager->CurCardInfo;
  if (dragged.m_eCardType == E_CARDTYPE::Trap) manager->DisplayTrapChecker(SlotIndex);
  if (dragged.m_eCardType == E_CARDTYPE::Character) manager->DisplayCharacterAttackRangeChecker(SlotIndex);
}

void Slot::OnPointerExit(engine::ui::PointerEventData&) {
  CardDragManager* manager = CardDragManager::Instance();
  if (IsBattleSlot) {
    IsInPointer = false;
    RefreshSlotState(SlotState::None);
    if (manager && manager->CurSlot && Previewed(manager->CurCardInfo)) manager->DisplayCheckerRemove();
  }
  if (manager) manager->PointingCard(nullptr);
}

}  // namespace tavoril
