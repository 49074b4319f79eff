#pragma once
// A pooled effect; for now only what the object pools and the buffs need of it.
#include "app/pool/managed_prefab.h"

namespace tavoril {

class EffectUnit : public ManagedPrefab {
 public:
  void PreLoad() override {}

  // Shown until it is returned, whatever its own duration (a buff's effect lasts as the buff).
  bool NonDuration = false;
};

}  // namespace tavoril
