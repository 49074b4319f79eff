#pragma once
// The lobby scene's root: when the scene starts it shows the lobby canvas, puts the avatar on the
// hub's main page, clears the battle state and starts the lobby tour in the tutorial.
#include <functional>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"

namespace tavoril {

class LobbyPanelHolder;

class LobbyManager final : public engine::Component {
 public:
  engine::Handle<engine::ui::Canvas> CurrentLobbyUICanvas;
  engine::Handle<engine::Object> LobbyCharacterObject;
  engine::Handle<engine::Camera> lobbyCamera;
  engine::Handle<LobbyPanelHolder> LobbyUIPanelHolder;

  // The lobby tour of the tutorial; set by the tutorial. Empty: the lobby opens without it.
  static inline std::function<void()> startLobbyTutorial;

 protected:
  void Start() override;
};

}  // namespace tavoril
