#pragma once
// What the mastery screens share of their templates: the path a template name stands for, and the
// full-screen placing of a popup.
#include <string>

#include "app/assets/prefab_const_data.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

namespace tavoril::mastery_templates {

// The path registered under `name`, else the built-in one under "UI/".
inline std::string PathOf(const std::string& name) {
  auto it = PrefabConstData::dic.find(name);
  return it != PrefabConstData::dic.end() ? it->second : "UI/" + name;
}

inline void FitToScreen(engine::Object& popup) {
  engine::ui::RectOf(popup).sizeDelta = {static_cast<float>(engine::ui::Screen::Width()),
                                         static_cast<float>(engine::ui::Screen::Height())};
  popup.GetTransform().localRotation = engine::Quat::Identity();
}

}  // namespace tavoril::mastery_templates
