#pragma once
// The tween engine: tweens of values (floats, 2D and 3D vectors, colours) over time with easing,
// delay and loops, sequences of them, played forwards or backwards on the loop's clock.
//
//   auto t = anim::To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.3f);
//   t->SetDelay(0.1f).SetEase(anim::Ease::OutQuad).OnComplete([] { ... });
//
// Tweens advance in the loop's animation phase by the scaled frame time, or by the real frame
// time when they ignore the time scale; one made during a frame takes its first step in the next
// frame. Handles are shared pointers: a killed tween stays readable (IsActive() false) and does
// nothing.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/anim/ease.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace engine::anim {

enum class LoopType { Restart, Yoyo, Incremental };

class Sequence;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetDelay(float seconds);
  // loops: the number of passes; -1 (or below) plays endlessly, 0 plays once.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetEase(Ease ease);
  // The curve is read over its own time span (first key at 0 to its last key).
  Tween& SetEase(AnimationCurve curve);
  // When set (the default) the tween is killed once it completes.
  Tween& SetAutoKill(bool autoKill);
  // The tween dies silently once its target object is gone.
  Tween& SetTarget(Object* target);
  // Advances by real frame time, whatever the time scale (interface animation). A nested tween
  // runs on its sequence's clock and reads the sequence's setting.
  Tween& SetIgnoreTimeScale(bool ignore);

  Tween& OnStart(Callback cb);
  Tween& OnUpdate(Callback cb);
  // After each pass, forwards at its end and backwards at its start.
  Tween& OnStepComplete(Callback cb);
  Tween& OnComplete(Callback cb);
  // When a playing tween is paused, and when playing backwards brings it to rest at its start.
  Tween& OnPause(Callback cb);
  Tween& OnRewind(Callback cb);
  Tween& OnKill(Callback cb);

  void Play();
  void Pause();
  void PlayForward();
  void PlayBackwards();
  // Back to the start and playing forwards, with the delay again when asked.
  void Restart(bool includeDelay = true);
  // Back to the start, paused, no callbacks.
  void Rewind();
  // Jumps to the end, firing every callback passed on the way, in order.
  void Complete();
  void Kill(bool complete = false);

  // A nested tween is active and playing while its sequence is.
  bool IsActive() const;
  // Playing includes waiting out the delay.
  bool IsPlaying() const;
  bool IgnoresTimeScale() const;
  bool IsComplete() const { return completed_; }
  bool IsBackwards() const { return backwards_; }
  float Delay() const { return delay_; }
  int Loops() const { return loops_; }
  LoopType GetLoopType() const { return loopType_; }
  bool AutoKill() const { return autoKill_; }
  // Seconds of one pass.
  virtual float PassDuration() const = 0;
  // Seconds of every pass, infinite when endless.
  float Duration() const;
  // Seconds played, the delay excluded.
  float Elapsed() const;
  int CompletedLoops() const { return loop_; }
  bool IsNested() const { return nested_; }

 protected:
  Tween() = default;
  float Eased(float t) const;
  bool Started() const { return started_; }
  // Draws the state `t` (0..1) of pass `loop`; `forward` is the direction of travel.
  virtual void Render(float t, int loop, bool forward, bool fire) = 0;
  virtual void CaptureStart() {}
  // Silently puts what the tween drives back to its start (loops of a sequence, restarts).
  virtual void ResetPass() {}
  bool Fire(const Callback& cb);

 private:
  friend class Sequence;
  friend class TweenEngine;
  enum class Reached { None, End, Start };

  void Advance(float dt);
  Reached Move(float amount, bool forward, bool fire);
  void EnsureStarted(bool fire);
  void FinishForward();
  void FinishBackward();
  // Driven by a sequence: `t` seconds since the tween's slot began, delay included.
  void Drive(float t, bool forward, bool fire);
  float Span() const;  // delay plus every pass, endless counted once

  float delay_ = 0;
  float delayLeft_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::Linear;
  std::optional<AnimationCurve> curve_;
  bool autoKill_ = true;
  bool hasTarget_ = false;
  Handle<Object> target_;
  bool ignoreTimeScale_ = false;
  std::weak_ptr<const Tween> parent_;  // the sequence of a nested tween

  bool playing_ = true;
  bool backwards_ = false;
  bool started_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool nested_ = false;
  int loop_ = 0;
  float passPos_ = 0;
  int64_t createdFrame_ = -1;

  Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onPause_, onRewind_, onKill_;
};

// A tween of up to four floats between captured start values and fixed end values.
class Tweener final : public Tween {
 public:
  using Values = std::array<float, 4>;
  Tweener(int count, std::function<Values()> getter, std::function<void(const Values&)> setter, Values end,
          float duration);
  float PassDuration() const override { return duration_; }
  const Values& StartValues() const { return start_; }
  const Values& EndValues() const { return end_; }

 protected:
  void Render(float t, int loop, bool forward, bool fire) override;
  void CaptureStart() override { start_ = getter_(); }

 private:
  int count_;
  std::function<Values()> getter_;
  std::function<void(const Values&)> setter_;
  Values start_{};
  Values end_{};
  float duration_;
};

// Tweens and callbacks on one timeline. Appended tweens follow each other, joined ones start with
// the last appended one. A nested tween's delay stays part of its slot; its endless loops count
// once. Sequences take no easing of their own.
class Sequence final : public Tween {
 public:
  Sequence& Append(std::shared_ptr<Tween> tween);
  Sequence& Join(std::shared_ptr<Tween> tween);
  Sequence& Insert(float at, std::shared_ptr<Tween> tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(Callback cb);
  Sequence& InsertCallback(float at, Callback cb);
  float PassDuration() const override { return duration_; }
  size_t ItemCount() const { return items_.size(); }

 protected:
  void Render(float t, int loop, bool forward, bool fire) override;
  void ResetPass() override;

 private:
  struct Item {
    float start = 0;
    std::shared_ptr<Tween> tween;
    Callback callback;
  };
  bool Adopt(const std::shared_ptr<Tween>& tween);
  void Recompute();
  void RenderTo(float time, bool fire);

  std::vector<Item> items_;
  float duration_ = 0;
  float lastAppendStart_ = 0;
  float cursor_ = -1;  // the time last drawn; below 0 before the start
};

// The engine's list of running top-level tweens, per world.
class TweenEngine {
 public:
  static void Add(const std::shared_ptr<Tween>& tween);
  // Kills every tween, completing each first only when asked.
  static void KillAll(bool complete = false);
  // Kills the tweens whose target is `target`.
  static int KillTweensOf(Object* target, bool complete = false);
  static int ActiveCount();
  static bool IsTweening(Object* target);
  // Advances every tween by dt, those that ignore the time scale by unscaledDt; the animation
  // phase calls it each frame.
  static void Update(float dt, float unscaledDt);
};

template <typename T>
struct TweenTraits;
template <>
struct TweenTraits<float> {
  static constexpr int kCount = 1;
  static Tweener::Values Pack(float v) { return {v, 0, 0, 0}; }
  static float Unpack(const Tweener::Values& v) { return v[0]; }
};
template <>
struct TweenTraits<Vec2> {
  static constexpr int kCount = 2;
  static Tweener::Values Pack(Vec2 v) { return {v.x, v.y, 0, 0}; }
  static Vec2 Unpack(const Tweener::Values& v) { return {v[0], v[1]}; }
};
template <>
struct TweenTraits<Vec3> {
  static constexpr int kCount = 3;
  static Tweener::Values Pack(Vec3 v) { return {v.x, v.y, v.z, 0}; }
  static Vec3 Unpack(const Tweener::Values& v) { return {v[0], v[1], v[2]}; }
};
template <>
struct TweenTraits<Color> {
  static constexpr int kCount = 4;
  static Tweener::Values Pack(Color c) { return {c.r, c.g, c.b, c.a}; }
  static Color Unpack(const Tweener::Values& v) { return {v[0], v[1], v[2], v[3]}; }
};

// A tween from the getter's value (read when the tween starts) to `end` over `duration` seconds.
// A duration of 0 or less snaps to the end on its first step.
template <typename T>
std::shared_ptr<Tweener> To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
  using Tr = TweenTraits<T>;
  auto t = std::make_shared<Tweener>(
      Tr::kCount, [g = std::move(getter)] { return Tr::Pack(g()); },
      [s = std::move(setter)](const Tweener::Values& v) { s(Tr::Unpack(v)); }, Tr::Pack(end), duration);
  TweenEngine::Add(t);
  return t;
}

std::shared_ptr<Sequence> NewSequence();

// Shortcuts on an object's transform; each tween takes the object as its target.
std::shared_ptr<Tweener> DoScale(Object* object, Vec3 end, float duration);
std::shared_ptr<Tweener> DoLocalMove(Object* object, Vec3 end, float duration);
// Turns through the whole difference of Euler angles, beyond 360 degrees too; starts from `from`.
std::shared_ptr<Tweener> DoLocalRotate(Object* object, Vec3 from, Vec3 end, float duration);

}  // namespace engine::anim
