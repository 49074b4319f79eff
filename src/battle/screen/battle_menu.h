#pragma once
// The battle screen's drag menu: pressed on its handle and dragged onto Surrender or AddCard and
// released there, it gives up or asks for a card; released over Emoticon or nothing it only closes.
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/pointer.h"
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

  // The press on the handle: the backdrop, as wide as the screen, and the entries show.
  void MenuOpen();
  void DragStart() { MenuDrag = true; }
  void SetSelect(SelectMenu menu) { Select = menu; }
  // The release of the drag: the selected entry's action, then the menu closes.
  void DragEnd();
  void CancelMenu();
  // The release of a press that did not drag.
  void MenuClose();

 private:
  void Close();
};

// The pointer events of the menu's handle, passed to its BattleMenu.
class BattleMenuHandle final : public engine::Component,
                               public engine::ui::IPointerDownHandler,
                               public engine::ui::IPointerUpHandler,
                               public engine::ui::IBeginDragHandler,
                               public engine::ui::IDragHandler,
                               public engine::ui::IEndDragHandler {
 public:
  engine::Handle<BattleMenu> menu;

  void OnPointerDown(engine::ui::PointerEventData&) override;
  void OnPointerUp(engine::ui::PointerEventData&) override;
  void OnBeginDrag(engine::ui::PointerEventData&) override;
  void OnDrag(engine::ui::PointerEventData&) override {}
  void OnEndDrag(engine::ui::PointerEventData&) override;
};

// An entry of the open menu: the pointer over it selects it, leaving it selects nothing.
class BattleMenuEntry final : public engine::Component,
                              public engine::ui::IPointerEnterHandler,
                              public engine::ui::IPointerExitHandler {
 public:
  engine::Handle<BattleMenu> menu;
  SelectMenu entry = SelectMenu::None;

  void OnPointerEnter(engine::ui::PointerEventData&) override;
  void OnPointerExit(engine::ui::PointerEventData&) override;
};

}  // namespace tavoril
