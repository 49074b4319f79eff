/*
 * Tells the drag manager when the pointer enters or leaves the can, passing null on leaving, and
 * replays the soul effect on request.
 */
#include "battle/flow/cards/trash_can.h"

#include "battle/flow/cards/card_drag_manager.h"

namespace tavoril {

void TrashCan::Awake() {
  // On and off once, so that it starts hidden.
  if (engine::Object* effect = SoulEffectUnit.get()) {
    effect->SetActive(true);
    effect->SetActive(false);
  }
}

void TrashCan::SoulEffect() {
  engine::Object* effect = SoulEffectUnit.get();
  if (!effect) return;
  // Switched off first, since activating an object that is already active would not restart it.
  effect->SetActive(false);
  effect->SetActive(true);
}

void TrashCan::OnPointerEnter(engine::ui::PointerEventData&) {
  if (auto* manager = CardDragManager::Instance()) manager->TrashCanPointing(this);
}

void TrashCan::OnPointerExit(engine::ui::PointerEventData&) {
  if (auto* manager = CardDragManager::Instance()) manager->TrashCanPointing(nullptr);
}

}  // namespace tavoril
