/*
 * Flies an effect to a point along a cubic or a quadratic curve, then runs a callback. Both kinds
 * share one routine handle, so a new flight replaces the current one, whose callback then never
 * runs. Each frame advances the elapsed time and may shorten the duration, which speeds the flight
 * up.
 */
#include "battle/field/effects/move_effect.h"

#include "app/sound/sound_manager.h"
#include "engine/core/world.h"

namespace tavoril {

namespace {
constexpr float kJumpHeight = 0.4f;  // of the distance flown
constexpr float kSpeedUp = 1.5f;     // seconds of duration lost per second of the faster half
}  // namespace

void MoveEffect::SetActive(float) {
  if (SoundID != 0) SoundManager::Instance()->PlaySound(SoundID);
}

void MoveEffect::SetJump(engine::Vec3 position, float duration, std::function<void()> callback) {
  StopRoutine(flight_);
  flight_ = StartRoutine(JumpFlight(position, duration, std::move(callback)));
}

void MoveEffect::SetMoveAndJump(engine::Vec3 curvePoint, float, engine::Vec3 target, float duration,
                                std::function<void()> callback) {
  StopRoutine(flight_);
  flight_ = StartRoutine(CurveFlight(curvePoint, target, duration, std::move(callback)));
}

engine::Routine MoveEffect::JumpFlight(engine::Vec3 target, float duration, std::function<void()> callback) {
  engine::Object& self = GetObject();
  // A zero or negative duration becomes one second, which keeps the division below valid.
  if (duration <= 0) duration = 1;
  const engine::Vec3 start = objPos = self.Position();
  if ((target - start).SqrMagnitude() > 0) self.SetRotation(engine::Quat::LookRotation(target - start));
  const float half = duration / 2;
  // Over 10 units the first control point lies 4 units above the start; the second is offset from
  // the target by fixed world directions.
  const float h = kJumpHeight * engine::Vec3::Distance(start, target);
  const engine::Vec3 p1 = start + engine::Vec3::Up() * h;
  const engine::Vec3 p2 = target + engine::Vec3::Up() * 2 + engine::Vec3::Forward() * 2;
  float elapsed = 0;
  while (true) {
    const float dt = engine::Time().deltaTime;
    elapsed += dt;
    // With a duration of 1, the second half starts at 0.5; the remaining gap closes at 2.5 per
    // second, so the effect lands at 0.7 seconds.
    if (elapsed > half) duration -= kSpeedUp * dt;
    if (elapsed >= duration) break;
    self.SetPosition(engine::CubicBezier(start, p1, p2, target, elapsed / duration));
    co_await engine::NextFrame();
  }
  // The last frame rarely falls exactly on the end, so the position is set before the callback
  // runs.
  self.SetPosition(target);
  if (callback) callback();
}

engine::Routine MoveEffect::CurveFlight(engine::Vec3 curvePoint, engine::Vec3 target, float duration,
                                        std::function<void()> callback) {
  engine::Object& self = GetObject();
  if (duration <= 0) duration = 1;
  const engine::Vec3 start = objPos = self.Position();
  if ((target - start).SqrMagnitude() > 0) self.SetRotation(engine::Quat::LookRotation(target - start));
  const float half = duration / 2;
  float elapsed = 0;
  while (true) {
    const float dt = engine::Time().deltaTime;
    elapsed += dt;
    // Here the shortening starts at once: a duration of 1 meets the elapsed time at 0.4 seconds,
    // before the half is reached.
    if (elapsed < half) duration -= kSpeedUp * dt;
    if (elapsed >= duration) break;
    const float t = elapsed / duration, u = 1 - t;
    const engine::Vec3 before = self.Position();
    self.SetPosition(start * (u * u) + curvePoint * (2 * u * t) + target * (t * t));
    // Turns the effect along the step just taken; a zero step has no direction and keeps the old
    // rotation.
    if (const engine::Vec3 step = self.Position() - before; step.SqrMagnitude() > 0)
      self.SetRotation(engine::Quat::LookRotation(step));
    co_await engine::NextFrame();
  }
  self.SetPosition(target);
  if (callback) callback();
}

}  // namespace tavoril
