/*
 * Runs a menu worked in one press, drag and release: the handle's events open it and mark the
 * drag, while the entries under the pointer write Select. MenuDrag tells the two kinds of release
 * apart, so the pointer-up of a drag leaves the menu and Select for DragEnd to act on.
 */
#include "battle/screen/battle_menu.h"

#include "battle/screen/battle_ui.h"
#include "engine/ui/screen.h"

namespace tavoril {

void BattleMenu::MenuOpen() {
  if (auto* bg = MenuBg.get()) {
    // Only the width follows the screen; the backdrop keeps its height.
    bg->SetSize({static_cast<float>(engine::ui::Screen::Width()), bg->GetRect().height});
    bg->GetObject().SetActive(true);
  }
  if (auto* menu = Menu.get()) menu->SetActive(true);
}

void BattleMenu::Close() {
  if (auto* bg = MenuBg.get()) bg->GetObject().SetActive(false);
  if (auto* menu = Menu.get()) menu->SetActive(false);
}

void BattleMenu::DragEnd() {
  // The action has to run before the reset below, since Select chooses it.
  if (BattleUI* screen = battleUI.get()) {
    if (Select == SelectMenu::AddCard) screen->RequestCardCreate();
    if (Select == SelectMenu::Surrender) screen->OnClickExit();
  }
  MenuDrag = false;
  Close();
  Select = SelectMenu::None;
}

void BattleMenu::CancelMenu() {
  // With Select cleared, a drag end that follows the cancel finds no action to run.
  MenuDrag = false;
  Close();
  Select = SelectMenu::None;
}

void BattleMenu::MenuClose() {
  if (MenuDrag) return;
  Close();
}

void BattleMenuHandle::OnPointerDown(engine::ui::PointerEventData&) {
  if (BattleMenu* m = menu.get()) m->MenuOpen();
}
// A release after a drag comes before the drag's end, which then acts.
void BattleMenuHandle::OnPointerUp(engine::ui::PointerEventData&) {
  if (BattleMenu* m = menu.get()) m->MenuClose();
}
void BattleMenuHandle::OnBeginDrag(engine::ui::PointerEventData&) {
  if (BattleMenu* m = menu.get()) m->DragStart();
}
void BattleMenuHandle::OnEndDrag(engine::ui::PointerEventData&) {
  if (BattleMenu* m = menu.get()) m->DragEnd();
}

void BattleMenuEntry::OnPointerEnter(engine::ui::PointerEventData&) {
  if (BattleMenu* m = menu.get()) m->SetSelect(entry);
}
void BattleMenuEntry::OnPointerExit(engine::ui::PointerEventData&) {
  BattleMenu* m = menu.get();
  // Clears only its own selection: if the next entry's enter arrives before this exit, the newer
  // choice stays.
  if (m && m->Select == entry) m->SetSelect(SelectMenu::None);
}

}  // namespace tavoril
