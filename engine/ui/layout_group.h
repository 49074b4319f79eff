#pragma once
// Layout groups place their active children each frame (and on ForceRebuild): in a row, in a
// column or in a grid, from the top left.
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  void ForceRebuild() { SetLayout(); }
  virtual void SetLayout() = 0;

 protected:
  void Awake() override;
  // The children that take part: active ones with a rectangle.
  std::vector<RectTransform*> Children() const;
  // Puts a child's top left corner at (x, -y) from the group's top left.
  void Place(RectTransform& child, float x, float y, Vec2 size) const;
};

class HorizontalLayoutGroup final : public LayoutGroup {
 public:
  float spacing = 0;
  void SetLayout() override;
};

class VerticalLayoutGroup final : public LayoutGroup {
 public:
  float spacing = 0;
  void SetLayout() override;
};

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  void SetLayout() override;
};

}  // namespace engine::ui
