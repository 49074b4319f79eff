#pragma once
// Writes to the lobby's scene references that tolerate a reference the template left out.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/assets/prefab_const_data.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

namespace tavoril::lobby_ui {

inline void SetText(const engine::Handle<engine::ui::Text>& text, std::string value) {
  if (auto* t = text.get()) t->SetText(std::move(value));
}

inline void SetFill(const engine::Handle<engine::ui::Image>& image, float fill) {
  if (auto* i = image.get()) i->SetFillAmount(fill);
}

inline void SetSprite(const engine::Handle<engine::ui::Image>& image, std::string_view sprite) {
  if (auto* i = image.get()) i->SetSprite(std::string(sprite));
}

inline void SetShown(const engine::Handle<engine::Object>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

// The string table's text of `key`; empty when the table lacks it.
inline std::string TableText(std::string_view key) {
  auto row = TBL::STRINGTABLEDATA_TABLE::FindById(key);
  return row ? std::string(row->Description) : std::string();
}

// Shows or hides the object of a component.
template <typename T>
void SetShown(const engine::Handle<T>& element, bool shown) {
  if (auto* e = element.get()) e->GetObject().SetActive(shown);
}

// The resource path of a named template; "UI/<name>" when the name table lacks it.
inline std::string TemplatePath(const std::string& name) {
  auto it = PrefabConstData::dic.find(name);
  return it != PrefabConstData::dic.end() ? it->second : "UI/" + name;
}

// The popup's rectangle over the whole screen, unrotated.
inline void FitToScreen(engine::Object& popup) {
  engine::ui::RectOf(popup).sizeDelta = {static_cast<float>(engine::ui::Screen::Width()),
                                         static_cast<float>(engine::ui::Screen::Height())};
  popup.GetTransform().localRotation = engine::Quat::Identity();
}

// "{0}/{1}".
inline std::string Ratio(int64_t a, int64_t b) { return StringUtil::Format("{0}/{1}", a, b); }

}  // namespace tavoril::lobby_ui
