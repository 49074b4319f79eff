#pragma once
// The particle model: an emitter whose live particles can be read and written each frame. It has
// no drawing; it keeps what effects and their scripts rely on: the main duration and looping, a
// steady emission rate and timed bursts, play, stop (emitting only, or clearing), Emit(n), the
// playback time, a cap on live particles and the trigger module's collider slots. Every system of
// a world is stepped in the animation phase on the scaled frame time, in creation order, with no
// randomness: particles leave the emitter's position along its forward axis at the start speed.
//
//   auto* ps = effect->AddComponent<fx::ParticleSystem>();
//   ps->main.duration = 1; ps->main.loop = false; ps->emission.bursts = {{0, 20}};
//   ps->Play();
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine::anim {

struct Particle {
  Vec3 position;  // world space
  Vec3 velocity;  // world units a second
  float startLifetime = 0;
  float remainingLifetime = 0;  // the particle dies when this reaches 0
};

struct MainModule {
  float duration = 5;  // seconds of one emission cycle
  bool loop = true;    // cycles again after `duration`; otherwise emission ends there
  float startLifetime = 5;
  float startSpeed = 5;
  int maxParticles = 1000;  // emission beyond it is dropped
  float simulationSpeed = 1;
  bool playOnAwake = true;  // plays from the start each time the object becomes active
};

struct Burst {
  float time = 0;  // seconds into each cycle
  int count = 1;
};

struct EmissionModule {
  bool enabled = true;
  float rateOverTime = 10;  // particles a second while emitting
  std::vector<Burst> bursts;
};

// Colliders that particles report touching; effects aim their particles at a target this way.
class TriggerModule {
 public:
  void SetCollider(int index, Handle<Object> collider);
  Handle<Object> GetCollider(int index) const;  // empty past the slots set
  int ColliderCount() const { return static_cast<int>(colliders_.size()); }

 private:
  std::vector<Handle<Object>> colliders_;
};

enum class StopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Component {
 public:
  MainModule main;
  EmissionModule emission;
  TriggerModule trigger;

  // Starts (or resumes) emitting from the current playback time; a stopped system starts its
  // cycle again from 0. With children, every system below this object does the same.
  void Play(bool withChildren = true);
  // Ends emission; live particles run out their lifetimes unless they are cleared.
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits `count` particles at once (also while stopped), up to the cap.
  void Emit(int count);

  // Playing: started and not yet stopped with no particle left.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  bool IsStopped() const { return !playing_ && particles_.empty(); }
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  float Time() const { return time_; }  // seconds into the current cycle
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

  // Copies up to out.size() live particles into `out`; returns how many it copied.
  int GetParticles(std::span<Particle> out) const;
  // The live particles become `particles` (at most the cap); those with no lifetime left die at
  // the next step.
  void SetParticles(std::span<const Particle> particles);

  // One step of `seconds` (scaled by the simulation speed): particles age and move, the dead
  // are dropped, then emission and bursts add new ones. The animation phase calls it.
  void Simulate(float seconds);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  template <typename F>
  void ForSelfAndChildren(bool withChildren, F&& f);
  void Spawn(int count);
  void EmitBursts(float from, float to, bool fromIncluded);

  std::vector<Particle> particles_;
  float time_ = 0;
  float rateCarry_ = 0;  // fraction of a particle owed to the rate
  bool playing_ = false;
  bool emitting_ = false;
  bool cycleStarted_ = false;  // the bursts at time 0 of this cycle have not fired yet
};

}  // namespace engine::anim
