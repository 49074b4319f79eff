#pragma once
// A curve of keyframes with tangents, evaluated by cubic Hermite interpolation between keys and
// held at the first and last values outside them.
#include <cstddef>
#include <vector>

namespace engine::anim {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // From (t0, v0) to (t1, v1) in a straight line.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1), flat at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  void AddKey(Keyframe key);
  const std::vector<Keyframe>& Keys() const { return keys_; }
  size_t Length() const { return keys_.size(); }
  bool Empty() const { return keys_.empty(); }

 private:
  std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace engine::anim
