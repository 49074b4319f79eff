#pragma once
// Shakes and punches of an object's transform, and moves of its world position.
//
//   anim::DoShakePosition(banner, 0.5f, {20, 20, 0}, {.seed = 7});
//   anim::DoPunchScale(icon, {0.2f, 0.2f, 0}, 0.3f);
//
// A shake or punch plays offsets from the value it finds when it starts and ends back on that
// value. A shake draws its directions from its own stream, seeded by the caller, so the same seed
// plays the same shake. Each tween takes the object as its target.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/tween.h"

namespace engine::anim {

// Plays a path of offsets, evenly spaced over the pass, from the captured start value.
class OffsetTween final : public Tween {
 public:
  // `capture` reads the start value when the tween starts; `apply` draws start plus offset.
  OffsetTween(std::vector<Vec3> offsets, float duration, std::function<void()> capture,
              std::function<void(Vec3 offset)> apply);
  float PassDuration() const override { return duration_; }

 protected:
  void Render(float t, int loop, bool forward, bool fire) override;
  void CaptureStart() override;

 private:
  std::vector<Vec3> offsets_;  // first and last are zero
  float duration_;
  std::function<void()> capture_;
  std::function<void(Vec3)> apply_;
};

struct ShakeOptions {
  uint64_t seed = 0;
  int vibrato = 10;       // direction changes a second
  float randomness = 90;  // degrees a direction may stray from straight back, 0..180
  bool fadeOut = true;    // the swings shrink towards the end
  bool snapping = false;  // whole values only
};

// Swings around the start by up to `strength` on each axis (degrees for a rotation).
std::shared_ptr<OffsetTween> DoShakePosition(Object* object, float duration, Vec3 strength,
                                             const ShakeOptions& options);
// The same on every axis, its seed drawn from engine::Random, so the process's one seed decides it.
std::shared_ptr<OffsetTween> DoShakePosition(Object* object, float duration, float strength, int vibrato = 10,
                                             float randomness = 90, bool snapping = false, bool fadeOut = true);
std::shared_ptr<OffsetTween> DoShakeRotation(Object* object, float duration, Vec3 strength,
                                             const ShakeOptions& options);
std::shared_ptr<OffsetTween> DoShakeScale(Object* object, float duration, Vec3 strength,
                                          const ShakeOptions& options);

struct PunchOptions {
  int vibrato = 10;      // swings a second
  float elasticity = 1;  // 0..1: how far each swing goes back past the start
  bool snapping = false;
};

// Out by `punch`, then swinging back and forth to rest at the start.
std::shared_ptr<OffsetTween> DoPunchPosition(Object* object, Vec3 punch, float duration,
                                             const PunchOptions& options = {});
std::shared_ptr<OffsetTween> DoPunchRotation(Object* object, Vec3 punch, float duration,
                                             const PunchOptions& options = {});
std::shared_ptr<OffsetTween> DoPunchScale(Object* object, Vec3 punch, float duration,
                                          const PunchOptions& options = {});

// Moves the object's world position to `end` (through its parents' transforms at each step).
std::shared_ptr<Tweener> DoMove(Object* object, Vec3 end, float duration);
// Only the world x (or y) goes to `end`; the other coordinates stay where they are at each step.
std::shared_ptr<Tweener> DoMoveX(Object* object, float end, float duration);
std::shared_ptr<Tweener> DoMoveY(Object* object, float end, float duration);

}  // namespace engine::anim
