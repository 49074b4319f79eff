#pragma once
// Small pieces that screen templates are built of: a handle of a part just made, a node placed at a
// point with a size, the decorations (images and texts) that let pointers through to what lies
// under them, and a button bound to an operation of its screen.
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/builders.h"
#include "engine/ui/selectable.h"

namespace tavoril::template_parts {

template <typename T>
engine::Handle<T> H(T& component) {
  return engine::HandleOf(&component);
}

inline engine::Object* Place(engine::Object* o, engine::Vec2 at, engine::Vec2 size) {
  auto& rect = engine::ui::RectOf(*o);
  rect.SetAnchoredPosition(at);
  rect.SetSize(size);
  return o;
}

inline engine::ui::Image& Shape(engine::Object* parent, std::string_view name, engine::Vec2 at,
                                engine::Vec2 size) {
  auto& image = engine::ui::MakeImage(parent, name);
  image.raycastTarget = false;
  Place(&image.GetObject(), at, size);
  return image;
}

inline engine::ui::Text& Label(engine::Object* parent, std::string_view name, engine::Vec2 at,
                               engine::Vec2 size = {300, 50}) {
  auto& text = engine::ui::MakeText(parent, name);
  text.raycastTarget = false;
  Place(&text.GetObject(), at, size);
  return text;
}

// A button of `size` at `at` that runs `op` on `owner` while the owner lives.
template <typename T>
engine::ui::Button& Bound(engine::Object* parent, std::string_view name, std::string label, engine::Vec2 at,
                          engine::Vec2 size, T& owner, void (T::*op)()) {
  auto& button = engine::ui::MakeButton(parent, name, std::move(label));
  Place(&button.GetObject(), at, size);
  button.onClick.AddListener([h = owner.template GetHandle<T>(), op] {
    if (auto* p = h.get()) (p->*op)();
  });
  return button;
}

// The same with the owner by pointer and the size last.
template <typename Owner>
engine::ui::Button& Bound(engine::Object* parent, std::string_view name, std::string label, engine::Vec2 at,
                          Owner* owner, void (Owner::*op)(), engine::Vec2 size = {240, 90}) {
  return Bound(parent, name, std::move(label), at, size, *owner, op);
}

}  // namespace tavoril::template_parts
