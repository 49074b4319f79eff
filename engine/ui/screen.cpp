/*
 * Keeps the screen's size and safe area in a service of the current world. Readers get a copy, and
 * where the world has none they read the defaults.
 */
#include "engine/ui/screen.h"

#include "engine/anim/world_service.h"

namespace engine::ui {

namespace {
struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  Rect safeArea{0, 0, static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)};
};
ScreenState Current() {
  auto* s = WorldServices::Find<ScreenState>();
  return s ? *s : ScreenState{};
}
}  // namespace

int Screen::Width() { return Current().width; }
int Screen::Height() { return Current().height; }
Rect Screen::SafeArea() { return Current().safeArea; }

void Screen::SetSize(int width, int height) {
  auto& s = WorldServices::Get<ScreenState>();
  s.width = width > 0 ? width : 1;
  // Zero or less becomes 1, so SetSize(0, 5) gives 1 by 5.
  s.height = height > 0 ? height : 1;
  // Overwrites any earlier SetSafeArea, which therefore has to follow SetSize.
  s.safeArea = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSafeArea(Rect area) { WorldServices::Get<ScreenState>().safeArea = area; }

}  // namespace engine::ui
