#pragma once
// The battle camera's shakes: presets by purpose, set in the battle scene, played on request.
// A marked shake puts the camera back where it began once its tween has stopped; a move without
// a curve is not marked, so the camera stays where it went and another shake may start at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/anim/tween.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/camera.h"

namespace tavoril {

enum class ShakeModeType : int32_t { None = 0, AddSupport = 1, MyEnergyAttacked = 2, RoundDefeat = 3 };
enum class ShakeType : int32_t { None = 0, LookAtMove = 1, AxisXMove = 2, AxisYMove = 3, RandomShake = 4 };

struct CameraShakeMode {
  tavoril::ShakeModeType ShakeModeType = tavoril::ShakeModeType::None;
  tavoril::ShakeType ShakeType = tavoril::ShakeType::None;
  bool IsBack = true;  // a curved move plays there and back
  float PlayTime = 0;
  float Strength = 0;
  std::optional<engine::anim::AnimationCurve> ShakeAnimationCurve;
  // Kept with the preset; the random shake plays with fixed values.
  int32_t Vibrato = 10;
  float Randomness = 90;
  bool FadeOut = true;
};

class CameraShake final : public engine::Component {
 public:
  engine::Handle<engine::Camera> MainCamera;
  engine::Vec3 OriginPosition;
  bool IsPlayCameraShake = false;
  std::shared_ptr<engine::anim::Tween> CurrentShakeTweener;
  std::vector<CameraShakeMode> CameraShakeList;

  void PlayCameraShake(ShakeModeType mode);

 protected:
  // Takes the camera of its object and registers with the battle's manager.
  void Awake() override;
  void Update() override;
};

}  // namespace tavoril
