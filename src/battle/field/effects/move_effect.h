#pragma once
// An effect that flies to a point along a jump curve (the second half faster) or along a curve
// through a control point (the first half faster), then calls back.
#include <cstdint>
#include <functional>

#include "app/pool/managed_prefab.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace tavoril {

class MoveEffect final : public ManagedPrefab {
 public:
  engine::Vec3 objPos;  // where it stood when the flight began
  int32_t SoundID = 0;

  void PreLoad() override {}
  void SetActive(float t) override;
  void SetJump(engine::Vec3 position, float duration, std::function<void()> callback);
  // The move duration is not read: the whole flight takes `duration`.
  void SetMoveAndJump(engine::Vec3 curvePoint, float moveDuration, engine::Vec3 target, float duration,
                      std::function<void()> callback);

 private:
  engine::Routine JumpFlight(engine::Vec3 target, float duration, std::function<void()> callback);
  engine::Routine CurveFlight(engine::Vec3 curvePoint, engine::Vec3 target, float duration,
                              std::function<void()> callback);
  engine::RoutineHandle flight_;
};

}  // namespace tavoril
