/*
 * Plays a state machine of clips: callers set parameters, and each advance tries the controller's
 * transitions, then moves the clip time on, firing the events it passes and following loops and
 * next states. Awake puts the animator in a list of its world, which advances it in the animation
 * phase. The current state is a pointer into the shared controller, and the parameter values run
 * parallel to the controller's list, so SetController resets both together. Every entry into a
 * state is counted, which is how a running advance notices that an event handler changed the state
 * under it.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <exception>

#include "engine/anim/stepped_list.h"
#include "engine/anim/world_service.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine::anim {

namespace {
// Bounds the clips one advance runs through (clips of no length that lead into each other).
constexpr int kMaxPassesPerAdvance = 16;

// CurrentState returns a reference, so the empty name needs a string that outlives the call.
const std::string kNoState;

std::string_view TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// The animators of a world, advanced in the animation phase.
using AnimatorList = SteppedList<Animator, &Animator::Advance, SystemPhase::Animation>;
}  // namespace

// The first state of that name wins. The pointer leads into the controller's own list, so it holds
// only as long as that list does.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
  for (auto& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::Awake() { WorldServices::Get<AnimatorList>().Add(this); }

void Animator::OnDestroy() {
  if (auto* list = WorldServices::Find<AnimatorList>()) list->Remove(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  state_ = nullptr;
  time_ = 0;
  fresh_ = false;
  if (!controller_) return;
  // One float per parameter, in the controller's order: bools become 1 or 0, and triggers start
  // unset.
  for (auto& p : controller_->parameters)
    values_.push_back(p.type == AnimatorParameterType::Float ? p.defaultFloat
                                                             : (p.type == AnimatorParameterType::Bool && p.defaultBool ? 1.0f : 0.0f));
  // The first state listed is the starting one. Its events wait for the next advance.
  if (!controller_->states.empty()) Enter(controller_->states.front(), 0, Record::Kind::Enter);
}

// Gives the index into values_, or -1 when the name is unknown or its first match has another
// type. Setters ask for the warning, getters stay quiet.
int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type, bool warn) const {
  if (controller_) {
    const auto& params = controller_->parameters;
    for (size_t i = 0; i < params.size(); ++i)
      if (params[i].name == name) {
        if (params[i].type == type) return static_cast<int>(i);
        if (warn) log::Warn("animator of {}: parameter '{}' is not a {}", GetObject().Path(), name, TypeName(type));
        return -1;
      }
  }
  if (warn) log::Warn("animator of {}: no parameter '{}'", GetObject().Path(), name);
  return -1;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) != nullptr;
}

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
  return ParameterIndex(name, type, false) >= 0;
}

void Animator::Add(Record::Kind kind, std::string_view name, bool flag, float value) {
  history_.Add({kind, std::string(name), flag, value, World::Current().Time().time});
}

void Animator::SetTrigger(std::string_view name) {
  // Recorded before the lookup, so a call with an unknown name is recorded too. The other setters
  // do the same.
  Add(Record::Kind::SetTrigger, name, true);
  if (int i = ParameterIndex(name, AnimatorParameterType::Trigger, true); i >= 0) values_[i] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  Add(Record::Kind::ResetTrigger, name);
  if (int i = ParameterIndex(name, AnimatorParameterType::Trigger, true); i >= 0) values_[i] = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  Add(Record::Kind::SetBool, name, value, value ? 1.0f : 0.0f);
  if (int i = ParameterIndex(name, AnimatorParameterType::Bool, true); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
  Add(Record::Kind::SetFloat, name, false, value);
  if (int i = ParameterIndex(name, AnimatorParameterType::Float, true); i >= 0) values_[i] = value;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  int i = ParameterIndex(name, AnimatorParameterType::Trigger, false);
  return i >= 0 && values_[i] != 0;
}

bool Animator::GetBool(std::string_view name) const {
  int i = ParameterIndex(name, AnimatorParameterType::Bool, false);
  return i >= 0 && values_[i] != 0;
}

float Animator::GetFloat(std::string_view name) const {
  int i = ParameterIndex(name, AnimatorParameterType::Float, false);
  return i >= 0 ? values_[i] : 0.0f;
}

void Animator::Play(std::string_view state, float offset) {
  Add(Record::Kind::Play, state, false, offset);
  const AnimatorState* s = controller_ ? controller_->FindState(state) : nullptr;
  if (!s) {
    log::Warn("animator of {}: no state '{}'", GetObject().Path(), state);
    return;
  }
  // The offset is clip time, not a fraction: 0.5 into a clip of length 2 gives a NormalizedTime of
  // 0.25. Enter adds no record of its own for a Play, which was recorded above.
  Enter(*s, std::max(0.0f, offset), Record::Kind::Play);
}

void Animator::Enter(const AnimatorState& state, float offset, Record::Kind how) {
  if (how == Record::Kind::Enter) Add(Record::Kind::Enter, state.name);
  state_ = &state;
  time_ = offset;
  // Marks that events exactly at the starting time are still to fire.
  fresh_ = true;
  // Grows even when the same state is entered again, which comparing state_ would miss.
  ++entries_;
}

const std::string& Animator::CurrentState() const { return state_ ? state_->name : kNoState; }

float Animator::NormalizedTime() const {
  return state_ && state_->length > 0 ? time_ / state_->length : 0.0f;
}

std::vector<std::string> Animator::StatesEntered() const {
  std::vector<std::string> out;
  for (auto& r : history_.All())
    if (r.kind == Record::Kind::Enter || r.kind == Record::Kind::Play) out.push_back(r.name);
  return out;
}

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
  const AnimatorParameter* p = controller_->FindParameter(c.parameter);
  if (!p) return false;
  // The parameter's position in the controller's list is also its index in values_.
  float v = values_[p - controller_->parameters.data()];
  switch (c.mode) {
    case ConditionMode::If:
      return p->type != AnimatorParameterType::Float && v != 0;
    case ConditionMode::IfNot:
      // Bools only: an unset trigger does not satisfy IfNot.
      return p->type == AnimatorParameterType::Bool && v == 0;
    case ConditionMode::Greater:
      return p->type == AnimatorParameterType::Float && v > c.threshold;
    case ConditionMode::Less:
      return p->type == AnimatorParameterType::Float && v < c.threshold;
  }
  return false;
}

// Takes the first transition in list order that fits. An empty `from` fits every state, and a
// transition without conditions holds at once.
bool Animator::TryTransition() {
  for (auto& t : controller_->transitions) {
    if (!t.from.empty() && t.from != state_->name) continue;
    const AnimatorState* to = controller_->FindState(t.to);
    if (!to || !std::all_of(t.conditions.begin(), t.conditions.end(),
                            [this](const AnimatorCondition& c) { return ConditionHolds(c); }))
      continue;
    bool usesTrigger = false;
    for (auto& c : t.conditions) {
      int i = ParameterIndex(c.parameter, AnimatorParameterType::Trigger, false);
      if (i >= 0) {
        // Taking the transition uses up its triggers, so one SetTrigger causes one transition.
        values_[i] = 0;
        usesTrigger = true;
      }
    }
    // Without a trigger, a condition that stays true would restart the current clip on every
    // advance. A trigger may restart it, being used up by doing so.
    if (!usesTrigger && to == state_) continue;
    Enter(*to, 0, Record::Kind::Enter);
    return true;
  }
  return false;
}

void Animator::Advance(float seconds) {
  if (!controller_ || !state_) return;
  // Tried once per advance, before the speed is read, so the speed is that of the state just
  // entered. States reached through `next` below wait for the following advance.
  TryTransition();
  float speed = state_->speedParameter.empty() ? 1.0f : GetFloat(state_->speedParameter);
  // The clip time to reach. A negative speed holds the clip still rather than running it
  // backwards.
  float to = time_ + std::max(0.0f, seconds * speed);
  for (int pass = 0; pass < kMaxPassesPerAdvance; ++pass) {
    const AnimatorState& s = *state_;
    const float end = std::max(0.0f, s.length);
    const uint64_t entries = entries_;
    FireEvents(time_, std::min(to, end), fresh_);
    // A handler played another state, or took the model off the field.
    if (entries_ != entries || !IsActiveAndEnabled()) return;
    fresh_ = false;
    if (to < end) {
      time_ = to;
      return;
    }
    const AnimatorState* next = s.next.empty() ? nullptr : controller_->FindState(s.next);
    if (end == 0 || (!s.loop && !next)) {
      time_ = end;
      return;
    }
    // Carries the time left over into the next pass. A looping clip of length 1 at 0.75, advanced
    // by 0.5, fires events up to 1, then goes on from 0 to 0.25.
    to -= end;
    // Looping comes before `next`, so a looping clip is left only by a transition or from outside.
    if (s.loop) {
      time_ = 0;
      fresh_ = true;
    } else {
      Enter(*next, 0, Record::Kind::Enter);
    }
  }
  // Reached when every pass ended in a loop or a next state; the time still left is dropped. A
  // looping clip of length 0.01 advanced by 1 runs 16 times and stops at its end.
  time_ = std::min(to, std::max(0.0f, state_->length));
}

// Fires events after `from` up to and including `to`, so one lying where an advance stopped does
// not fire again in the next. `fromIncluded` adds those at the very start of a fresh clip.
void Animator::FireEvents(float from, float to, bool fromIncluded) {
  std::vector<const AnimationEvent*> due;
  for (auto& e : state_->events)
    if ((e.time > from || (fromIncluded && e.time == from)) && e.time <= to) due.push_back(&e);
  // Events may be listed in any order; those of equal time fire as listed.
  std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->time < b->time; });
  const uint64_t entries = entries_;
  for (auto* e : due) {
    Dispatch(*e);
    if (entries_ != entries) return;  // the handler's Play set the clip's time
    // Where the clip stopped, should a handler have taken the model off the field.
    time_ = e->time;
    // The event at this time has fired, so a clip that resumes here must not count it as part of a
    // fresh start.
    fresh_ = false;
    if (!IsActiveAndEnabled()) return;
  }
}

void Animator::Dispatch(const AnimationEvent& event) {
  // Taken first: a handler may add or remove components, or rebind itself.
  std::vector<AnimationEventReceiver::EventHandler> handlers;
  for (auto* receiver : GetObject().GetComponents<AnimationEventReceiver>())
    if (auto it = receiver->animationEvents_.find(event.functionName); it != receiver->animationEvents_.end())
      handlers.push_back(it->second);
  // The flag tells whether anyone received the event; the two times are the event's place in the
  // clip and the world's time.
  history_.Add({Record::Kind::Event, event.functionName, !handlers.empty(), event.time, World::Current().Time().time});
  if (handlers.empty()) log::Warn("animation event {} of {} has no receiver", event.functionName, GetObject().Path());
  for (auto& handler : handlers) {
    try {
      handler(event);
    } catch (const std::exception& e) {
      log::Error("animation event {} of {} threw: {}", event.functionName, GetObject().Path(), e.what());
    }
  }
}

}  // namespace engine::anim
