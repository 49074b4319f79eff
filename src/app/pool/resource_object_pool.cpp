/*
 * Makes a pool's objects from a single template. InitPool settles the template and FillQueue
 * instantiates it under the pool's own object, then hands the finished queue to InitQueue. Add
 * makes later copies one by one and passes them to ReturnOBJ. The first template set stays, so a
 * later InitPool with another one fills from the old.
 */
#include "app/pool/resource_object_pool.h"

#include "app/pool/managed_prefab.h"
#include "app/assets/resource_manager.h"

namespace tavoril {

namespace {
constexpr engine::Vec3 kParked{0, -10, 0};
}

bool ResourceObjectPool::InitPool(const std::string& path, int32_t count) {
  if (!Prefab && !path.empty())
    Prefab = ResourceManager::Instance().LoadAsset(path, AssetKind::Template, CacheCategory::None);
  return FillQueue(count);
}

bool ResourceObjectPool::InitPool(const std::shared_ptr<engine::assets::Asset>& prefab, int32_t count) {
  if (!Prefab) Prefab = prefab;
  return FillQueue(count);
}

bool ResourceObjectPool::FillQueue(int32_t count) {
  if (!Prefab) {
    NonObj = true;
    return false;
  }
  objCount += count;
  std::deque<engine::Handle<engine::Object>> queue;
  const bool loading = SceneLoading && SceneLoading();
  for (int32_t i = 0; i < count; ++i) {
    engine::Object* obj = ResourceManager::Instance().InstantiatePrefab(Prefab, &GetObject());
    // A failed instantiation is skipped, so the queue can hold fewer than count objects while the
    // result is still true.
    if (!obj) continue;
    obj->SetPosition(kParked);
    obj->SetActive(loading);
    queue.push_back(engine::HandleOf(obj));
  }
  InitQueue(std::move(queue));
  return true;
}

void ResourceObjectPool::Add(int32_t count) {
  if (!Prefab) return;
  objCount += count;
  for (int32_t i = 0; i < count; ++i) {
    engine::Object* obj = ResourceManager::Instance().InstantiatePrefab(Prefab, &GetObject());
    if (!obj) continue;
    if (auto* managed = obj->GetComponent<ManagedPrefab>()) managed->PreLoad();
    obj->GetTransform().localPosition = kParked;
    ReturnOBJ(obj);
  }
}

}  // namespace tavoril
