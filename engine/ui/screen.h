#pragma once
// The device screen as the UI sees it: size in pixels and the safe area, settings of the current
// world with the defaults of a tall phone.
#include "engine/core/math.h"

namespace engine::ui {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  // The two share an area: touching edges do not count.
  bool Overlaps(const Rect& o) const { return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax(); }
};

class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 2400;

  static int Width();
  static int Height();
  // The part of the screen clear of notches and rounded corners, in pixels from the bottom left.
  static Rect SafeArea();
  // Sets the size; the safe area becomes the whole screen.
  static void SetSize(int width, int height);
  static void SetSafeArea(Rect area);
};

}  // namespace engine::ui
