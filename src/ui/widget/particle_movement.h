#pragma once
// Pulls the live particles of an effect toward a target point and reports, once, when all of
// them have arrived. Every flight of points or rewards uses it: soul points to a stone, the
// round-end stone attack, utility placements, the lobby's reward flights.
#include <functional>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/anim/particle_system.h"

namespace tavoril::Effects {

class ParticleMovement final : public engine::Component {
 public:
  // A particle this close to the target counts as arrived.
  static constexpr float kArrivalDistance = 0.5f;
  // A flight is over this long after its effect's main duration, whatever its particles do.
  static constexpr float kGraceSeconds = 1;

  engine::Handle<engine::anim::ParticleSystem> _Effect;
  std::vector<engine::anim::Particle> _Particles;
  int _numParticlesAlive = 0;
  float _Step = 0;
  float _Speed = 5;
  engine::anim::AnimationCurve _animationCurve = engine::anim::AnimationCurve::Linear(0, 1, 1, 1);
  engine::Handle<engine::Object> _Target;
  std::function<void()> FinishAction;
  bool AutoKill = false;
  bool ValidDistanceCheck = false;

  // Starts a flight to `target`; the callback runs once, when it is over.
  void InitAttractorMove(engine::Handle<engine::Object> target, bool autoKill, std::function<void()> finishCallback);
  // The effect on this object, else the first one below it.
  void FindEffectComponent();

 protected:
  void Start() override;
  void Update() override;

 private:
  void Finish();

  float flightTime_ = 0;  // seconds since InitAttractorMove
  bool flying_ = false;
};

}  // namespace tavoril::Effects
