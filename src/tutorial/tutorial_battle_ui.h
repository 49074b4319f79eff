#pragma once
// The tutorial's overlay on the battle screen ("TutorialBattleUI"), as the battle reads it.
#include "engine/core/object.h"

namespace tavoril {

class TutorialBattleUI : public engine::Component {
 public:
  // The tutorial lets the player combine cards now.
  bool Combine = false;
};

}  // namespace tavoril
