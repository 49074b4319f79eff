#pragma once
// The components of one kind in a world, in creation order, each stepped with the frame's scaled
// time by a system of one phase while it is active and enabled. Components may come and go
// during a walk: those added are stepped from the next one, those removed leave a hole that is
// closed when the walk ends. Held as a world service, so it goes with its world.
#include <algorithm>
#include <vector>

#include "engine/core/world.h"

namespace engine {

template <typename T, void (T::*Step)(float), SystemPhase Phase>
class SteppedList {
 public:
  SteppedList() : world_(&World::Current()) {
    systemId_ = world_->AddSystem(Phase, [this] { StepAll(Time().deltaTime); });
  }
  ~SteppedList() {
    if (World::TryCurrent() == world_) world_->RemoveSystem(systemId_);
  }
  SteppedList(const SteppedList&) = delete;
  SteppedList& operator=(const SteppedList&) = delete;

  void Add(T* item) { items_.push_back(item); }
  void Remove(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    if (walking_ > 0) {
      *it = nullptr;
      holes_ = true;
    } else {
      items_.erase(it);
    }
  }

 private:
  void StepAll(float dt) {
    ++walking_;
    const size_t count = items_.size();
    for (size_t i = 0; i < count; ++i)
      if (T* item = items_[i]; item && item->IsActiveAndEnabled() && !item->IsDestroying()) (item->*Step)(dt);
    if (--walking_ == 0 && holes_) {
      std::erase(items_, nullptr);
      holes_ = false;
    }
  }

  std::vector<T*> items_;
  World* world_;
  int systemId_ = 0;
  int walking_ = 0;
  bool holes_ = false;
};

}  // namespace engine
