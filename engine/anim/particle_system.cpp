/*
 * Runs an emitter on a step function: Simulate ages and moves the live particles, then walks the
 * emission cycle and spawns from bursts and the steady rate. Awake enters the system in a
 * per-world list that does the stepping, and OnDestroy takes it out. Play and Stop just set flags
 * and the cycle position; particles appear at the next step, except through Emit, which spawns at
 * once. Spawned particles all pass through Spawn, which enforces the cap.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/stepped_list.h"
#include "engine/anim/world_service.h"
#include "engine/core/world.h"

namespace engine::anim {

namespace {

constexpr int kMaxCyclesPerStep = 1000;

// The particle systems of a world, stepped in the animation phase.
using ParticleSystemList = SteppedList<ParticleSystem, &ParticleSystem::Simulate, SystemPhase::Animation>;

}  // namespace

void TriggerModule::SetCollider(int index, Handle<Object> collider) {
  if (index < 0) return;
  // Setting slot 3 of an empty list makes four slots, with 0 to 2 holding empty handles.
  if (static_cast<size_t>(index) >= colliders_.size()) colliders_.resize(index + 1);
  colliders_[index] = std::move(collider);
}

Handle<Object> TriggerModule::GetCollider(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= colliders_.size()) return {};
  return colliders_[index];
}

template <typename F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (auto* s : GetObject().GetComponentsInChildren<ParticleSystem>(true)) f(*s);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
    if (s.playing_ && s.emitting_) return;
    if (!s.playing_) {
      s.time_ = 0;
      s.rateCarry_ = 0;
      s.cycleStarted_ = true;
    }
    s.playing_ = true;
    s.emitting_ = true;
  });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& s) {
    s.playing_ = false;
    s.emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) s.particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Emit(int count) { Spawn(count); }

int ParticleSystem::GetParticles(std::span<Particle> out) const {
  const size_t n = std::min(out.size(), particles_.size());
  std::copy_n(particles_.begin(), n, out.begin());
  return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
  const size_t n = std::min(particles.size(), static_cast<size_t>(std::max(main.maxParticles, 0)));
  particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::Spawn(int count) {
  // Room can be negative when the cap was lowered below the live count; the check on n covers that
  // and a negative count. With a cap of 1000 and 995 alive, a burst of 20 adds 5.
  const int room = std::max(main.maxParticles, 0) - ParticleCount();
  const int n = std::min(count, room);
  if (n <= 0) return;
  const Vec3 origin = GetObject().Position();
  const Vec3 velocity = GetObject().Rotation() * Vec3::Forward() * main.startSpeed;
  for (int i = 0; i < n; ++i) particles_.push_back({origin, velocity, main.startLifetime, main.startLifetime});
}

// The start is normally excluded so that a burst on the boundary of two steps fires once: at 0.5,
// it belongs to the step ending there. The first span of a cycle includes its start, or bursts at
// 0 would never fire.
void ParticleSystem::EmitBursts(float from, float to, bool fromIncluded) {
  for (const Burst& b : emission.bursts)
    if ((fromIncluded ? b.time >= from : b.time > from) && b.time <= to) Spawn(b.count);
}

void ParticleSystem::Simulate(float seconds) {
  const float dt = seconds * main.simulationSpeed;
  if (dt <= 0) return;

  // Runs before emission, so new particles stay at the emitter with their full lifetime until the
  // next step.
  std::erase_if(particles_, [dt](Particle& p) {
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0) return true;
    p.position = p.position + p.velocity * dt;
    return false;
  });

  if (emitting_) {
    const float duration = std::max(main.duration, 0.0f);
    float from = time_;
    float left = dt;
    // A cycle far shorter than the step would loop without end; later cycles of it are dropped.
    for (int cycles = 0; emitting_ && cycles < kMaxCyclesPerStep; ++cycles) {
      // A step may cross the cycle's end. With duration 1, time 0.9 and a step of 0.3, the first
      // pass covers 0.9 to 1 and the second 0 to 0.2.
      const float to = std::min(from + left, duration);
      if (emission.enabled) {
        EmitBursts(from, to, cycleStarted_);
        // The fraction carries over, or low rates would emit nothing: at 10 a second and steps of
        // 0.016, the seventh step reaches 1.12, spawns one and keeps 0.12.
        rateCarry_ += emission.rateOverTime * (to - from);
        const float whole = std::floor(rateCarry_);
        rateCarry_ -= whole;
        Spawn(static_cast<int>(whole));
      }
      cycleStarted_ = false;
      left -= to - from;
      time_ = to;
      if (to < duration) break;
      // The cycle is over: a looping system starts the next, others stop emitting.
      if (!main.loop || duration <= 0) {
        emitting_ = false;
        break;
      }
      time_ = 0;
      from = 0;
      cycleStarted_ = true;
      // When the step ends exactly with the cycle, the start flag stays set and the bursts at 0
      // fire in the next step.
      if (left <= 0) break;
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Awake() { WorldServices::Get<ParticleSystemList>().Add(this); }

void ParticleSystem::OnEnable() {
  if (!main.playOnAwake) return;
  particles_.clear();
  // Without this reset, Play would return early for a system still emitting, instead of restarting
  // its cycle from 0.
  playing_ = false;
  Play(false);
}

void ParticleSystem::OnDisable() {
  particles_.clear();
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::OnDestroy() {
  if (auto* list = WorldServices::Find<ParticleSystemList>()) list->Remove(this);
}

}  // namespace engine::anim
