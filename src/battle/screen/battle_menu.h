#pragma once
// The battle screen's drag menu: dragged onto Surrender or AddCard and released there, it gives up
// or asks for a card; released over Emoticon or nothing it only closes.
#include <cstdint>
#include <functional>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace tavoril {

class BattleUI;

enum class SelectMenu : int32_t { None = 0, Surrender = 1, Emoticon = 2, AddCard = 3 };

class BattleMenu final : public engine::Component {
 public:
  bool MenuDrag = false;
  engine::Handle<engine::ui::RectTransform> MenuBg;
  engine::Handle<engine::Object> Menu;
  engine::Handle<BattleUI> battleUI;
  SelectMenu Select = SelectMenu::None;
  // The screen's card request and give-up confirmation, wired by the screen that holds the menu.
  std::function<void()> requestCardCreate;
  std::function<void()> surrender;

  void MenuOpen();
  void DragStart() { MenuDrag = true; }
  void SetSelect(SelectMenu menu) { Select = menu; }
  void DragEnd();
  void CancelMenu();
  void MenuClose();

 private:
  void Close();
};

}  // namespace tavoril
