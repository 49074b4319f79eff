#pragma once
// The drop shadow of a UI graphic: its colour and offset. Nothing is drawn; scripts animate it.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine::ui {

class Shadow final : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};
};

}  // namespace engine::ui
