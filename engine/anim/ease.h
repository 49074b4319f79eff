#pragma once
// Easing functions: progress 0..1 in, eased progress out (overshooting for the Back kinds).
namespace engine::anim {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
};

float Evaluate(Ease ease, float t);

}  // namespace engine::anim
