/*
 * Builds a path of offsets up front, then plays it on an object's transform as one tween.
 * ShakeOffsets or PunchOffsets makes the points, OnVector or OnRotation wraps them in a capture
 * and an apply callback, and Make hands the tween to the TweenEngine. The capture stores the start
 * value in a shared cell that the apply reads at each draw, so the capture has to run first. The
 * plain moves at the end skip offsets and tween the world position itself.
 */
#include "engine/anim/shake.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "engine/core/object.h"
#include "engine/core/random.h"

namespace engine::anim {

namespace {

// Uniform in [lo, hi) from the generator's bits, so a seed plays the same on every library.
float Uniform(std::mt19937_64& rng, float lo, float hi) {
  // The shift keeps the top 53 bits, which a double holds exactly, and the factor scales them into
  // 0..1. The standard distributions are avoided because their output may differ between
  // libraries.
  double unit = static_cast<double>(rng() >> 11) * 0x1.0p-53;
  return lo + static_cast<float>(unit) * (hi - lo);
}

// Turns a rate into a count: 0.5 seconds at vibrato 10 gives 5 swings. At least 1 comes back even
// for a zero or negative duration or vibrato, because the callers divide by the result.
int Swings(float duration, int vibrato) {
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(vibrato) * std::max(0.0f, duration))));
}

Vec3 Rounded(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

std::vector<Vec3> ShakeOffsets(float duration, Vec3 strength, const ShakeOptions& o) {
  // The generator is local, so no other code can shift the stream. The order of draws is part of
  // the result: one start angle, then for each swing a stray angle (not for the first) and a
  // depth. Adding or moving a draw changes every seeded shake.
  std::mt19937_64 rng(o.seed);
  const float randomness = std::clamp(o.randomness, 0.0f, 180.0f);
  const int swings = Swings(duration, o.vibrato);
  std::vector<Vec3> out{Vec3::Zero()};
  float angle = Uniform(rng, 0, 360);
  for (int i = 0; i < swings; ++i) {
    // Each swing heads roughly back the way the last one came.
    if (i > 0) angle += 180 + Uniform(rng, -randomness, randomness);
    float rad = angle * std::numbers::pi_v<float> / 180;
    // The depth changes sign at each swing, so z goes to and fro as the x/y direction does, but by
    // a random share of its strength.
    float depth = (i % 2 == 0 ? 1.0f : -1.0f) * Uniform(rng, 0, 1);
    // With 5 swings the fading sizes are 1, 0.8, 0.6, 0.4 and 0.2. The last swing still moves; the
    // closing zero point brings it to rest.
    float size = o.fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(swings) : 1;
    // The cosine and sine have length 1 and the depth stays within 1, so no axis goes past its own
    // strength.
    out.push_back(Vec3::Scale({std::cos(rad), std::sin(rad), depth}, strength) * size);
  }
  out.push_back(Vec3::Zero());
  return out;
}

// Even swings go out along the punch and odd ones go back by the elasticity, all shrinking. With 3
// swings and elasticity 0.5 the factors are 1, -0.33 and 0.33; with elasticity 0 the odd points
// lie on the start itself.
std::vector<Vec3> PunchOffsets(float duration, Vec3 punch, const PunchOptions& o) {
  const float elasticity = std::clamp(o.elasticity, 0.0f, 1.0f);
  const int swings = Swings(duration, o.vibrato);
  std::vector<Vec3> out{Vec3::Zero()};
  for (int i = 0; i < swings; ++i) {
    float size = 1 - static_cast<float>(i) / static_cast<float>(swings);
    out.push_back(punch * (size * (i % 2 == 0 ? 1.0f : -elasticity)));
  }
  out.push_back(Vec3::Zero());
  return out;
}

std::shared_ptr<OffsetTween> Make(Object* object, std::vector<Vec3> offsets, float duration,
                                  std::function<void()> capture, std::function<void(Vec3)> apply) {
  auto t = std::make_shared<OffsetTween>(std::move(offsets), duration, std::move(capture), std::move(apply));
  // With a target set, the tween ends by itself once the object is gone. A null object leaves it
  // without a target, so it runs its time and draws nothing.
  t->SetTarget(object);
  TweenEngine::Add(t);
  return t;
}

// Offsets added to a vector of the transform.
std::shared_ptr<OffsetTween> OnVector(Object* object, Vec3 Transform::*member, std::vector<Vec3> offsets,
                                      float duration, bool snapping) {
  Handle<Object> h = object ? object->GetHandle() : Handle<Object>{};
  // Both callbacks hold the same cell through the shared pointer, so what the capture writes is
  // what the apply reads, however often the functions are copied.
  auto start = std::make_shared<Vec3>();
  return Make(
      object, std::move(offsets), duration,
      [h, member, start] {
        // Read when the tween starts, not when it is made, so a change during a delay is taken
        // into account.
        if (h) *start = h->GetTransform().*member;
      },
      [h, member, start, snapping](Vec3 offset) {
        Vec3 v = *start + offset;
        // Rounding is done on the sum, so the value is whole even from a fractional start: 1.4
        // plus 2.3 draws 4.
        if (h) h->GetTransform().*member = snapping ? Rounded(v) : v;
      });
}

// Offsets in Euler angles, turned on top of the start rotation.
std::shared_ptr<OffsetTween> OnRotation(Object* object, std::vector<Vec3> offsets, float duration,
                                        bool snapping) {
  Handle<Object> h = object ? object->GetHandle() : Handle<Object>{};
  auto start = std::make_shared<Quat>();
  return Make(
      object, std::move(offsets), duration,
      [h, start] {
        if (h) *start = h->GetTransform().localRotation;
      },
      [h, start, snapping](Vec3 offset) {
        // Here only the offset is rounded, to whole degrees, since the start is a quaternion.
        // Multiplying on the right turns about the object's own rotated axes, and a zero offset
        // gives the start rotation back.
        if (h) h->GetTransform().localRotation = *start * Quat::Euler(snapping ? Rounded(offset) : offset);
      });
}

}  // namespace

OffsetTween::OffsetTween(std::vector<Vec3> offsets, float duration, std::function<void()> capture,
                         std::function<void(Vec3 offset)> apply)
    : offsets_(std::move(offsets)),
      duration_(duration),
      capture_(std::move(capture)),
      apply_(std::move(apply)) {
  // Render needs at least one segment: it subtracts 2 from the unsigned size, which would wrap
  // round for a shorter path.
  if (offsets_.size() < 2) offsets_ = {Vec3::Zero(), Vec3::Zero()};
}

void OffsetTween::CaptureStart() {
  if (capture_) capture_();
}

void OffsetTween::Render(float t, int loop, bool, bool) {
  // Before the start there is no captured value to add offsets to, so nothing is drawn.
  if (!Started() || !apply_) return;
  if (GetLoopType() == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
  // The position is measured in segments. With 5 points there are 4 segments, so an eased 0.6
  // gives 2.4: segment 2, 0.4 of the way along.
  const float along = Eased(std::clamp(t, 0.0f, 1.0f)) * static_cast<float>(offsets_.size() - 1);
  // An ease may overshoot, so the index is clamped but the fraction is not. With 5 points a
  // position of 4.2 uses segment 3 at 1.2, which carries on past the last point. The end itself,
  // 4, is segment 3 at 1.
  const size_t i = std::min(static_cast<size_t>(std::max(0.0f, along)), offsets_.size() - 2);
  apply_(Vec3::LerpUnclamped(offsets_[i], offsets_[i + 1], along - static_cast<float>(i)));
}

std::shared_ptr<OffsetTween> DoShakePosition(Object* object, float duration, Vec3 strength,
                                             const ShakeOptions& options) {
  return OnVector(object, &Transform::localPosition, ShakeOffsets(duration, strength, options), duration,
                  options.snapping);
}

std::shared_ptr<OffsetTween> DoShakePosition(Object* object, float duration, float strength, int vibrato,
                                             float randomness, bool snapping, bool fadeOut) {
  // One number is drawn from the shared generator at each call, so the shake depends on how many
  // draws came before it.
  ShakeOptions options{.seed = static_cast<uint64_t>(Random::Range(0, std::numeric_limits<int>::max())),
                       .vibrato = vibrato,
                       .randomness = randomness,
                       .fadeOut = fadeOut,
                       .snapping = snapping};
  return DoShakePosition(object, duration, {strength, strength, strength}, options);
}

std::shared_ptr<OffsetTween> DoShakeRotation(Object* object, float duration, Vec3 strength,
                                             const ShakeOptions& options) {
  return OnRotation(object, ShakeOffsets(duration, strength, options), duration, options.snapping);
}

std::shared_ptr<OffsetTween> DoShakeScale(Object* object, float duration, Vec3 strength,
                                          const ShakeOptions& options) {
  return OnVector(object, &Transform::localScale, ShakeOffsets(duration, strength, options), duration,
                  options.snapping);
}

std::shared_ptr<OffsetTween> DoPunchPosition(Object* object, Vec3 punch, float duration,
                                             const PunchOptions& options) {
  return OnVector(object, &Transform::localPosition, PunchOffsets(duration, punch, options), duration,
                  options.snapping);
}

std::shared_ptr<OffsetTween> DoPunchRotation(Object* object, Vec3 punch, float duration,
                                             const PunchOptions& options) {
  return OnRotation(object, PunchOffsets(duration, punch, options), duration, options.snapping);
}

std::shared_ptr<OffsetTween> DoPunchScale(Object* object, Vec3 punch, float duration,
                                          const PunchOptions& options) {
  return OnVector(object, &Transform::localScale, PunchOffsets(duration, punch, options), duration,
                  options.snapping);
}

std::shared_ptr<Tweener> DoMove(Object* object, Vec3 end, float duration) {
  Handle<Object> h = object ? object->GetHandle() : Handle<Object>{};
  // The handle is checked at each read and write, as the object may go while the tween lives.
  auto t = To<Vec3>([h] { return h ? h->Position() : Vec3::Zero(); },
                    [h](Vec3 v) {
                      if (h) h->SetPosition(v);
                    },
                    end, duration);
  t->SetTarget(object);
  return t;
}

namespace {

// A move of one world coordinate; the tween carries only that coordinate.
std::shared_ptr<Tweener> MoveAxis(Object* object, float Vec3::*axis, float end, float duration) {
  Handle<Object> h = object ? object->GetHandle() : Handle<Object>{};
  auto t = To<float>([h, axis] { return h ? h->Position().*axis : 0.0f; },
                     [h, axis](float v) {
                       if (!h) return;
                       // The position is read afresh at each step, so a DoMoveX and a DoMoveY
                       // running together on one object do not undo each other.
                       Vec3 p = h->Position();
                       p.*axis = v;
                       h->SetPosition(p);
                     },
                     end, duration);
  t->SetTarget(object);
  return t;
}

}  // namespace

std::shared_ptr<Tweener> DoMoveX(Object* object, float end, float duration) {
  return MoveAxis(object, &Vec3::x, end, duration);
}

std::shared_ptr<Tweener> DoMoveY(Object* object, float end, float duration) {
  return MoveAxis(object, &Vec3::y, end, duration);
}

}  // namespace engine::anim
