/*
 * Renders the active part of an object tree as indented text by a depth-first walk. Both entry
 * points refresh the UI registry first, so the walk reads the state after placement and layout.
 * Walk writes a node's lines before its children's and passes down the indent, the sorting order
 * in force and whether a control lies above.
 */
#include "engine/ui/ui_dump.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_registry.h"

namespace engine::ui {

namespace {
std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Looks only at the first Text the search returns: if that one is inactive or disabled the label
// is empty, even when another Text follows.
std::string LabelOf(const Object& o) {
  auto* t = o.GetComponentInChildren<Text>(false);
  return t && t->IsActiveAndEnabled() ? t->GetText() : std::string{};
}

// The sorting order a node draws at: its own canvas's when that sorts on its own (a root canvas,
// or a nested one that overrides), else the one it is drawn with.
int SortingOf(const Object& o, int inherited, bool root) {
  auto* rt = o.GetComponent<RectTransform>();
  Canvas* canvas = rt ? rt->Parts().canvas : nullptr;
  if (canvas && (root || canvas->overrideSorting)) return canvas->sortingOrder;
  return inherited;
}

void Walk(const Object& o, int depth, bool underControl, int order, std::string& out) {
  if (!o.ActiveInHierarchy() || o.IsDestroying()) return;
  auto* canvas = o.GetComponent<Canvas>();
  if (canvas && !canvas->Enabled()) return;
  std::vector<std::string> lines;
  if (canvas) lines.push_back("canvas " + o.Name());
  for (auto& c : o.Components())
    if (auto* tagged = dynamic_cast<const DumpTagged*>(c.get()); tagged && c->IsActiveAndEnabled())
      lines.push_back(tagged->DumpTag() + " " + o.Name());
  // Once set, Text nodes below this one, at any depth, get no line of their own; a button has
  // already quoted its label.
  bool control = false;
  // At most one branch runs, so an active Button hides a Toggle on the same node, while a disabled
  // Button lets the next kind be tried.
  if (auto* b = o.GetComponent<Button>(); b && b->IsActiveAndEnabled()) {
    lines.push_back("button " + o.Name() + " " + Quote(LabelOf(o)) + (b->interactable ? "" : " (disabled)"));
    control = true;
  } else if (auto* t = o.GetComponent<Toggle>(); t && t->IsActiveAndEnabled()) {
    lines.push_back("toggle " + o.Name() + (t->IsOn() ? " on" : " off"));
    control = true;
  } else if (auto* s = o.GetComponent<Slider>(); s && s->IsActiveAndEnabled()) {
    lines.push_back(fmt::format("slider {} {:g}", o.Name(), s->Value()));
    control = true;
  } else if (auto* f = o.GetComponent<InputField>(); f && f->IsActiveAndEnabled()) {
    lines.push_back("input " + o.Name() + " " + Quote(f->GetText()));
    control = true;
  } else if (auto* t = o.GetComponent<Text>(); t && t->IsActiveAndEnabled() && !underControl) {
    lines.push_back("text " + o.Name() + " " + Quote(t->GetText()));
  }
  for (auto& line : lines) out += std::string(static_cast<size_t>(depth) * 2, ' ') + line + "\n";
  // A node without lines adds no indent: the children of a plain container at depth 1 are written
  // at depth 1 too.
  int childDepth = depth + (lines.empty() ? 0 : 1);
  // Children in drawing order: one under a canvas that sorts higher comes after its siblings.
  std::vector<std::pair<int, const Object*>> children;
  for (Object* child : o.Children()) children.push_back({SortingOf(*child, order, false), child});
  // Stable, so equal orders keep their hierarchy order: children at 0, 5, 0 come out first, third,
  // second.
  std::stable_sort(children.begin(), children.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [childOrder, child] : children) Walk(*child, childDepth, underControl || control, childOrder, out);
}
}  // namespace

std::string DumpVisibleTree(const Object& root) {
  UiRegistry::Get().Refresh();
  std::string out;
  Walk(root, 0, false, SortingOf(root, 0, true), out);
  return out;
}

std::string DumpVisibleTree() {
  UiRegistry::Get().Refresh();
  // The roots that hold canvases, in the drawing order of their first canvas.
  std::vector<std::pair<int, const Object*>> roots;
  for (Scene* scene : World::Current().LoadedScenes(true))
    for (Object* root : scene->Roots())
      if (auto* canvas = root->GetComponentInChildren<Canvas>(false)) roots.push_back({canvas->sortingOrder, root});
  std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  // A root without a canvas of its own starts from the order of the canvas found below it.
  for (auto& [order, root] : roots) Walk(*root, 0, false, SortingOf(*root, order, true), out);
  return out;
}

}  // namespace engine::ui
