/*
 * Plays camera shakes from a list of presets. PlayCameraShake notes the camera's position, starts
 * the tween its preset asks for and may mark the shake as running; Update watches a marked tween
 * and puts the camera back. IsPlayCameraShake links the two, and while it is set new requests are
 * ignored.
 */
#include "battle/flow/camera_shake.h"

#include <algorithm>

#include "battle/flow/battle_manager.h"
#include "engine/anim/shake.h"

namespace tavoril {

namespace anim = engine::anim;

void CameraShake::Awake() {
  MainCamera = engine::HandleOf(GetObject().GetComponent<engine::Camera>());
  BattleManager::Instance()->CameraShaker = GetHandle<CameraShake>();
}

void CameraShake::PlayCameraShake(ShakeModeType mode) {
  // A second shake during a marked one would note an already displaced position as the origin, and
  // the camera would be left there.
  if (mode == ShakeModeType::None || !MainCamera || IsPlayCameraShake) return;
  auto preset = std::find_if(CameraShakeList.begin(), CameraShakeList.end(),
                             [mode](const CameraShakeMode& m) { return m.ShakeModeType == mode; });
  if (preset == CameraShakeList.end()) return;
  engine::Object* camera = &MainCamera->GetObject();
  OriginPosition = camera->Position();
  std::shared_ptr<anim::Tweener> move;
  switch (preset->ShakeType) {
    case ShakeType::LookAtMove:
      // Strength is a distance along the view direction: 2 moves the camera to a point two units
      // ahead of OriginPosition.
      move = anim::DoMove(camera,
                          OriginPosition + camera->Rotation() * engine::Vec3::Forward() * preset->Strength,
                          preset->PlayTime);
      break;
    case ShakeType::AxisXMove:
      move = anim::DoMoveX(camera, preset->Strength, preset->PlayTime);
      break;
    case ShakeType::AxisYMove:
      move = anim::DoMoveY(camera, preset->Strength, preset->PlayTime);
      break;
    case ShakeType::RandomShake:
      CurrentShakeTweener =
          anim::DoShakePosition(camera, preset->PlayTime, preset->Strength, 10, 90, false, true);
      IsPlayCameraShake = true;
      return;
    case ShakeType::None:
      return;
  }
  CurrentShakeTweener = move;
  if (!preset->ShakeAnimationCurve) return;
  IsPlayCameraShake = true;
  move->SetEase(*preset->ShakeAnimationCurve);
  // Two yoyo loops go out and back, so a PlayTime of 0.2 takes about 0.4 in total.
  if (preset->IsBack) move->SetLoops(2, anim::LoopType::Yoyo);
}

void CameraShake::Update() {
  if (!IsPlayCameraShake) return;
  if (CurrentShakeTweener && CurrentShakeTweener->IsPlaying()) return;
  // Needed above all for a one-way move, which ends away from its start.
  if (MainCamera) MainCamera->GetObject().SetPosition(OriginPosition);
  IsPlayCameraShake = false;
}

}  // namespace tavoril
