#pragma once
// The attractor of a fly effect: carries its object to a target over a fixed time, then runs the
// finish action and, with auto-kill, destroys the effect.
#include <functional>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace tavoril {

class ParticleMovement final : public engine::Component {
 public:
  static constexpr float kFlightSeconds = 0.5f;

  void InitAttractorMove(engine::Object* target, bool autoKill, std::function<void()> finishAction);

 private:
  engine::Routine Fly(engine::Handle<engine::Object> target, bool autoKill,
                      std::function<void()> finishAction);
};

}  // namespace tavoril
