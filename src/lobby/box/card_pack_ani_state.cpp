/*
 * Polls an animator each frame and turns state entries and taps into calls on the opening screen's
 * CardPack. An entry arms reset, and the next press while the state lasts uses it up. Without an
 * animator or a controller, nothing happens that frame.
 */
#include "lobby/box/card_pack_ani_state.h"

#include "engine/ui/event_system.h"
#include "lobby/box/card_pack.h"
#include "lobby/box/card_pack_open_popup.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {

void CardPackAniState::Awake() {
  if (!animator) animator = engine::HandleOf(GetObject().GetComponent<engine::anim::Animator>());
}

CardPack* CardPackAniState::Controller() {
  if (!UIManager::IsInstancing()) return nullptr;
  auto* screen = dynamic_cast<CardPackOpenPopup*>(UIManager::Instance()->cardPackOpenPopup.get());
  return screen ? screen->cardPack.get() : nullptr;
}

void CardPackAniState::Update() {
  engine::anim::Animator* a = animator.get();
  CardPack* pack = Controller();
  if (!a || !pack) return;
  const bool inState = a->CurrentState() == stateName;
  // Comparing entry counts, not names, also catches the same state being entered again.
  if (a->EntryCount() != seenEntries_) {
    seenEntries_ = a->EntryCount();
    if (inState) OnStateEnter(*pack);
  }
  if (inState && reset && engine::ui::Input::PointerDownThisFrame()) OnTap(*pack);
}

void CardPackAniState::OnStateEnter(CardPack& pack) {
  reset = true;
  // Refresh comes before counting, because SetCardDisplay stops the running count.
  if (cardRefresh) pack.SetCardDisplay();
  if (counting) pack.StartCardCountAction();
  if (OnCountingUI) pack.CountingUI();
}

void CardPackAniState::OnTap(CardPack& pack) {
  reset = false;
  if (FirstOpen) pack.FirstOpen();
  if (NextItem) {
    if (auto* model = pack.card.get()) model->SetActive(false);
    pack.Open();
  }
  // Tested after Open, which clears IsFirstOpen when another item follows.
  if (NextAni && !pack.IsFirstOpen)
    if (auto* a = animator.get()) a->SetTrigger("Action_End");
}

}  // namespace tavoril
