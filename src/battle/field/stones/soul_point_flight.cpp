#include "battle/field/stones/soul_point_flight.h"

#include <utility>

#include "ui/widget/particle_movement.h"

namespace tavoril {

void SoulPointFlight::Start(Effects::ParticleMovement& mover, engine::Handle<engine::Object> destination,
                            std::function<void()> credit, std::function<void()> landed) {
  engine::Object& object = mover.GetObject();
  auto* flight = object.GetComponent<SoulPointFlight>();
  if (!flight) flight = object.AddComponent<SoulPointFlight>();
  // An effect is handed out again only once it left, so nothing is pending here; if it were, it
  // would be credited rather than dropped.
  flight->Credit();
  flight->credit_ = std::move(credit);
  mover.InitAttractorMove(std::move(destination), false,
                          [flight = flight->GetHandle<SoulPointFlight>(), landed = std::move(landed)] {
                            // A flight that left early was credited then and lands nothing now.
                            SoulPointFlight* self = flight.get();
                            if (self && self->Credit() && landed) landed();
                          });
}

void SoulPointFlight::OnDisable() { Credit(); }

bool SoulPointFlight::Credit() {
  auto credit = std::exchange(credit_, nullptr);
  if (!credit) return false;
  credit();
  return true;
}

}  // namespace tavoril
