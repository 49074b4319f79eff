#pragma once
// Pieces the lobby's popup templates share: the dimmed full-screen root with its window, the close
// button wired to the popup's own close, and a column of slots.
#include <string_view>

#include "engine/ui/builders.h"
#include "engine/ui/layout_group.h"
#include "ui/popup/ui_popup_base.h"
#include "ui/widget/template_parts.h"

namespace tavoril::popup_parts {

// A root named `name` dimming the screen and carrying the popup `T`, with its window at the centre.
template <typename T>
T& DimmedPopup(engine::Object* parent, std::string_view name, engine::Vec2 windowSize, engine::Object*& window) {
  engine::Object* root = engine::ui::MakePanel(parent, name);
  root->AddComponent<engine::ui::Image>()->color = {0, 0, 0, 0.5f};
  T& popup = *root->AddComponent<T>();
  window = template_parts::Place(engine::ui::MakePanel(root, "Window"), {0, 0}, windowSize);
  window->AddComponent<engine::ui::Image>();
  return popup;
}

// "CloseBtn" in the window, closing the popup as its base close button.
inline void CloseButton(UIPopupBase& popup, engine::Object* window, engine::Vec2 at) {
  auto& close = engine::ui::MakeButton(window, "CloseBtn", "X");
  template_parts::Place(&close.GetObject(), at, {90, 90});
  popup.CallbackButtons = UIPopupBase::UIPopupBase_Buttons{close.GetHandle<engine::ui::Button>(), {}, {}, {}};
}

// A panel that lays its children out from the top down.
inline engine::Object* Column(engine::Object* parent, std::string_view name, engine::Vec2 at, engine::Vec2 size,
                              float spacing) {
  engine::Object* column = template_parts::Place(engine::ui::MakePanel(parent, name), at, size);
  column->AddComponent<engine::ui::VerticalLayoutGroup>()->spacing = spacing;
  return column;
}

}  // namespace tavoril::popup_parts
