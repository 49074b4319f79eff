#pragma once
// The overhead bar of one battle character, as the battle reads and drives it; the battle
// screen's "HUD" template carries the implementation.
#include <cstdint>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace tavoril {

enum class AllianceType : int32_t;

class HUD : public engine::Component {
 public:
  engine::Handle<engine::Object> Target;  // the anchor the bar follows
  int32_t MaxShieldHP = 0;                // the largest shield since the shield was last empty

  // Shows the own, partner or enemy bar; the shield fill and MaxShieldHP go back to 0.
  virtual void HP_Type(AllianceType type) = 0;
  // Shows the grade object of that star count and activates the bar.
  virtual void SetStar(int32_t count) = 0;
  virtual void SetCharacterID(bool visible, int32_t id) = 0;
  virtual void SetHP(int32_t hp, int32_t maxHp, int32_t shieldHp) = 0;
  // One tick mark per RuleIndex HP of `max`.
  virtual void Setrule(int32_t max) = 0;
  virtual void SetSP(float fill) = 0;
  // Into the next free support icon; nothing once all are used.
  virtual void AddSupportEffectIcon(const std::string& iconPath) = 0;
};

}  // namespace tavoril
