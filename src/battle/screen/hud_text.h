#pragma once
// A floating text over the battlefield (damage, heals, attack buffs), from the battle scene's pool.
#include <cstdint>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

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
  engine::Handle<engine::ui::Text> HudText;
  engine::Color MyDamageColor{1, 0, 0, 1}, MyCriticalColor{0, 1, 1, 1}, EnemyDamageColor = engine::Color::White(),
      EnemyCriticalColor{1, 0.92f, 0.016f, 1}, HealColor{0, 1, 0, 1}, AttackBuffColor{1, 0, 1, 1};
  int MyDamageSize = 30, MyCriticalDamageSize = 30, EnemyDamageSize = 30, EnemyCriticalDamageSize = 30,
      HealSize = 30, AttackBuffSize = 30;
  engine::Handle<engine::ui::Image> CriticalImage;  // shown for criticals

  // Shows `text` at a local point of the battle canvas in the style's colour and size; None keeps
  // the current ones.
  virtual void Enable(const std::string& text, HUDTextStyle style, engine::Vec3 localPosition);
  // Bound to the end of the floating animation.
  void Disable();
};

}  // namespace tavoril
