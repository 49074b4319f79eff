/*
 * Hands out instances of one template by a rotating Index and grows the list when none is free.
 * MakeInstance and AvailableObject raise AvailableCount and GetObj lowers it, while Reset sets it
 * to the whole list. The count alone does not prove a slot free, so GetObj also asks IsFree.
 */
#include "app/pool/obj_list_pool.h"

#include "app/assets/resource_manager.h"

namespace tavoril {

ManagedPrefab* ObjListPool::MakeInstance(bool preload) {
  engine::Object* object = ResourceManager::Instance().InstantiatePrefab(Prefab, &GetObject());
  if (!object) return nullptr;
  if (!preload) object->SetActive(false);
  auto* managed = object->GetComponent<ManagedPrefab>();
  if (!managed) managed = object->AddComponent<DefultManagedPrefab>();
  managed->ListPool = GetHandle<ObjListPool>();
  // The size before the push is the position the handle is about to take in ObjList.
  managed->ManagedIndex = static_cast<int32_t>(ObjList.size());
  ObjList.push_back(engine::HandleOf(managed));
  // A preloaded instance is counted as well, though being active it is not free until Reset.
  ++AvailableCount;
  if (preload) managed->PreLoad();
  return managed;
}

ManagedPrefab* ObjListPool::PreLoadAdd() { return MakeInstance(true); }

ManagedPrefab* ObjListPool::AddObj() { return MakeInstance(false); }

// If the first instance cannot be made the list stays empty, and GetObj tries again on the next
// take.
void ObjListPool::InitList(const std::shared_ptr<engine::assets::Asset>& prefab, bool PreLoad) {
  ObjList.clear();
  AvailableCount = 0;
  Prefab = prefab;
  if (PreLoad)
    PreLoadAdd();
  else
    AddObj();
  Index = 0;
}

bool ObjListPool::IsFree(int32_t slot) const {
  ManagedPrefab* managed = ObjList[slot].get();
  return managed && !managed->InUse && !managed->GetObject().ActiveSelf();
}

ManagedPrefab* ObjListPool::GetObj(float t) {
  const auto count = static_cast<int32_t>(ObjList.size());
  if (AvailableCount <= 0 || Index < 0 || Index >= count) {
    if (!AddObj()) return nullptr;
    // With 3 instances all out, the new one is slot 3; the count goes 0, 1, 0 and Index wraps from
    // 4 to 0.
    Index = count;
  } else if (!IsFree(Index)) {
    int32_t slot = 0;
    while (slot < count && !IsFree(slot)) ++slot;
    // A full scan leaves slot equal to count, which is exactly the slot AddObj fills.
    if (slot == count && !AddObj()) return nullptr;
    Index = slot;
  }
  ManagedPrefab* managed = ObjList[Index].get();
  managed->InUse = true;
  managed->GetObject().SetActive(true);
  managed->SetActive(t);
  Index = (Index + 1) % static_cast<int32_t>(ObjList.size());
  --AvailableCount;
  return managed;
}

void ObjListPool::AvailableObject(int32_t index) {
  // With nothing free the next take would scan or grow; point it at the one just given back.
  if (AvailableCount == 0) Index = index;
  ++AvailableCount;
}

void ObjListPool::Reset() {
  for (auto& handle : ObjList) {
    if (ManagedPrefab* managed = handle.get()) {
      managed->InUse = false;
      managed->GetObject().SetActive(false);
      managed->GetObject().SetParent(&GetObject());
    }
  }
  Index = 0;
  AvailableCount = static_cast<int32_t>(ObjList.size());
}

}  // namespace tavoril
