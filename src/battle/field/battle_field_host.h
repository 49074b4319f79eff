#pragma once
// What the battle field reads of the battle's manager, which lives in a higher layer: the manager
// registers itself here while it lives.
#include "engine/core/object.h"

namespace tavoril {

class IBattleFieldHost {
 public:
  virtual ~IBattleFieldHost() = default;
  // The client runs the fight (maze, tutorial, simulator).
  virtual bool IsEnablePVEAIProcess() const = 0;
  // Parent of the characters' overhead displays; null puts them at the scene root.
  virtual engine::Object* HUDRoot() const = 0;
};

class BattleFieldHost {
 public:
  // None outside a battle.
  static IBattleFieldHost* Current() { return current_; }
  // The host clears itself (Set(nullptr)) before it goes.
  static void Set(IBattleFieldHost* host) { current_ = host; }

 private:
  static inline IBattleFieldHost* current_ = nullptr;
};

}  // namespace tavoril
