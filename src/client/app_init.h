#pragma once
// The root object's component in the first scene "AppInit": brings the application root up
// once, hosts the application-wide routines, survives every scene change, and leaves for
// "AppStart" when the client was started from its first scene.
#include <optional>
#include <string>
#include <string_view>

#include "app/app_root.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/screen.h"

namespace engine {
struct CallbackFailure;
}

namespace tavoril {

class SystemPopup;

class AppInit final : public engine::Component {
 public:
  static constexpr std::string_view SCENE_NAME = "AppInit";
  static constexpr float kAppStartDelay = 0.1f;

  // Whether the frame-rate label is drawn; follows the "SHOWFPS" option.
  static inline bool& ShowFrameLog = AppRoot::ShowFrameLog;
  bool IsInit = false;
  float deltaTime = 0;  // smoothed frame time in seconds

  static AppInit* Instance() { return instance.get(); }
  void InitOnce();
  // Development scenes opened straight call it at their start: in a development build it makes
  // the application root they would have had from "AppInit"; elsewhere it does nothing.
  static void Create_Instance_ForEditor();
  engine::Transform& MyTransform();

  // The frame-rate label as the interface pass draws it, while ShowFrameLog is set.
  struct FrameLabel {
    std::string text;
    engine::ui::Rect box;
    int fontSize = 0;
    engine::Color color;
  };
  std::optional<FrameLabel> FrameLog() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;

 private:
  bool IsTheRoot() const { return instance.get() == this; }
  void OnCallbackFailure(const engine::CallbackFailure& failure);

  static inline engine::Handle<AppInit> instance;
  engine::Transform* mMyTransform = nullptr;
  engine::Handle<SystemPopup> exceptionPopup_;
};

}  // namespace tavoril
