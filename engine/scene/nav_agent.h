#pragma once
// The navigation agent stand-in: it has no navigation mesh and does not move its object; it keeps
// the destination it was given and every destination set, in order.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class NavMeshAgent final : public Component {
 public:
  void SetDestination(Vec3 destination) { destinations_.push_back(destination); }
  bool HasDestination() const { return !destinations_.empty(); }
  Vec3 Destination() const { return destinations_.empty() ? Vec3{} : destinations_.back(); }
  const std::vector<Vec3>& Destinations() const { return destinations_; }

 private:
  std::vector<Vec3> destinations_;
};

}  // namespace engine
