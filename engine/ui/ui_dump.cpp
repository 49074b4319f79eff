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

std::string LabelOf(const Object& o) {
  auto* t = o.GetComponentInChildren<Text>(false);
  return t && t->IsActiveAndEnabled() ? t->GetText() : std::string{};
}

void Walk(const Object& o, int depth, bool underControl, std::string& out) {
  if (!o.ActiveInHierarchy() || o.IsDestroying()) return;
  auto* canvas = o.GetComponent<Canvas>();
  if (canvas && !canvas->Enabled()) return;
  std::vector<std::string> lines;
  if (canvas) lines.push_back("canvas " + o.Name());
  for (auto& c : o.Components())
    if (auto* tagged = dynamic_cast<const DumpTagged*>(c.get()); tagged && c->IsActiveAndEnabled())
      lines.push_back(tagged->DumpTag() + " " + o.Name());
  bool control = false;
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
  int childDepth = depth + (lines.empty() ? 0 : 1);
  for (Object* child : o.Children()) Walk(*child, childDepth, underControl || control, out);
}
}  // namespace

std::string DumpVisibleTree(const Object& root) {
  UiRegistry::Get().Refresh();
  std::string out;
  Walk(root, 0, false, out);
  return out;
}

std::string DumpVisibleTree() {
  UiRegistry::Get().Refresh();
  std::string out;
  for (Scene* scene : World::Current().LoadedScenes(true))
    for (Object* root : scene->Roots())
      if (root->GetComponentInChildren<Canvas>(false)) Walk(*root, 0, false, out);
  return out;
}

}  // namespace engine::ui
