/*
 * Runs one pass per event over shared static state: Begin resets the layout stack and the
 * recording, controls take rectangles from the top layout and advance it, and End publishes the
 * recording if the event is a repaint. A group pushes a layout with its own origin, and closing a
 * row or scroll view adds its height to the layout below, so begin and end calls must pair up.
 */
#include "engine/ui/immediate_gui.h"

namespace engine::ui {

namespace {

struct Layout {
  Vec2 origin;
  float y = 0;
  float x = 0;
  bool horizontal = false;
  float rowHeight = 0;
};

struct State {
  GuiEvent event;
  std::vector<Layout> layouts{Layout{}};
  std::vector<GuiDraw> drawing;
  std::vector<GuiDraw> drawn;
};

State& S() {
  static State state;
  return state;
}

bool Repainting() { return S().event.type == GuiEventType::Repaint; }

}  // namespace

bool ImmediateGui::enabled = true;

void ImmediateGui::Begin(GuiEvent event) {
  S().event = event;
  // Back to a single root layout at (0, 0), so a group left open in the last pass cannot shift
  // this one.
  S().layouts.assign(1, Layout{});
  S().drawing.clear();
  enabled = true;
}

void ImmediateGui::End() {
  // Other events leave the previous drawing in place for Drawn().
  if (Repainting()) S().drawn = S().drawing;
}

GuiEvent& ImmediateGui::Current() { return S().event; }
const std::vector<GuiDraw>& ImmediateGui::Drawn() { return S().drawn; }

GUIStyle ImmediateGui::Style(const std::string& name) { return GUIStyle{name}; }

void ImmediateGui::Record(GuiDraw draw) {
  if (Repainting()) S().drawing.push_back(std::move(draw));
}

void ImmediateGui::BeginArea(GuiRect rect, const std::string& title, const GUIStyle& style) {
  Record({"area", title, rect, enabled, false, false, style.name});
  Layout area;
  area.origin = {rect.x, rect.y + kRowHeight};  // below the title
  S().layouts.push_back(area);
}

void ImmediateGui::EndArea() {
  if (S().layouts.size() > 1) S().layouts.pop_back();
}

void ImmediateGui::BeginHorizontal() {
  Layout& outer = S().layouts.back();
  Layout row;
  row.origin = {outer.origin.x, outer.origin.y + outer.y};
  row.horizontal = true;
  // outer points into this vector and may dangle after the push, so it is read before.
  S().layouts.push_back(row);
}

void ImmediateGui::EndHorizontal() {
  if (S().layouts.size() < 2) return;
  const float height = S().layouts.back().rowHeight;
  S().layouts.pop_back();
  S().layouts.back().y += height;
}

Vec2 ImmediateGui::BeginScrollView(Vec2 position, bool) {
  Layout& outer = S().layouts.back();
  Record({"scroll", "", {outer.origin.x, outer.origin.y + outer.y, kDefaultWidth, 0}, enabled, false, false, ""});
  Layout view;
  // Content moves against the scroll position: with the outer cursor at y 100 and position.y 30,
  // the first row lands at y 70.
  view.origin = {outer.origin.x - position.x, outer.origin.y + outer.y - position.y};
  S().layouts.push_back(view);
  return position;
}

void ImmediateGui::EndScrollView() {
  if (S().layouts.size() < 2) return;
  const float height = S().layouts.back().y;
  S().layouts.pop_back();
  S().layouts.back().y += height;
}

GuiRect ImmediateGui::GetRect(const GUIStyle& style, float width) {
  Layout& layout = S().layouts.back();
  const float w = width > 0 ? width : kDefaultWidth;
  const float h = style.fixedHeight > 0 ? style.fixedHeight : kRowHeight;
  GuiRect rect{layout.origin.x + layout.x, layout.origin.y + layout.y, w, h};
  if (layout.horizontal) {
    layout.x += w;
    // The tallest control sets the row's height: heights 20 and 35 give 35.
    if (h > layout.rowHeight) layout.rowHeight = h;
  } else {
    layout.y += h;
  }
  return rect;
}

void ImmediateGui::Label(const std::string& text, const GUIStyle& style) {
  const GuiRect rect = GetRect(style);
  Record({"label", text, rect, enabled, false, false, style.name});
}

bool ImmediateGui::Button(const std::string& text, float width) {
  const GuiRect rect = GetRect(Style("button"), width);
  GuiEvent& event = Current();
  const bool over = rect.Contains(event.mousePosition);
  Record({"button", text, rect, enabled, over, false, "button"});
  if (!enabled || !over) return false;
  // Using the press changes the event's type, so controls drawn later no longer see it and the
  // next check returns false.
  if (event.type == GuiEventType::MouseDown) event.Use();
  if (event.type != GuiEventType::MouseUp) return false;
  event.Use();
  return true;
}

}  // namespace engine::ui
