/*
 * Polls the pointer each frame and lowers a raised tooltip flag.
 */
#include "ui/widget/monster_icon.h"

#include "engine/ui/event_system.h"

namespace tavoril {

void MonsterIcon::Update() {
  if (isToolTip && engine::ui::Input::PointerDownThisFrame()) isToolTip = false;
}

}  // namespace tavoril
