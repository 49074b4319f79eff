/*
 * Builds the interface nodes that templates are made of. Every builder gets its node from
 * MakePanel, then adds components and sets their defaults; the composite ones call the simpler
 * builders for their children and keep handles to them. The references returned point at
 * components owned by the new nodes.
 */
#include "engine/ui/builders.h"

namespace engine::ui {

// Walks the path one part at a time. Parts before the last reuse a child of that name when there
// is one, but the last part is always created: asking twice for "A/B" gives one A holding two
// nodes named B. With a null parent the first part is always new as well, since there is nowhere
// to look for it.
Object* MakePanel(Object* parent, std::string_view name) {
  Object* at = parent;
  while (true) {
    size_t slash = name.find('/');
    std::string part(name.substr(0, slash));
    Object* next = at ? at->Find(part) : nullptr;
    if (!next || slash == std::string_view::npos) next = Object::Create(part, at);
    RectOf(*next);
    if (slash == std::string_view::npos) return next;
    at = next;
    name = name.substr(slash + 1);
  }
}

Object* MakeStretchedPanel(Object* parent, std::string_view name) {
  Object* o = MakePanel(parent, name);
  RectOf(*o).Stretch();
  return o;
}

Canvas& MakeCanvas(Object* parent, std::string_view name, int sortingOrder) {
  Object* o = MakePanel(parent, name);
  auto* canvas = o->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  // A canvas that wakes before this scaler is added takes a scale factor of 1, and keeps that size
  // until its next UpdateRoot.
  auto* scaler = o->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  o->AddComponent<GraphicRaycaster>();
  return *canvas;
}

Image& MakeImage(Object* parent, std::string_view name) {
  return *MakePanel(parent, name)->AddComponent<Image>();
}

Text& MakeText(Object* parent, std::string_view name, std::string text) {
  auto* t = MakePanel(parent, name)->AddComponent<Text>();
  t->SetText(std::move(text));
  // Text made here does not take pointers, so a press on a button's label goes to the button's own
  // image.
  t->raycastTarget = false;
  return *t;
}

Button& MakeButton(Object* parent, std::string_view name, std::string label) {
  Object* o = MakePanel(parent, name);
  auto* image = o->AddComponent<Image>();
  auto* button = o->AddComponent<Button>();
  button->targetGraphic = image->GetHandle<Graphic>();
  MakeText(o, "Text", std::move(label));
  RectOf(*o).sizeDelta = {240, 80};
  return *button;
}

Toggle& MakeToggle(Object* parent, std::string_view name, bool isOn) {
  Object* o = MakePanel(parent, name);
  o->AddComponent<Image>();
  auto* toggle = o->AddComponent<Toggle>();
  auto& check = MakeImage(o, "Checkmark");
  toggle->graphic = check.GetHandle<Graphic>();
  // The mark and the toggle are given the same starting state, without raising the change event.
  check.GetObject().SetActive(isOn);
  toggle->SetIsOnWithoutNotify(isOn);
  return *toggle;
}

Slider& MakeSlider(Object* parent, std::string_view name, float min, float max) {
  Object* o = MakePanel(parent, name);
  o->AddComponent<Image>();
  auto* slider = o->AddComponent<Slider>();
  slider->minValue = min;
  slider->maxValue = max;
  // Starts at the low end of the range, whatever the limits are, with no change event.
  slider->SetValueWithoutNotify(min);
  RectOf(*o).sizeDelta = {400, 40};
  return *slider;
}

ScrollRect& MakeScrollView(Object* parent, std::string_view name) {
  Object* o = MakePanel(parent, name);
  o->AddComponent<Image>();
  auto* scroll = o->AddComponent<ScrollRect>();
  Object* viewport = MakeStretchedPanel(o, "Viewport");
  Object* content = MakePanel(viewport, "Content");
  auto& crt = RectOf(*content);
  // Anchors and pivot sit at the viewport's top left, y running upwards, so the content grows
  // right and down. Raising its height from 100 to 300 leaves the top edge in place and moves the
  // bottom edge down by 200.
  crt.anchorMin = crt.anchorMax = {0, 1};
  crt.pivot = {0, 1};
  crt.SetAnchoredPosition({0, 0});
  scroll->viewport = RectOf(*viewport).GetHandle<RectTransform>();
  scroll->content = crt.GetHandle<RectTransform>();
  return *scroll;
}

InputField& MakeInputField(Object* parent, std::string_view name) {
  Object* o = MakePanel(parent, name);
  o->AddComponent<Image>();
  auto* field = o->AddComponent<InputField>();
  // Both texts start empty and are children of the field, which reaches them through handles.
  field->placeholder = MakeText(o, "Placeholder").GetHandle<Text>();
  field->textComponent = MakeText(o, "Text").GetHandle<Text>();
  return *field;
}

}  // namespace engine::ui
