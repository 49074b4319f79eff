#pragma once
// A list of listeners called in the order they were added; a listener may add or remove
// listeners while it runs (the change applies from the next call).
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // An id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& e : copy) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine::ui
