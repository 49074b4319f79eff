#pragma once
// The start scene's component: brings the managers up, in order, and leaves for "Login" once
// the start screen's intro animation has completed.
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace tavoril {

class Tween;

class AppStart final : public engine::Component {
 public:
  static constexpr std::string_view SCENE_NAME = "AppStart";

  engine::Handle<engine::Object> UIObj;
  engine::Handle<Tween> EndTween;

 protected:
  void Start() override;

 private:
  void NextStep();
};

}  // namespace tavoril
