#pragma once
// A card's figures kept on a scene object, as plain data.
#include <cstdint>
#include <string>

#include "engine/core/object.h"

namespace tavoril {

class CardData : public engine::Component {
 public:
  int32_t ID = 0;
  std::string sprite;
  int32_t StarCount = 0;
  int32_t MaxHP = 0;
  int32_t MaxSP = 0;
  int32_t AttackDamage = 0;
  int32_t SkillDamage = 0;
  float AttackSpeed = 0;
  float MoveSpeed = 0;
  std::string Name;
  int32_t CombineID = 0;
};

}  // namespace tavoril
