#pragma once
// The pooled battle actor; for now only what the object pools set.
#include <cstdint>

#include "app/pool/managed_prefab.h"

namespace tavoril {

class BattleCharacter : public ManagedPrefab {
 public:
  // The card id it was taken for; 1 for a monster taken by template path.
  int32_t CharacterGradeID = 0;

  void PreLoad() override {}
};

}  // namespace tavoril
