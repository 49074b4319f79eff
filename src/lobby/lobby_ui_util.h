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

// "{0}/{1}".
inline std::string Ratio(int64_t a, int64_t b) { return StringUtil::Format("{0}/{1}", a, b); }

// The resource path the name table gives a popup's template, else its built-in "UI/<name>".
inline std::string TemplatePathOf(const std::string& name) {
  auto it = PrefabConstData::dic.find(name);
  return it != PrefabConstData::dic.end() ? it->second : "UI/" + name;
}

}  // namespace tavoril::lobby_ui
