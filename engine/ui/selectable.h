/*
 * Declares controls that share one gate, IsInteractable, and report changes through events. A
 * toggle and its group refer to each other by handles: the toggle registers itself when given a
 * group, and the group switches the others off when one goes on. A slider turns a press or a drag
 * into a value between its two ends.
 */
#pragma once
// The controls: buttons, toggles and sliders.
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class Selectable : public Component {
 public:
  bool interactable = true;
  // The graphic that shows the control's state (may be null).
  Handle<Graphic> targetGraphic;
  // Interactable and reachable: active, enabled and not switched off.
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

 protected:
  // Makes sure the object has a rectangle, since RectOf adds a missing one.
  void Awake() override { RectOf(GetObject()); }
};

class Button final : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  void OnPointerClick(PointerEventData& data) override;
  // The text under the button, when it has one.
  Text* Label() const { return GetObject().GetComponentInChildren<Text>(true); }
};

class Toggle;

class ToggleGroup final : public Component {
 public:
  // When false, a click cannot switch off the toggle that is on, though SetIsOn(false) from code
  // still can.
  bool allowSwitchOff = false;
  void NotifyToggleOn(Toggle& toggle);
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> Toggles() const;

 private:
  // In order of registration, each toggle once. A handle may have gone empty, so Toggles() skips
  // those.
  std::vector<Handle<Toggle>> toggles_;
};

class Toggle final : public Selectable, public IPointerClickHandler {
 public:
  Event<bool> onValueChanged;
  Handle<Graphic> graphic;  // shown while on

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void SetGroup(ToggleGroup* group);
  ToggleGroup* Group() const { return group_.get(); }
  void OnPointerClick(PointerEventData& data) override;

 protected:
  void OnDestroy() override;

 private:
  void Set(bool on, bool notify);
  // Changed only in Set, which keeps the graphic's object and the group in step with it.
  bool isOn_ = false;
  Handle<ToggleGroup> group_;
};

class Slider final : public Selectable, public IPointerDownHandler, public IDragHandler {
 public:
  Event<float> onValueChanged;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;

  float Value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;
  // From 10 to 20, a t of 0.25 sets 15. A t outside 0..1 is clamped by Set.
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
  void OnPointerDown(PointerEventData& data) override { FollowPointer(data); }
  void OnDrag(PointerEventData& data) override { FollowPointer(data); }

 private:
  void FollowPointer(const PointerEventData& data);
  void Set(float value, bool notify);
  // Fitted to the range when it is set; moving minValue or maxValue leaves it as it is until the
  // next Set.
  float value_ = 0;
};

}  // namespace engine::ui
