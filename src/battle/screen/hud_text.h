#pragma once
// A floating text over the battlefield (damage, heals, attack buffs), from the screen's pool.
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace tavoril {

enum class HUDTextStyle : int32_t {
  None = 0,
  MyDamage = 1,
  MyCriticalDamage = 2,
  EnemyDamage = 3,
  EnemyCriticalDamage = 4,
  Heal = 5,
  AttackBuff = 6,
};

class HUD_Text : public engine::Component {
 public:
  // Shows `text` at a local point of the battle canvas in the style's colour and size.
  virtual void Enable(const std::string& text, HUDTextStyle style, engine::Vec3 localPosition) = 0;
};

}  // namespace tavoril
