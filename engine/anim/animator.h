#pragma once
// The animator stand-in: a model's animation controller without poses. A controller, described
// as data per model, names its parameters (triggers, bools, floats), its states with their clip
// lengths and the events each clip fires at its times, and the transitions between states. The
// animator plays one state at a time on the loop's scaled clock, in the animation phase of the
// frame, and hands each clip event by its function name to the receivers on its own object (the
// model). What it is told (triggers, bools, floats, plays) and what it does (states entered,
// events fired) is recorded, the latest records kept.
//
//   static const auto kController = std::make_shared<const anim::AnimatorController>(anim::AnimatorController{
//       {{"ATTACK", anim::AnimatorParameterType::Trigger}},
//       {anim::AnimatorState("IDLE", 1).Looping(),
//        anim::AnimatorState("ATTACK_1", 0.8f, {{0.3f, "OnHit", "Hit_01", 1}}).Then("IDLE")},
//       {{"", "ATTACK_1", {{"ATTACK"}}}}});
//   model->AddComponent<anim::Animator>()->SetController(kController);
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/record_history.h"
#include "engine/core/object.h"

namespace engine::anim {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
  AnimatorParameter(std::string name, AnimatorParameterType type, float defaultFloat = 0, bool defaultBool = false)
      : name(std::move(name)), type(type), defaultFloat(defaultFloat), defaultBool(defaultBool) {}
  std::string name;
  AnimatorParameterType type;
  float defaultFloat;
  bool defaultBool;
};

// A call a clip makes at a time of its own: a function name and its three arguments.
struct AnimationEvent {
  AnimationEvent(float time, std::string functionName, std::string stringParameter = {}, int intParameter = 0,
                 float floatParameter = 0)
      : time(time),
        functionName(std::move(functionName)),
        stringParameter(std::move(stringParameter)),
        intParameter(intParameter),
        floatParameter(floatParameter) {}
  float time;  // seconds into the clip
  std::string functionName;
  std::string stringParameter;
  int intParameter;
  float floatParameter;
};

struct AnimatorState {
  AnimatorState(std::string name, float length, std::vector<AnimationEvent> events = {})
      : name(std::move(name)), length(length), events(std::move(events)) {}
  AnimatorState& Looping() {
    loop = true;
    return *this;
  }
  AnimatorState& Then(std::string state) {
    next = std::move(state);
    return *this;
  }
  AnimatorState& SpeedFrom(std::string floatParameter) {
    speedParameter = std::move(floatParameter);
    return *this;
  }

  std::string name;
  float length;  // the clip's length in seconds
  std::vector<AnimationEvent> events;
  bool loop = false;
  // Entered when a clip that does not loop ends; empty: the state holds its last frame.
  std::string next;
  // A float parameter the clip's speed is multiplied by; empty: the clip plays at speed 1.
  std::string speedParameter;
};

enum class ConditionMode { If, IfNot, Greater, Less };

// If: a trigger is set or a bool true; IfNot: a bool false; Greater, Less: a float against the
// threshold.
struct AnimatorCondition {
  AnimatorCondition(std::string parameter, ConditionMode mode = ConditionMode::If, float threshold = 0)
      : parameter(std::move(parameter)), mode(mode), threshold(threshold) {}
  std::string parameter;
  ConditionMode mode;
  float threshold;
};

// Fires when all its conditions hold; the triggers among them are used up. One with no trigger
// among its conditions never enters the state that is playing (it would restart it every frame).
struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
};

struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;             // the first is entered when the controller is set
  std::vector<AnimatorTransition> transitions;  // tried in order, the first that holds fires

  const AnimatorState* FindState(std::string_view name) const;
  const AnimatorParameter* FindParameter(std::string_view name) const;
};

// A component on a model that takes clip events by function name (the component's own
// operations, bound when it is made or wakes).
class AnimationEventReceiver {
 public:
  using EventHandler = std::function<void(const AnimationEvent&)>;
  virtual ~AnimationEventReceiver() = default;

 protected:
  void BindAnimationEvent(std::string functionName, EventHandler handler) {
    animationEvents_[std::move(functionName)] = std::move(handler);
  }

 private:
  friend class Animator;
  std::unordered_map<std::string, EventHandler> animationEvents_;
};

class Animator final : public Component {
 public:
  struct Record {
    enum class Kind { SetTrigger, ResetTrigger, SetBool, SetFloat, Play, Enter, Event };
    Kind kind;
    std::string name;   // the parameter, the state, or the event's function
    bool flag = false;  // SetBool: the value; Event: some receiver took it
    float value = 0;    // SetFloat: the value; Play: the offset; Enter: 0; Event: its clip time
    double time = 0;    // scaled game time of the call
  };

  // Parameters take their defaults and the first state is entered from its start.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

  bool HasParameter(std::string_view name) const;
  bool HasParameter(std::string_view name, AnimatorParameterType type) const;
  // A name the controller lacks, or one of another type, changes nothing (a warning is logged);
  // the call is recorded all the same.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  bool IsTriggerSet(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;

  // Enters `state` at once, `offset` seconds into its clip: the clip's events before that point
  // do not fire. An unknown state changes nothing.
  void Play(std::string_view state, float offset = 0);
  // Empty when no controller is set.
  const std::string& CurrentState() const;
  float StateTime() const { return time_; }
  // Grows by one with every state entered (played or reached), the same state again included.
  uint64_t EntryCount() const { return entries_; }
  // Seconds into the clip over its length (0 for a clip of no length).
  float NormalizedTime() const;

  // Moves on by `seconds` of the animator's clock: the first transition that holds, then the
  // clip, firing its events in time order and going on into the next state when it ends. The
  // animation phase calls it with the frame's scaled time for every active, enabled animator.
  void Advance(float seconds);

  const RecordHistory<Record>& History() const { return history_.All(); }
  std::vector<Record> HistoryOf(Record::Kind kind) const { return history_.Of(kind); }
  // The states played and entered, in order.
  std::vector<std::string> StatesEntered() const;
  void ClearHistory() { history_.Clear(); }
  void SetHistoryLimit(size_t limit) { history_.SetLimit(limit); }
  uint64_t TotalRecords() const { return history_.Total(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The index of a parameter of that type, or -1 (with a warning when `warn`).
  int ParameterIndex(std::string_view name, AnimatorParameterType type, bool warn) const;
  void Add(Record::Kind kind, std::string_view name, bool flag = false, float value = 0);
  void Enter(const AnimatorState& state, float offset, Record::Kind how);
  bool TryTransition();
  bool ConditionHolds(const AnimatorCondition& condition) const;
  // Fires the events of the playing clip in [from, to] (from excluded unless `fromIncluded`).
  void FireEvents(float from, float to, bool fromIncluded);
  void Dispatch(const AnimationEvent& event);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> values_;  // per parameter; bools and triggers as 0 or 1
  const AnimatorState* state_ = nullptr;
  float time_ = 0;
  bool fresh_ = false;     // the state was just entered: events at its start time still fire
  uint64_t entries_ = 0;   // counts states entered, so an event handler's Play is noticed
  RecordHistory<Record> history_;
};

}  // namespace engine::anim
