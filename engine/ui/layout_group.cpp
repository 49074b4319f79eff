#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_registry.h"

namespace engine::ui {

void LayoutGroup::Awake() {
  RectOf(GetObject());
  UiRegistry::Get().layouts.push_back(GetHandle<LayoutGroup>());
}

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  for (Object* c : GetObject().Children())
    if (c->ActiveSelf() && !c->IsDestroying())
      if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
  return out;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, Vec2 size) const {
  Rect r = RectOf(GetObject()).GetRect();
  child.anchorMin = child.anchorMax = {0.5f, 0.5f};
  child.sizeDelta = size;
  // The child's pivot from its top left corner.
  float px = x + child.pivot.x * size.x;
  float py = y + (1 - child.pivot.y) * size.y;
  Vec3& local = child.GetObject().GetTransform().localPosition;
  local.x = r.xMin() + px;
  local.y = r.yMax() - py;
}

void HorizontalLayoutGroup::SetLayout() {
  float x = padding.left;
  for (auto* c : Children()) {
    Vec2 size = c->sizeDelta;
    Place(*c, x, padding.top, size);
    x += size.x + spacing;
  }
}

void VerticalLayoutGroup::SetLayout() {
  float y = padding.top;
  for (auto* c : Children()) {
    Vec2 size = c->sizeDelta;
    Place(*c, padding.left, y, size);
    y += size.y + spacing;
  }
}

void GridLayoutGroup::SetLayout() {
  auto children = Children();
  if (children.empty()) return;
  int columns = 1;
  if (constraint == Constraint::FixedColumnCount) {
    columns = std::max(1, constraintCount);
  } else if (constraint == Constraint::FixedRowCount) {
    int rows = std::max(1, constraintCount);
    columns = static_cast<int>((children.size() + rows - 1) / rows);
  } else {
    float width = RectOf(GetObject()).GetRect().width - padding.left - padding.right;
    columns = std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
  }
  for (size_t i = 0; i < children.size(); ++i) {
    int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    Place(*children[i], padding.left + col * (cellSize.x + spacing.x),
          padding.top + row * (cellSize.y + spacing.y), cellSize);
  }
}

}  // namespace engine::ui
