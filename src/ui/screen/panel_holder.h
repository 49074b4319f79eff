#pragma once
// The lobby hub inside the lobby canvas. The lobby screens fill it in; the scene changer binds it
// once the lobby scene has loaded.
#include "engine/core/object.h"

namespace tavoril {

class PanelHolder : public engine::Component {
 public:
  // Binds the hub to the current canvas and refreshes the player's information on it.
  virtual void SetHolder() {}
};

}  // namespace tavoril
