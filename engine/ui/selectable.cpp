/*
 * Carries out what the controls do. Pointer input has to pass IsInteractable, while setters called
 * from code do not. Toggles and sliders each end in one private Set, which ignores an unchanged
 * value and stores a new one before invoking the event. A toggle that goes on has its group switch
 * the others off, so their events come before its own.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

void ToggleGroup::Register(Toggle& toggle) {
  for (auto& h : toggles_)
    if (h.get() == &toggle) return;
  toggles_.push_back(toggle.GetHandle<Toggle>());
}

void ToggleGroup::Unregister(Toggle& toggle) {
  // Handles whose toggle is gone are swept out too.
  std::erase_if(toggles_, [&](const Handle<Toggle>& h) { return !h || h.get() == &toggle; });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (auto& h : toggles_)
    if (h) out.push_back(h.get());
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto* t : Toggles())
    if (t->IsOn()) return true;
  return false;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
  // Toggles() builds a new list, so a listener that changes the membership does not alter the one
  // being walked. The others invoke their events even when this toggle was set without notifying.
  for (auto* t : Toggles())
    if (t != &toggle && t->IsOn()) t->SetIsOn(false);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (auto* old = group_.get()) old->Unregister(*this);
  group_ = group ? group->GetHandle<ToggleGroup>() : Handle<ToggleGroup>{};
  if (group) {
    group->Register(*this);
    if (isOn_) group->NotifyToggleOn(*this);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  // Stored before anyone is told, so a listener that sets the same state again returns at the
  // check above.
  isOn_ = on;
  if (auto* g = graphic.get()) g->GetObject().SetActive(on);
  if (on)
    if (auto* group = group_.get()) group->NotifyToggleOn(*this);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  // In a group that must keep one on, the one that is on stays on.
  if (isOn_ && group_ && !group_->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
  if (auto* g = group_.get()) g->Unregister(*this);
}

void Slider::Set(float value, bool notify) {
  // The ends may come in either order, but std::clamp needs the lower one first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value = std::clamp(value, lo, hi);
  if (wholeNumbers) value = std::round(value);
  if (value == value_) return;
  value_ = value;
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
  // Reversed ends work too: from 10 to 0, a value of 4 gives (4 - 10) / (0 - 10) = 0.6.
  return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::FollowPointer(const PointerEventData& data) {
  if (!IsInteractable()) return;
  auto& rt = RectOf(GetObject());
  Vec2 local;
  ScreenPointToLocalPointInRectangle(rt, data.position, local);
  Rect r = rt.GetRect();
  if (r.width <= 0) return;
  // With the left edge at -50 and a width of 100, a pointer at local x 25 gives 0.75.
  SetNormalizedValue(std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f));
}

}  // namespace engine::ui
