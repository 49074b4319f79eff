#pragma once
// What the grid reads of a character standing on it; the battle character implements it.
#include <cstdint>
#include <functional>

#include "engine/core/math.h"

namespace tavoril {

class IGridOccupant {
 public:
  virtual ~IGridOccupant() = default;
  // A move is under way: the cell it stands on can be passed through.
  virtual bool IsFindMovePosition() const = 0;
  // The node index of its cell, -1 when it has none.
  virtual int32_t CurrentIndex() const = 0;
  // Square radius in cells.
  virtual float GetAttackRange() const = 0;
  virtual engine::Vec3 GetWorldPosition() const = 0;
  // The character its AI is after, or none.
  virtual const IGridOccupant* GetAITarget() const = 0;
};

// Finds the character of a battle id, none when it is not on the field.
using GridOccupantLookup = std::function<const IGridOccupant*(int32_t battleId)>;

}  // namespace tavoril
