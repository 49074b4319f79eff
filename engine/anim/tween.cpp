/*
 * Runs tweens in two ways that share Move. The engine's Update calls Advance on each top-level
 * tween with the frame's time, while a Sequence calls Drive on its children with a place on its
 * own timeline. Move walks through the passes and calls the virtual Render, and the callers turn
 * its result into completion or rewind callbacks. EnsureStarted must come before drawing, as it
 * captures the start value. Any callback may kill the tween, so `killed_` is checked again after
 * each one.
 */
#include "engine/anim/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/world_service.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine::anim {

namespace {
// Slack in seconds, so that a step ending a rounding error short of a boundary still counts as
// reaching it.
constexpr float kEps = 1e-6f;

struct TweenList {
  std::vector<std::shared_ptr<Tween>> tweens;
  World* world = nullptr;
  int systemId = 0;

  TweenList() {
    world = &World::Current();
    systemId = world->AddSystem(SystemPhase::Animation,
                                [] { TweenEngine::Update(Time().deltaTime, Time().unscaledDeltaTime); });
  }
  ~TweenList() {
    if (World::TryCurrent() == world) world->RemoveSystem(systemId);
    // Nothing will advance them any more: none may go on reading as playing.
    auto left = std::move(tweens);
    for (auto& t : left) t->Kill();
  }
};

TweenList& List() { return WorldServices::Get<TweenList>(); }
}  // namespace

// Settings.

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  // After the start a new delay only matters for a later Rewind or Restart.
  if (!started_) delayLeft_ = delay_;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless and is stored as -1; zero becomes a single pass.
  loops_ = loops < -1 ? -1 : (loops == 0 ? 1 : loops);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  // Eased prefers a curve when there is one, so the old curve has to go for the named ease to
  // work.
  curve_.reset();
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  // An empty curve falls back to the named ease, because Eased reads the time of the last key.
  if (curve.Empty())
    curve_.reset();
  else
    curve_ = std::move(curve);
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  // Kept apart from the handle, so a tween that never had a target can be told from one whose
  // target has gone. Only the second is ended.
  hasTarget_ = target != nullptr;
  target_ = target ? target->GetHandle() : Handle<Object>{};
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  ignoreTimeScale_ = ignore;
  return *this;
}

bool Tween::IsActive() const {
  if (killed_) return false;
  if (!nested_) return true;
  // A nested tween has no playing state of its own and answers for its sequence. Once that
  // sequence is gone it counts as inactive.
  auto parent = parent_.lock();
  return parent && parent->IsActive();
}

bool Tween::IsPlaying() const {
  if (killed_) return false;
  if (!nested_) return playing_;
  auto parent = parent_.lock();
  return parent && parent->IsPlaying();
}

bool Tween::IgnoresTimeScale() const {
  if (!nested_) return ignoreTimeScale_;
  auto parent = parent_.lock();
  return parent ? parent->IgnoresTimeScale() : ignoreTimeScale_;
}

Tween& Tween::OnStart(Callback cb) { return onStart_ = std::move(cb), *this; }
Tween& Tween::OnUpdate(Callback cb) { return onUpdate_ = std::move(cb), *this; }
Tween& Tween::OnStepComplete(Callback cb) { return onStepComplete_ = std::move(cb), *this; }
Tween& Tween::OnComplete(Callback cb) { return onComplete_ = std::move(cb), *this; }
Tween& Tween::OnPause(Callback cb) { return onPause_ = std::move(cb), *this; }
Tween& Tween::OnRewind(Callback cb) { return onRewind_ = std::move(cb), *this; }
Tween& Tween::OnKill(Callback cb) { return onKill_ = std::move(cb), *this; }

float Tween::Eased(float t) const {
  if (curve_) {
    // Stretches 0..1 over the curve's own time: with the last key at 2, a `t` of 0.5 is read at 1.
    float span = curve_->Keys().back().time;
    return curve_->Evaluate(t * span);
  }
  return Evaluate(ease_, t);
}

float Tween::Duration() const {
  if (loops_ < 0) return std::numeric_limits<float>::infinity();
  return PassDuration() * static_cast<float>(loops_);
}

float Tween::Elapsed() const { return PassDuration() * static_cast<float>(loop_) + passPos_; }

// The room a tween takes in a sequence, delay included: a delay of 0.5 and 3 passes of 1 second
// make 3.5.
float Tween::Span() const {
  int loops = loops_ < 0 ? 1 : loops_;
  return delay_ + std::max(0.0f, PassDuration()) * static_cast<float>(loops);
}

// Returns whether the tween is still alive, so callers can stop at once when the callback killed
// it. A std::exception is logged and playback goes on.
bool Tween::Fire(const Callback& cb) {
  if (!cb) return !killed_;
  try {
    Callback copy = cb;  // the callback may replace itself
    copy();
  } catch (const std::exception& e) {
    log::Error("tween callback failed: {}", e.what());
  }
  return !killed_;
}

// Playback.

void Tween::Play() {
  if (killed_) return;
  if (backwards_ ? Elapsed() > 0 : !completed_) playing_ = true;
}

void Tween::Pause() {
  if (killed_ || !playing_) return;
  playing_ = false;
  Fire(onPause_);
}

void Tween::PlayForward() {
  if (killed_) return;
  backwards_ = false;
  if (!completed_) playing_ = true;
}

void Tween::PlayBackwards() {
  if (killed_) return;
  backwards_ = true;
  if (started_ && Elapsed() > 0) playing_ = true;
}

// Goes back to the start without callbacks. The tween stays marked as started, so the value
// captured the first time is used again rather than read anew.
void Tween::Rewind() {
  if (killed_) return;
  if (started_) {
    loop_ = 0;
    passPos_ = 0;
    ResetPass();
    Render(0, 0, false, false);
  }
  completed_ = false;
  playing_ = false;
  backwards_ = false;
  delayLeft_ = delay_;
}

void Tween::Restart(bool includeDelay) {
  if (killed_) return;
  Rewind();
  delayLeft_ = includeDelay ? delay_ : 0;
  playing_ = true;
}

void Tween::Complete() {
  if (killed_ || nested_) return;
  // A callback may drop the last outside reference, so the tween holds itself until the call
  // returns.
  auto keep = shared_from_this();
  delayLeft_ = 0;
  EnsureStarted(true);
  if (killed_) return;
  if (loops_ < 0) {
    // Endless: the end of the pass under way.
    passPos_ = PassDuration();
    Render(1, loop_, true, true);
    if (!Fire(onStepComplete_)) return;
  } else {
    // The extra second makes sure that rounding cannot leave the move just short; Move stops at
    // the end anyway. In pass 1 of 3, at 0.5 of 2 seconds, 3.5 are left and 4.5 are asked for.
    float left = PassDuration() * static_cast<float>(loops_ - loop_) - passPos_ + 1;
    if (Move(std::max(left, 1.0f), true, true) != Reached::End || killed_) return;
  }
  FinishForward();
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  auto keep = shared_from_this();
  if (complete) Complete();
  // Completing may already have killed the tween through auto-kill, and `onKill_` must fire only
  // once. For the same reason the flag is set before the callback runs.
  if (killed_) return;
  killed_ = true;
  playing_ = false;
  Fire(onKill_);
}

void Tween::EnsureStarted(bool fire) {
  if (started_) return;
  started_ = true;
  // The start value is taken before `onStart_` fires, so a change made by that callback does not
  // alter it.
  CaptureStart();
  if (fire) Fire(onStart_);
}

void Tween::FinishForward() {
  playing_ = false;
  completed_ = true;
  if (!Fire(onComplete_)) return;
  // A nested tween is kept, as its sequence may loop or play backwards over it again.
  if (autoKill_ && !nested_) Kill();
}

// Auto-kill does not apply here: a tween played back to its start stays alive and can be played
// again.
void Tween::FinishBackward() {
  playing_ = false;
  completed_ = false;
  if (!Fire(onRewind_)) return;
  Fire(onPause_);
}

// Uses up `amount` seconds, pass by pass. With passes of 1 second, 0.8 into the first of three,
// moving by 0.5 spends 0.2 to finish it and leaves the tween 0.3 into the second. A long frame
// thus draws each pass end and fires each step callback on its way.
Tween::Reached Tween::Move(float amount, bool forward, bool fire) {
  const float pass = PassDuration();
  // A pass without length would use up no time and would be a zero divisor below, so all loops
  // fold into one draw and one step callback.
  if (pass <= 0) {
    Render(forward ? 1.0f : 0.0f, 0, forward, fire);
    if (killed_) return Reached::None;
    if (fire && !Fire(onStepComplete_)) return Reached::None;
    return forward ? Reached::End : Reached::Start;
  }
  float remaining = std::max(0.0f, amount);
  while (!killed_) {
    if (forward) {
      float room = pass - passPos_;
      if (remaining + kEps < room) {
        passPos_ += remaining;
        Render(passPos_ / pass, loop_, true, fire);
        return Reached::None;
      }
      remaining -= room;
      passPos_ = pass;
      Render(1, loop_, true, fire);
      if (killed_ || (fire && !Fire(onStepComplete_))) return Reached::None;
      // Checked before the loop number goes up, so a finished tween stays on its last pass and
      // Elapsed gives the full length, from which it can play backwards.
      if (loops_ >= 0 && loop_ + 1 >= loops_) return Reached::End;
      ++loop_;
      passPos_ = 0;
      // A yoyo pass starts where the last one ended, so only the other loop types go back to the
      // start.
      if (loopType_ != LoopType::Yoyo) ResetPass();
    } else {
      if (remaining + kEps < passPos_) {
        passPos_ -= remaining;
        Render(passPos_ / pass, loop_, false, fire);
        return Reached::None;
      }
      remaining -= passPos_;
      passPos_ = 0;
      Render(0, loop_, false, fire);
      if (killed_ || (fire && !Fire(onStepComplete_))) return Reached::None;
      if (loop_ == 0) return Reached::Start;
      --loop_;
      passPos_ = pass;
      // Going back into the previous pass, its end has to be drawn first, without callbacks. In a
      // yoyo that state is already showing.
      if (loopType_ != LoopType::Yoyo) Render(1, loop_, false, false);
    }
  }
  return Reached::None;
}

void Tween::Advance(float dt) {
  if (killed_ || !playing_ || nested_) return;
  auto keep = shared_from_this();
  if (hasTarget_ && !target_) {
    killed_ = true;  // the target went: nothing left to drive, no callbacks
    playing_ = false;
    return;
  }
  if (!backwards_) {
    if (delayLeft_ > 0) {
      delayLeft_ -= dt;
      if (delayLeft_ > kEps) return;
      // Time beyond the delay is not lost: with 0.1 left and a frame of 0.25, the tween moves by
      // 0.15.
      dt = -delayLeft_;
      delayLeft_ = 0;
    }
    EnsureStarted(true);
    if (killed_) return;
    Reached r = Move(dt, true, true);
    if (killed_) return;
    // The update callback comes after the draw and before completion, so the last step reports
    // both, in that order.
    if (!Fire(onUpdate_)) return;
    if (r == Reached::End) FinishForward();
  } else {
    // A tween that never started has no captured value to go back to, so it just stops.
    if (!started_) {
      playing_ = false;
      return;
    }
    Reached r = Move(dt, false, true);
    if (killed_) return;
    if (!Fire(onUpdate_)) return;
    if (r == Reached::Start) FinishBackward();
  }
}

// Moves a nested tween to time `t`, counted from its start in the sequence with its own delay
// included. The step is worked out from Elapsed, so the sequence need not remember how far each
// child has come.
void Tween::Drive(float t, bool forward, bool fire) {
  if (killed_) return;
  if (hasTarget_ && !target_) {
    killed_ = true;
    return;
  }
  const float full = std::max(0.0f, Duration());  // finite: a sequence counts endless loops once
  const float raw = t - delay_;
  if (forward) {
    if (completed_ || raw < -kEps) return;
    EnsureStarted(fire);
    if (killed_) return;
    const float now = Elapsed();
    if (raw >= full - kEps) {
      if (Move(full - now + 1, true, fire) == Reached::End && !killed_) {
        completed_ = true;
        if (fire) Fire(onComplete_);
      }
    } else if (raw > now || now == 0) {
      // A child still at 0 is drawn even when the step is zero, so its first value shows as soon
      // as the timeline reaches it. Move treats a slightly negative step as zero.
      Move(raw - now, true, fire);
    }
  } else {
    if (!started_) return;
    const float now = Elapsed();
    // A tween without length has an elapsed time of 0 even when completed, so the flag decides
    // whether there is something to undo.
    if (!completed_ && now <= 0) return;
    if (raw <= kEps) {
      completed_ = false;
      if (Move(now + 1, false, fire) == Reached::Start && !killed_ && fire) Fire(onRewind_);
    } else if (raw < now - kEps) {
      completed_ = false;
      Move(now - raw, false, fire);
    }
  }
}

// Tweener.

Tweener::Tweener(int count, std::function<Values()> getter, std::function<void(const Values&)> setter,
                 Values end, float duration)
    : count_(count), getter_(std::move(getter)), setter_(std::move(setter)), end_(end), duration_(duration) {}

void Tweener::Render(float t, int loop, bool, bool) {
  if (!Started()) return;
  if (GetLoopType() == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
  float e = Eased(std::clamp(t, 0.0f, 1.0f));
  Values v{};
  // Incremental passes each begin where the last one ended. From 2 to 5, halfway through loop 2,
  // the value is 2 + 1.5 + 6 = 9.5.
  float offset = GetLoopType() == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
  for (int i = 0; i < count_; ++i) {
    float d = end_[i] - start_[i];
    v[i] = start_[i] + d * e + d * offset;
  }
  // A failing setter is logged and the tween keeps running, so one bad target does not stop the
  // engine's walk.
  try {
    setter_(v);
  } catch (const std::exception& ex) {
    log::Error("tween setter failed: {}", ex.what());
  }
}

// Sequence.

bool Sequence::Adopt(const std::shared_ptr<Tween>& tween) {
  if (!tween || tween.get() == this || tween->nested_ || tween->killed_) {
    log::Warn("sequence: a tween that is gone, nested already or the sequence itself was not added");
    return false;
  }
  tween->nested_ = true;
  // The sequence owns its children, so the link back is weak; a shared one would keep both alive
  // for ever.
  tween->parent_ = weak_from_this();
  tween->playing_ = false;
  // An endless child would leave the sequence without an end, so it plays once.
  if (tween->loops_ < 0) tween->loops_ = 1;
  std::erase_if(items_, [](const Item& i) { return i.tween && i.tween->killed_; });
  return true;
}

void Sequence::Recompute() {
  float end = 0;
  for (auto& i : items_) end = std::max(end, i.start + (i.tween ? i.tween->Span() : 0.0f));
  // The length only grows here, so an interval added at the end is not lost when the items are
  // measured again.
  duration_ = std::max(duration_, end);
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
  if (!Adopt(tween)) return *this;
  // Noted before Recompute moves the end, so that Join can start alongside this tween. After
  // appending 1 and 2 seconds, a joined tween starts at 1 and the length stays 3.
  lastAppendStart_ = duration_;
  items_.push_back({duration_, std::move(tween), {}});
  Recompute();
  return *this;
}

Sequence& Sequence::Join(std::shared_ptr<Tween> tween) {
  if (!Adopt(tween)) return *this;
  items_.push_back({lastAppendStart_, std::move(tween), {}});
  Recompute();
  return *this;
}

Sequence& Sequence::Insert(float at, std::shared_ptr<Tween> tween) {
  if (!Adopt(tween)) return *this;
  items_.push_back({std::max(0.0f, at), std::move(tween), {}});
  Recompute();
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // A Join after an interval starts where the interval starts, not where it ends.
  lastAppendStart_ = duration_;
  duration_ += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  float s = std::max(0.0f, seconds);
  for (auto& i : items_) i.start += s;
  lastAppendStart_ += s;
  duration_ += s;
  return *this;
}

Sequence& Sequence::AppendCallback(Callback cb) {
  items_.push_back({duration_, nullptr, std::move(cb)});
  return *this;
}

Sequence& Sequence::InsertCallback(float at, Callback cb) {
  items_.push_back({std::max(0.0f, at), nullptr, std::move(cb)});
  duration_ = std::max(duration_, at);
  return *this;
}

void Sequence::ResetPass() {
  // Goes from last to first, so when several children drive the same value, the earliest one
  // writes its start value last and wins.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->tween && it->tween->started_) {
      Tween& t = *it->tween;
      t.loop_ = 0;
      t.passPos_ = 0;
      t.completed_ = false;
      t.ResetPass();
      t.Render(0, 0, false, false);
    }
  // Lies before time 0, so that items placed at 0 count as crossed when the next pass begins.
  cursor_ = -1;
}

void Sequence::Render(float t, int loop, bool, bool fire) {
  // The direction follows from where the timeline was last drawn.
  bool flipped = GetLoopType() == LoopType::Yoyo && loop % 2 == 1;
  RenderTo((flipped ? 1 - t : t) * duration_, fire);
}

void Sequence::RenderTo(float time, bool fire) {
  auto keep = shared_from_this();
  const float from = cursor_;
  if (time == from) return;
  const bool forward = time > from;
  // Every point where something starts, ends or is called between the two times, in travel order.
  std::vector<float> points;
  auto consider = [&](float p) {
    if (forward ? (p > from && p < time) : (p < from && p > time)) points.push_back(p);
  };
  for (auto& i : items_) {
    consider(i.start);
    if (i.tween) consider(i.start + i.tween->Span());
  }
  std::sort(points.begin(), points.end());
  if (!forward) std::reverse(points.begin(), points.end());
  points.push_back(time);

  float prev = from;
  for (float p : points) {
    auto items = items_;  // callbacks may add to the sequence
    auto visit = [&](Item& i) {
      if (i.tween) {
        i.tween->Drive(p - i.start, forward, fire);
      } else if (fire && i.callback) {
        // The point left behind is excluded and the one reached is included, so a callback fires
        // once per crossing, even when several items share a time. It fires when travelling
        // backwards too.
        bool crossed = forward ? (i.start > prev && i.start <= p) : (i.start < prev && i.start >= p);
        if (crossed) Fire(i.callback);
      }
    };
    if (forward)
      for (auto& i : items) {
        visit(i);
        if (killed_) return;
      }
    else
      for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // Backwards, later items are undone first, so the earlier of two tweens on one value has
        // the last word.
        visit(*it);
        if (killed_) return;
      }
    prev = p;
    cursor_ = p;
  }
}

std::shared_ptr<Sequence> NewSequence() {
  auto s = std::make_shared<Sequence>();
  TweenEngine::Add(s);
  return s;
}

// Engine.

void TweenEngine::Add(const std::shared_ptr<Tween>& tween) {
  if (!tween) return;
  auto& world = World::Current();
  // Update skips a tween in the frame that made it, so its first step is not a frame it did not
  // live through. Outside a frame, -1 matches no frame and the next Update moves it.
  tween->createdFrame_ = world.InFrame() ? world.Time().frameCount : -1;
  tween->delayLeft_ = tween->delay_;
  List().tweens.push_back(tween);
}

void TweenEngine::Update(float dt, float unscaledDt) {
  auto* list = WorldServices::Find<TweenList>();
  if (!list) return;
  int64_t frame = Time().frameCount;
  // Callbacks may add or kill tweens during the walk, so it runs over a copy that also keeps them
  // alive.
  auto tweens = list->tweens;
  for (auto& t : tweens)
    if (t->createdFrame_ != frame) t->Advance(t->ignoreTimeScale_ ? unscaledDt : dt);
  // Nested tweens leave the list too, since their sequence holds and drives them. Finished ones
  // without auto-kill stay and can be restarted.
  std::erase_if(list->tweens, [](const std::shared_ptr<Tween>& t) { return t->killed_ || t->nested_; });
}

void TweenEngine::KillAll(bool complete) {
  auto* list = WorldServices::Find<TweenList>();
  if (!list) return;
  // The list is emptied first, so a tween added by a kill callback lands in a fresh list and
  // survives.
  auto tweens = std::move(list->tweens);
  list->tweens.clear();
  for (auto& t : tweens)
    if (!t->nested_) t->Kill(complete);
}

// Counts top-level tweens only: a child of a sequence is passed over even if it drives this
// target. The killed ones leave the list at the next Update.
int TweenEngine::KillTweensOf(Object* target, bool complete) {
  auto* list = WorldServices::Find<TweenList>();
  if (!list || !target) return 0;
  int n = 0;
  auto tweens = list->tweens;
  for (auto& t : tweens)
    if (!t->killed_ && !t->nested_ && t->hasTarget_ && t->target_.get() == target) {
      t->Kill(complete);
      ++n;
    }
  return n;
}

int TweenEngine::ActiveCount() {
  auto* list = WorldServices::Find<TweenList>();
  if (!list) return 0;
  return static_cast<int>(std::count_if(list->tweens.begin(), list->tweens.end(),
                                        [](auto& t) { return !t->killed_ && !t->nested_; }));
}

bool TweenEngine::IsTweening(Object* target) {
  auto* list = WorldServices::Find<TweenList>();
  if (!list || !target) return false;
  // A paused or finished tween does not count, though it may still be alive.
  for (auto& t : list->tweens)
    if (!t->killed_ && !t->nested_ && t->hasTarget_ && t->target_.get() == target && t->playing_) return true;
  return false;
}

// Shortcuts.

namespace {
// A tween of one vector of an object's transform, which dies with the object.
std::shared_ptr<Tweener> DoTransformVec3(Object* object, Vec3 Transform::*member, Vec3 absent, Vec3 end,
                                         float duration) {
  Handle<Object> h = object ? object->GetHandle() : Handle<Object>{};
  // `absent` stands in for the start value when there is no object to read.
  auto t = To<Vec3>([h, member, absent] { return h ? h->GetTransform().*member : absent; },
                    [h, member](Vec3 v) {
                      if (h) h->GetTransform().*member = v;
                    },
                    end, duration);
  t->SetTarget(object);
  return t;
}
}  // namespace

std::shared_ptr<Tweener> DoScale(Object* object, Vec3 end, float duration) {
  return DoTransformVec3(object, &Transform::localScale, Vec3::One(), end, duration);
}

std::shared_ptr<Tweener> DoLocalMove(Object* object, Vec3 end, float duration) {
  return DoTransformVec3(object, &Transform::localPosition, Vec3::Zero(), end, duration);
}

std::shared_ptr<Tweener> DoLocalRotate(Object* object, Vec3 from, Vec3 end, float duration) {
  Handle<Object> h = object ? object->GetHandle() : Handle<Object>{};
  // The angles are tracked here: read back from the rotation they would wrap into 0..360.
  auto euler = std::make_shared<Vec3>(from);
  // The start is the caller's `from`, not the object's present rotation. Because the angles never
  // pass through a quaternion, a tween from 0 to 720 makes two full turns.
  auto t = To<Vec3>([euler] { return *euler; },
                    [h, euler](Vec3 v) {
                      *euler = v;
                      if (h) h->GetTransform().localRotation = Quat::Euler(v);
                    },
                    end, duration);
  t->SetTarget(object);
  return t;
}

}  // namespace engine::anim
