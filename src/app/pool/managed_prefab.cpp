/*
 * Puts an instance back under its pool, hidden and at scale 1, telling the pool only if it was
 * still out.
 */
#include "app/pool/managed_prefab.h"

#include "app/pool/obj_list_pool.h"

namespace tavoril {

void ManagedPrefab::ReturnObj() {
  ObjListPool* pool = ListPool.get();
  if (!pool) return;
  ++PoolGeneration;
  engine::Object& object = GetObject();
  // Must be read before the two lines below clear both signs.
  const bool handedOut = InUse || object.ActiveSelf();
  InUse = false;
  object.SetActive(false);
  object.SetParent(&pool->GetObject());
  object.GetTransform().localScale = engine::Vec3::One();
  if (handedOut) pool->AvailableObject(ManagedIndex);
}

}  // namespace tavoril
