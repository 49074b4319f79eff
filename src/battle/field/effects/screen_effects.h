#pragma once
// Components driven by the screen: a UI shadow that fades in and out, an effect at every touch,
// and the click-to-move script of the stand-alone test scene.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/scene/camera.h"
#include "engine/scene/nav_agent.h"
#include "engine/ui/shadow.h"

namespace tavoril {

class UIEffectShadowController final : public engine::Component {
 public:
  engine::Handle<engine::ui::Shadow> UIEffectShadow;
  float EffectTime = 1;  // seconds of one fade in and out
  bool LoopPlay = true;  // kept from the scene; not read
  bool BackPlay = false;

 protected:
  void OnEnable() override;
  void Update() override;
};

class TouchEffect final : public engine::Component {
 public:
  static constexpr int kCopies = 10;
  static constexpr float kDepth = 20;  // the touch point's distance from the camera

  std::string TouchEffectObj;  // the template of the effect
  engine::Handle<engine::Camera> camera;
  std::vector<engine::Handle<engine::Object>> TouchEffectList;
  int touchEffectIndex = 0;

 protected:
  void Start() override;
  void Update() override;
};

class PlayerController final : public engine::Component {
 public:
  engine::Handle<engine::NavMeshAgent> agent;

 protected:
  void Update() override;
};

}  // namespace tavoril
