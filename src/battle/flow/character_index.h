#pragma once
// The characters of the field's list by id, for the path finder, which asks about the occupant of
// every taken cell its searches pass. It answers as a scan of the list would: when the character
// it holds for an id has gone or taken another id, or it holds none, it reads the list again. That
// is exact while no two live characters of the list share an id, which the battle's character
// creation keeps.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/handle.h"

namespace tavoril {

class BattleCharacter;

class CharacterIndex {
 public:
  using List = std::vector<engine::Handle<BattleCharacter>>;

  // The live character of `list` with that id, none when it holds none.
  BattleCharacter* Find(const List& list, int32_t charId);

 private:
  void Read(const List& list);
  BattleCharacter* Held(const List& list, int32_t charId) const;

  // (id, place in the list) of the live characters, by id; its storage is kept between readings.
  std::vector<std::pair<int32_t, size_t>> places_;
};

}  // namespace tavoril
