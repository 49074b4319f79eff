#pragma once
// A pooled effect; for now only what the object pools need of it.
#include "app/pool/managed_prefab.h"

namespace tavoril {

class EffectUnit : public ManagedPrefab {
 public:
  void PreLoad() override {}
};

}  // namespace tavoril
