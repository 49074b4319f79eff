#pragma once
// What a shot hands to a pooled bullet; the bullet component implements it.
#include "engine/core/handle.h"

namespace tavoril {

class BattleCharacter;

class IBulletShot {
 public:
  virtual ~IBulletShot() = default;
  virtual void SetShot(float speed, engine::Handle<BattleCharacter> target) = 0;
  // Fires it, already advanced by `late` seconds.
  virtual void SetFire(float late) = 0;
};

}  // namespace tavoril
