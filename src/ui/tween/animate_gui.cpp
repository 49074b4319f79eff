/*
 * Animates the position, scale, rotation or image alpha of a UI object with coroutines. PropertyOf
 * turns the chosen style into a Property, a uniform set of floats with a getter and a setter, so
 * that Animate and Return need no code per style for the motion itself. Awake records the initial
 * values, which are the far end of a loop and the goal of ReversePlay. Start must run before a
 * fade, because it finds the image that the fade works on.
 */
#include "ui/tween/animate_gui.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/world.h"

namespace tavoril {

using Values = AnimateGUI::Values;

namespace {

// Signed difference taken the short way round: from 350 to 10, b - a is -340, which is below -180
// and becomes 20.
float AngleDelta(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}
}  // namespace

// One animated quantity as up to four floats, of which the first count are in use. The accessors
// hold handles, so once the object is gone get yields zeros and set does nothing.
struct AnimateGUI::Property {
  int count = 0;
  bool angles = false;
  std::function<Values()> get;
  std::function<void(const Values&)> set;
  Values target{};
  Values start{};

  // Straight-line distance over the components in use: a move from (0, 0) to (3, 4) measures 5.
  float Distance(const Values& a, const Values& b) const {
    float sum = 0;
    for (int i = 0; i < count; ++i) {
      float d = angles ? AngleDelta(a[i], b[i]) : b[i] - a[i];
      sum += d * d;
    }
    return std::sqrt(sum);
  }
};

void AnimateGUI::Awake() {
  isPlaying = false;
  auto& o = GetObject();
  if (auto* rt = o.GetComponent<engine::ui::RectTransform>()) first_position = rt->AnchoredPosition();
  first_scale = o.GetTransform().localScale;
  first_rotation = o.Rotation().EulerAngles();
  auto* img = o.GetComponent<engine::ui::Image>();
  // NaN marks that there is no initial alpha. Comparisons with it are false, so the loop in Return
  // does not run for such a fade.
  first_alpha = img ? img->color.a : std::numeric_limits<float>::quiet_NaN();
}

void AnimateGUI::Start() {
  if (auto* img = GetObject().GetComponent<engine::ui::Image>())
    selfImage = img->GetHandle<engine::ui::Image>();
  // Has to come after selfImage is set, since a fade copies that handle when it starts.
  if (playOnAwake) Play();
}

// The target and start are copied here, so changing the component's settings affects the next
// animation and not one already running.
AnimateGUI::Property AnimateGUI::PropertyOf(ANIM_STYLE style, engine::ui::RectTransform* rect) {
  Property p;
  engine::Handle<engine::ui::RectTransform> r = rect ? rect->GetHandle<engine::ui::RectTransform>() : nullptr;
  switch (style) {
    case ANIM_STYLE::MOVE:
      p.count = 2;
      p.get = [r] {
        engine::Vec2 v = r ? r->AnchoredPosition() : engine::Vec2{};
        return Values{v.x, v.y, 0, 0};
      };
      p.set = [r](const Values& v) {
        if (r) r->SetAnchoredPosition({v[0], v[1]});
      };
      p.target = {move_finalDestination.x, move_finalDestination.y, 0, 0};
      p.start = {first_position.x, first_position.y, 0, 0};
      break;
    case ANIM_STYLE::SCALE:
      p.count = 3;
      p.get = [r] {
        engine::Vec3 v = r ? r->GetObject().GetTransform().localScale : engine::Vec3{};
        return Values{v.x, v.y, v.z, 0};
      };
      p.set = [r](const Values& v) {
        if (r) r->GetObject().GetTransform().localScale = {v[0], v[1], v[2]};
      };
      p.target = {scale_finalScale.x, scale_finalScale.y, scale_finalScale.z, 0};
      p.start = {first_scale.x, first_scale.y, first_scale.z, 0};
      break;
    case ANIM_STYLE::ROTATE:
      p.count = 3;
      // Euler angles wrap around, so the distance must too: 359 and 1 are 2 apart, not 358.
      p.angles = true;
      p.get = [r] {
        engine::Vec3 v = r ? r->GetObject().Rotation().EulerAngles() : engine::Vec3{};
        return Values{v.x, v.y, v.z, 0};
      };
      p.set = [r](const Values& v) {
        if (r) r->GetObject().SetRotation(engine::Quat::Euler(v[0], v[1], v[2]));
      };
      p.target = {rotate_finalRotation.x, rotate_finalRotation.y, rotate_finalRotation.z, 0};
      p.start = {first_rotation.x, first_rotation.y, first_rotation.z, 0};
      break;
    case ANIM_STYLE::FADE: {
      p.count = 1;
      // A fade works on this object's own image and ignores the rect argument.
      engine::Handle<engine::ui::Image> img = selfImage;
      p.get = [img] { return Values{img ? img->color.a : 0, 0, 0, 0}; };
      p.set = [img](const Values& v) {
        if (img) img->color.a = v[0];
      };
      p.target = {fade_finalAlpha, 0, 0, 0};
      p.start = {first_alpha, 0, 0, 0};
      break;
    }
  }
  return p;
}

namespace {
// One frame's step toward `goal`: half a fixed step of progress, eased by the curve, then a
// smooth step from where the property is.
void StepToward(const Values& goal, int count, const std::function<Values()>& get,
                const std::function<void(const Values&)>& set, float t) {
  Values now = get();
  // Each step starts from the current value, not from where the animation began. With t at 0.5 a
  // value going from 0 to 100 reaches 50 and then 75, so it approaches the goal ever more slowly
  // until t nears 1.
  for (int i = 0; i < count; ++i) now[i] = engine::mathf::SmoothStep(now[i], goal[i], t);
  set(now);
}
}  // namespace

// The property is taken by value because the coroutine keeps using it across frames, long after
// the caller's temporary is gone.
engine::Routine AnimateGUI::Animate(Property p, float duration, ANIM_STYLE style) {
  isPlaying = true;
  auto raise = [&](bool flag, const engine::ui::Event<>& ev) {
    if (flag) ev.Invoke();
  };
  bool flag = style == ANIM_STYLE::MOVE     ? move_EndOfAnimation
              : style == ANIM_STYLE::SCALE  ? scale_EndOfAnimation
              : style == ANIM_STYLE::ROTATE ? rotate_EndOfAnimation
                                            : fade_endOfAnimation;
  const engine::ui::Event<>& endEvent = style == ANIM_STYLE::MOVE     ? move_endEvent
                                        : style == ANIM_STYLE::SCALE  ? scale_endEvent
                                        : style == ANIM_STYLE::ROTATE ? rotate_endEvent
                                                                      : fade_endEvent;
  if (style == ANIM_STYLE::FADE && !selfImage) {
    isPlaying = false;  // nothing to fade
    co_return;
  }
  // Types other than one-time and loop move nothing: they end at once, raising the end event if
  // its flag is set, except for a move.
  if (animationT != ANIM_TYPE::ONE_TIME && animationT != ANIM_TYPE::LOOP) {
    if (style != ANIM_STYLE::MOVE) raise(flag, endEvent);
    isPlaying = false;
    co_return;
  }
  Values goal = p.target;
  bool towardTarget = true;
  float elapsed = 0;
  while (true) {
    // The steps may only come close to the goal, so anything nearer than 0.01 counts as arrived
    // and is set to the exact value.
    if (p.Distance(p.get(), goal) < 0.01f) {
      p.set(goal);
      if (animationT == ANIM_TYPE::ONE_TIME) {
        raise(flag, endEvent);
        isPlaying = false;
        co_return;
      }
      // A loop raises its event only for a move, and only on coming back to the start: the first
      // arrival, at the target, just turns it round.
      if (!towardTarget && style == ANIM_STYLE::MOVE) raise(flag, endEvent);
      towardTarget = !towardTarget;
      goal = towardTarget ? p.target : p.start;
      // The way back runs through the curve from its beginning again.
      elapsed = 0;
    }
    // Progress counts frames, not real time. With a fixed step of 0.02 each frame adds 0.01, so a
    // duration of 1 takes about 100 frames to reach the end of the curve.
    elapsed += engine::Time().fixedDeltaTime * 0.5f;
    // A duration of zero or less skips the division and reaches the goal in one step; the arrival
    // is noticed on the next frame.
    float t = duration > 0 ? curve.Evaluate(elapsed / duration) : 1.0f;
    StepToward(goal, p.count, p.get, p.set, engine::mathf::Clamp01(t));
    co_await engine::NextFrame();
  }
}

// Heads for the initial values with the same stepping as Animate, but raises no end event and does
// not loop.
engine::Routine AnimateGUI::Return(Property p, float duration) {
  float elapsed = 0;
  while (p.Distance(p.get(), p.start) >= 0.01f) {
    elapsed += engine::Time().fixedDeltaTime * 0.5f;
    float t = duration > 0 ? curve.Evaluate(elapsed / duration) : 1.0f;
    StepToward(p.start, p.count, p.get, p.set, engine::mathf::Clamp01(t));
    co_await engine::NextFrame();
  }
  // Removes the remainder of less than 0.01 that ended the loop.
  p.set(p.start);
}

static float DurationOf(const AnimateGUI& a, ANIM_STYLE style) {
  switch (style) {
    case ANIM_STYLE::MOVE:
      return a.move_duration;
    case ANIM_STYLE::SCALE:
      return a.scale_duration;
    case ANIM_STYLE::ROTATE:
      return a.rotate_duration;
    case ANIM_STYLE::FADE:
      return a.fade_duration;
  }
  // Reached only by a value outside the enum; zero makes the animation jump to its goal.
  return 0;
}

// Does not stop routines already running, so a move and a scale started through the methods below
// can run side by side.
void AnimateGUI::StartStyle(ANIM_STYLE style, engine::ui::RectTransform* rect, float duration) {
  StartRoutine(Animate(PropertyOf(style, rect), duration, style));
}

void AnimateGUI::Play() {
  // Stopping first keeps an earlier animation from writing the same property as the new one.
  StopAllRoutines();
  StartStyle(animationType, GetObject().GetComponent<engine::ui::RectTransform>(),
             DurationOf(*this, animationType));
}

void AnimateGUI::ReversePlay() {
  StopAllRoutines();
  StartRoutine(Return(PropertyOf(animationType, GetObject().GetComponent<engine::ui::RectTransform>()),
                      DurationOf(*this, animationType)));
}

void AnimateGUI::MoveUI(engine::ui::RectTransform* rect, float duration) {
  StartStyle(ANIM_STYLE::MOVE, rect, duration);
}
void AnimateGUI::ScaleUI(engine::ui::RectTransform* rect, float duration) {
  StartStyle(ANIM_STYLE::SCALE, rect, duration);
}
void AnimateGUI::RotateUI(engine::ui::RectTransform* rect, float duration) {
  StartStyle(ANIM_STYLE::ROTATE, rect, duration);
}
// The rect is unused, since a fade always works on selfImage.
void AnimateGUI::FadeUI(engine::ui::RectTransform*, float duration) {
  StartStyle(ANIM_STYLE::FADE, nullptr, duration);
}

}  // namespace tavoril
