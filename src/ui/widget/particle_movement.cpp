#include "ui/widget/particle_movement.h"

#include <algorithm>

#include "engine/core/world.h"

namespace tavoril {

void ParticleMovement::InitAttractorMove(engine::Object* target, bool autoKill,
                                         std::function<void()> finishAction) {
  StartRoutine(Fly(target ? target->GetHandle() : engine::Handle<engine::Object>{}, autoKill,
                   std::move(finishAction)));
}

engine::Routine ParticleMovement::Fly(engine::Handle<engine::Object> target, bool autoKill,
                                      std::function<void()> finishAction) {
  const engine::Vec3 from = GetObject().Position();
  float t = 0;
  while (t < 1) {
    co_await engine::NextFrame();
    t = std::min(1.0f, t + engine::Time().deltaTime / kFlightSeconds);
    // The target is followed where it is now; one that went keeps the last place reached.
    if (auto* to = target.get()) GetObject().SetPosition(from + (to->Position() - from) * t);
  }
  if (finishAction) finishAction();
  if (autoKill) engine::Destroy(&GetObject());
}

}  // namespace tavoril
