#include "battle/screen/battle_menu.h"

#include "engine/ui/screen.h"

namespace tavoril {

namespace {

void WidenToScreen(engine::ui::RectTransform* rect) {
  if (rect) rect->SetSize({static_cast<float>(engine::ui::Screen::Width()), rect->GetRect().height});
}

}  // namespace

void BattleMenu::MenuOpen() { WidenToScreen(MenuBg.get()); }

void BattleMenu::Close() {
  if (auto* bg = MenuBg.get()) bg->GetObject().SetActive(false);
  if (auto* menu = Menu.get()) menu->SetActive(false);
}

void BattleMenu::DragEnd() {
  if (Select == SelectMenu::AddCard && requestCardCreate) requestCardCreate();
  if (Select == SelectMenu::Surrender && surrender) surrender();
  MenuDrag = false;
  Close();
  Select = SelectMenu::None;
}

void BattleMenu::CancelMenu() {
  MenuDrag = false;
  Close();
  Select = SelectMenu::None;
}

void BattleMenu::MenuClose() {
  if (MenuDrag) return;
  Close();
}

}  // namespace tavoril
