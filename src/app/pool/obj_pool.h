#pragma once
// A first-in first-out pool of scene objects on its pool object. It never grows on a take.
#include <cstdint>
#include <deque>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace tavoril {

class ObjPool : public engine::Component {
 public:
  std::deque<engine::Handle<engine::Object>> ObjQueue;

  void InitQueue(std::deque<engine::Handle<engine::Object>> queue) { ObjQueue = std::move(queue); }
  int32_t Count() const { return static_cast<int32_t>(ObjQueue.size()); }
  // The head, left as it is, or null when the queue is empty.
  engine::Object* GetOBJ();
  // Deactivated, under the pool object, at the tail.
  void ReturnOBJ(engine::Object* obj);
  void PreLoadEnd();
};

}  // namespace tavoril
