#pragma once
// The base of every pooled scene object: it remembers its pool and its slot there, and gives
// itself back with ReturnObj.
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace tavoril {

class BattleCharacter;
class ObjListPool;

enum class OBJ_TYPE : int32_t { None = 0, CHARACTER = 1, MONSTER = 2, EFFECT = 3 };

class ManagedPrefab : public engine::Component {
 public:
  int32_t TableID = 0;
  OBJ_TYPE Type = OBJ_TYPE::None;
  // Empty for an object made outside a pool.
  engine::Handle<ObjListPool> ListPool;
  int32_t ManagedIndex = -1;
  // Handed out and not given back: an instance its user hides stays taken.
  bool InUse = false;
  // Bumped each time the instance goes back to its pool, so that a holder of a handle can tell
  // the user it aimed at from the next one the pool hands it to.
  uint32_t PoolGeneration = 0;

  virtual void PreLoad() = 0;
  virtual void SetActive(float t) { (void)t; }
  virtual void SetActiveChecker(BattleCharacter* bc, bool liveCheck) { (void)bc, (void)liveCheck; }
  virtual float GetEffectTime() { return 0; }

  // Back under the pool object, inactive, at scale 1. Giving back an object that is already in
  // its pool counts it once only.
  void ReturnObj();
};

// What a pool puts on an instance whose template carries no ManagedPrefab.
class DefultManagedPrefab final : public ManagedPrefab {
 public:
  void PreLoad() override {}
};

}  // namespace tavoril
