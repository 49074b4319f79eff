#pragma once
// A queue pool filled from one scene template.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/pool/obj_pool.h"
#include "engine/assets/pack.h"

namespace tavoril {

class ResourceObjectPool final : public ObjPool {
 public:
  std::shared_ptr<engine::assets::Asset> Prefab;
  bool NonObj = false;   // no template loaded from the given path
  int32_t objCount = 0;  // instances made so far

  // Whether the scene loader is loading; instances made by InitPool are active exactly then.
  // The scene loader sets it.
  static inline std::function<bool()> SceneLoading = [] { return false; };

  // Loads the template when none is set yet, then fills a new queue with `count` instances.
  bool InitPool(const std::string& path, int32_t count);
  bool InitPool(const std::shared_ptr<engine::assets::Asset>& prefab, int32_t count);
  // `count` more preloaded instances, given back to the queue.
  void Add(int32_t count);

 private:
  bool FillQueue(int32_t count);
};

}  // namespace tavoril
