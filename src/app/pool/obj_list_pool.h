#pragma once
// A pool of instances of one scene template, on an object of its own that parents them. An
// instance's slot never changes; Index is the slot the next take tries first.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/pool/managed_prefab.h"
#include "engine/assets/pack.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace tavoril {

class ObjListPool final : public engine::Component {
 public:
  std::vector<engine::Handle<ManagedPrefab>> ObjList;
  std::shared_ptr<engine::assets::Asset> Prefab;
  int32_t Index = -1;
  int32_t AvailableCount = 0;

  // A new list with one instance, preloaded (left active, PreLoad called) when PreLoad is set.
  void InitList(const std::shared_ptr<engine::assets::Asset>& prefab, bool PreLoad);
  // One more instance that stays active until the pool is reset; null when none instantiates.
  ManagedPrefab* PreLoadAdd();
  // One more inactive instance; null when none instantiates.
  ManagedPrefab* AddObj();
  // A free instance, made when there is none, activated; null when none instantiates.
  ManagedPrefab* GetObj(float t);
  void AvailableObject(int32_t index);
  // Every instance back in the pool, inactive and free.
  void Reset();
  void PreLoadEnd() { Reset(); }

 private:
  ManagedPrefab* MakeInstance(bool preload);
  bool IsFree(int32_t slot) const;
};

}  // namespace tavoril
