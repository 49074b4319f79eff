#pragma once
// Notifier bases of the reactive trials: a context text and one latched callback.
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/object.h"

namespace tavoril {

namespace EventDelegate {
using VoidDelegate = std::function<void()>;
}

class IControllerObjectBase {
 public:
  virtual ~IControllerObjectBase() = default;
  virtual std::string ContextOfNotify() const = 0;
  virtual void ContextOfNotify(std::optional<std::string> text) = 0;  // none empties it
  virtual const EventDelegate::VoidDelegate& Notifier() const = 0;
  // A callback is taken only while none is latched; none clears the latch.
  virtual void Notifier(EventDelegate::VoidDelegate callback) = 0;
};

// What both bases keep.
struct NotifyState {
  std::optional<std::ostringstream> _contextSB;
  EventDelegate::VoidDelegate _callback;
  bool _lock = false;

  std::string Context() const { return _contextSB ? _contextSB->str() : std::string(); }
  void Context(std::optional<std::string> text);
  void Notifier(EventDelegate::VoidDelegate callback);
};

// Both bases behave alike; one is a plain object, the other a scene component.
template <typename Base>
class NotifyingController : public Base, public IControllerObjectBase {
 public:
  std::string ContextOfNotify() const override { return state_.Context(); }
  void ContextOfNotify(std::optional<std::string> text) override { state_.Context(std::move(text)); }
  const EventDelegate::VoidDelegate& Notifier() const override { return state_._callback; }
  void Notifier(EventDelegate::VoidDelegate callback) override { state_.Notifier(std::move(callback)); }

 private:
  NotifyState state_;
};

struct PlainObject {};
class ControllerObject : public NotifyingController<PlainObject> {};
class ControllerObjectMono : public NotifyingController<engine::Component> {};

}  // namespace tavoril
