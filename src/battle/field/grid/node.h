#pragma once
// One cell of the battle grid: its centre, its node index, the marks that the client-run fight
// keeps on it, and the per-search costs of the path finder.
#include <cstdint>

#include "engine/core/math.h"

namespace tavoril {

class Node {
 public:
  Node(engine::Vec3 position, int32_t index) : position(position), Index(index) {}

  void ResetInfo() {
    Parent = nullptr;
    nodeTotalCost = 1;
    estimatedCost = 0;
  }
  void SetMarkAsObstacle(bool obstacle) { bObstacle = obstacle; }
  void SetMarkAsMoveReservation(bool reserved) { bMoveReservation = reserved; }
  void SetLocatedCharacterID(int32_t characterId) { iLocatedCharacterID = characterId; }
  bool IsEmptyNode() const { return !bObstacle && !bMoveReservation && iLocatedCharacterID == 0; }
  int CompareTo(const Node& other) const {
    if (estimatedCost < other.estimatedCost) return -1;
    if (estimatedCost > other.estimatedCost) return 1;
    return 0;
  }

  float nodeTotalCost = 1;
  float estimatedCost = 0;
  bool bObstacle = false;
  bool bMoveReservation = false;
  Node* Parent = nullptr;
  engine::Vec3 position;
  int32_t Index = -1;
  int32_t iLocatedCharacterID = 0;

 private:
  friend class GridManager;
  // The search that last saw this node; marks it closed without a list to scan.
  uint32_t seenBySearch_ = 0;
  // The search that found it closed to passing, so that its occupant is asked about once a search.
  uint32_t blockedInSearch_ = 0;
};

}  // namespace tavoril
