/*
 * Builds curves whose keys stay sorted by time, the order the binary searches here rely on, and
 * blends the two keys around a given time into a value.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Keys of equal time keep their given order, which makes a jump: between the first and last key
  // times, the later of the two counts from that time on.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Two keys at one time would divide by zero, so the slope is then 0.
  float slope = t1 == t0 ? 0 : (v1 - v0) / (t1 - t0);
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0) return k1.value;
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;  // stepped
  float s = (time - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are value per unit of time, hence the factor dt. EaseInOut(0, 0, 2, 10) at 0.5 has s
  // = 0.25 and h01 = 0.15625, giving 1.5625.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace engine::anim
