#pragma once
// One row of the card info popup's extra-stat list: a plain record of the row's parts.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace tavoril {

struct CardInfoStatusIcon {
  engine::Handle<engine::ui::Image> icon;
  engine::Handle<engine::ui::Text> Name;
  engine::Handle<engine::ui::Text> Value;
  engine::Handle<engine::ui::Text> NextValue;
  engine::Handle<engine::Object> obj;

  // From a row object's children "name", "value", "icon" and "nextValue".
  static CardInfoStatusIcon Of(engine::Object& row);
};

}  // namespace tavoril
