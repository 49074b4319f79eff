/*
 * Steers a particle system's live particles toward a target by copying them out, moving them and
 * writing them back each frame. InitAttractorMove resets the flight state, Update advances it, and
 * Finish ends it by running the callback and, if asked, destroying the effect.
 */
#include "ui/widget/particle_movement.h"

#include <algorithm>

#include "engine/core/world.h"

namespace tavoril::Effects {

void ParticleMovement::FindEffectComponent() {
  if (auto* ps = GetObject().GetComponentInChildren<engine::anim::ParticleSystem>(true)) _Effect = engine::HandleOf(ps);
}

void ParticleMovement::Start() {
  if (!_Effect) FindEffectComponent();
}

void ParticleMovement::InitAttractorMove(engine::Handle<engine::Object> target, bool autoKill,
                                         std::function<void()> finishCallback) {
  _Step = 0;
  _Target = std::move(target);
  FinishAction = std::move(finishCallback);
  AutoKill = autoKill;
  // A flight may be started before Start has run, so the effect is looked up here as well.
  if (!_Effect) FindEffectComponent();
  if (_Target && _Effect) _Effect->trigger.SetCollider(0, _Target);
  ValidDistanceCheck = false;
  flightTime_ = 0;
  flying_ = true;
}

void ParticleMovement::Update() {
  engine::Object* target = _Target.get();
  engine::anim::ParticleSystem* effect = _Effect.get();
  if (!flying_ || !target || !effect) return;
  flightTime_ += engine::Time().deltaTime;

  const size_t capacity = static_cast<size_t>(std::max(effect->main.maxParticles, 0));
  // The buffer only grows, so later frames reuse it; a negative particle limit counts as 0.
  if (_Particles.size() < capacity) _Particles.resize(capacity);
  _numParticlesAlive = effect->GetParticles(_Particles);
  _Step = _Speed * engine::Time().deltaTime;

  // Stays true when no particle is alive, so a flight whose particles were seen and then died also
  // ends.
  bool allArrived = true;
  if (_numParticlesAlive > 0) {
    ValidDistanceCheck = true;
    const engine::Vec3 goal = target->Position();
    for (int i = 0; i < _numParticlesAlive; ++i) {
      auto& p = _Particles[i];
      // Measured before the move, so a particle that reaches the goal in this step counts as
      // arrived on the next frame.
      const float d = engine::Vec3::Distance(p.position, goal);
      float step = _Step;
      if (p.startLifetime > 0)
        step *= _animationCurve.Evaluate(std::clamp((p.startLifetime - p.remainingLifetime) / p.startLifetime, 0.0f, 1.0f));
      p.position = engine::Vec3::MoveTowards(p.position, goal, step);
      if (d > kArrivalDistance) allArrived = false;
    }
    effect->SetParticles(std::span(_Particles.data(), static_cast<size_t>(_numParticlesAlive)));
  }

  // A flight whose effect ended without showing a particle, or that outlives its effect, is over
  // too, so that whoever waits on it is never left waiting.
  const bool endedUnseen = !ValidDistanceCheck && !effect->IsAlive();
  // With a main duration of 2 seconds the flight ends at 3 at the latest.
  const bool overdue = flightTime_ >= effect->main.duration + kGraceSeconds;
  if ((allArrived && ValidDistanceCheck) || endedUnseen || overdue) Finish();
}

void ParticleMovement::Finish() {
  flying_ = false;
  // The callback is taken out of the member before it runs, so it cannot run twice for one flight.
  if (auto action = std::exchange(FinishAction, nullptr)) action();
  if (!AutoKill) return;
  if (engine::anim::ParticleSystem* effect = _Effect.get()) {
    engine::Object& holder = effect->GetObject();
    engine::World::Current().Destroy(holder.Parent() ? holder.Parent() : &holder);
  }
}

}  // namespace tavoril::Effects
