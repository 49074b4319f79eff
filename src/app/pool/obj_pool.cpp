/*
 * Lends objects from the head of a queue and takes them back hidden at the tail; a taken object is
 * no longer tracked until ReturnOBJ queues it again.
 */
#include "app/pool/obj_pool.h"

namespace tavoril {

engine::Object* ObjPool::GetOBJ() {
  if (ObjQueue.empty()) return nullptr;
  engine::Object* head = ObjQueue.front().get();
  ObjQueue.pop_front();
  return head;
}

void ObjPool::ReturnOBJ(engine::Object* obj) {
  if (!obj) return;
  obj->SetActive(false);
  obj->SetParent(&GetObject());
  ObjQueue.push_back(engine::HandleOf(obj));
}

void ObjPool::PreLoadEnd() {
  for (auto& handle : ObjQueue)
    if (engine::Object* obj = handle.get()) obj->SetActive(false);
}

}  // namespace tavoril
