/*
 * Maps progress to an eased value through one closed-form curve per kind, keeping no state.
 * Progress is not clamped, so callers keep it within 0..1; there the curves start at 0 and end at
 * 1, up to rounding.
 */
#include "engine/anim/ease.h"

#include <cmath>

#include "engine/core/math.h"

namespace engine::anim {

namespace {
constexpr float kBack = 1.70158f;

float OutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = kBack * 1.525f;
      // Both halves give 0.5 at t = 0.5, so the switch between them does not jump.
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Ease::OutBounce:
      return OutBounce(t);
  }
  // Reached only by a value outside the enumerators, which is then treated as linear.
  return t;
}

}  // namespace engine::anim
