#pragma once
// A non-owning reference to an engine object or component that reads as empty once its target
// has been destroyed.
#include <memory>
#include <type_traits>

namespace engine {

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  explicit Handle(std::weak_ptr<T> target) : target_(std::move(target)) {}
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : target_(other.Weak()) {}

  // The target, or nullptr once it is gone. Main thread only.
  T* get() const { return target_.lock().get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return !target_.expired(); }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return target_.expired(); }
  void reset() { target_.reset(); }

  const std::weak_ptr<T>& Weak() const { return target_; }

 private:
  std::weak_ptr<T> target_;
};

// Handle of a live engine object or component (anything shared from this).
template <typename T>
Handle<T> HandleOf(T* target) {
  if (!target) return {};
  auto shared = target->shared_from_this();
  return Handle<T>(std::weak_ptr<T>(std::shared_ptr<T>(shared, target)));
}

}  // namespace engine
