#pragma once
// The tween components that screens put on interface objects: each drives one property of its
// object through the tween engine, from the start value to the end value, and can play it back.
// Note the kinds' naming: the field `To` holds the start value and `From` the end value.
#include <functional>
#include <memory>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "ui/tween/tween_group.h"

namespace tavoril {

class Tween : public engine::Component {
 public:
  using Action = std::function<void()>;

  float duration = 1;
  float delay = 0;
  int loop = 0;  // -1 = endless
  engine::anim::LoopType type = engine::anim::LoopType::Restart;
  bool AutoKill = true;
  std::shared_ptr<engine::anim::Tween> tw;
  engine::Handle<engine::ui::RectTransform> rectTransform;
  bool ResetToValue = true;

  virtual void SetTween() {}
  virtual void ResetTo() {}
  virtual std::shared_ptr<engine::anim::Tween> GetTweener() { return nullptr; }
  virtual void Active() {}
  virtual void Play() {}
  virtual void DeActive() {}
  virtual void Reverse(Action action) { (void)action; }
  virtual void Forward(Action action) { (void)action; }
  // Discards the tween without completing it; the next enabling builds a new one.
  void KillTween();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { KillTween(); }
  void OnDestroy() override { KillTween(); }
};

// What the five kinds share: the easing curve, the switch for playing back and the group.
class TweenKind : public Tween {
 public:
  engine::anim::AnimationCurve animationCurve;
  bool isDisableReverse = false;
  engine::Handle<TweenGroup> group;

  std::shared_ptr<engine::anim::Tween> GetTweener() override { return tw; }

 protected:
  // Applies delay, easing and auto-kill, the loops when `loops` holds, and joins the group.
  void Configure(const std::shared_ptr<engine::anim::Tween>& tween, bool loops);
};

// Scale, rotation and colour: DeActive hides (after playing back with isDisableReverse), and
// Reverse and Forward call their action after each pass.
class ReversibleTween : public TweenKind {
 public:
  void DeActive() override;
  void Reverse(Action action) override;
  void Forward(Action action) override;
};

// Position and target move: played back only with isDisableReverse, the action once at rest at
// the start.
class AnchoredTween : public TweenKind {
 public:
  void Reverse(Action action) override;
};

// The value pair of a kind: `To` holds the start value, `From` the end value.
template <typename Base, typename Value>
class FromToTween : public Base {
 public:
  Value To{};
  Value From{};
};

}  // namespace tavoril
