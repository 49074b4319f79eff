/*
 * Finds a character by id through a sorted cache of ids and list positions. Held checks a cached
 * position against the list itself, and on a miss Find has Read rebuild the cache and tries once
 * more, so asking for an absent id costs a full reading each time.
 */
#include "battle/flow/character_index.h"

#include <algorithm>

#include "battle/field/battle_character.h"

namespace tavoril {

BattleCharacter* CharacterIndex::Find(const List& list, int32_t charId) {
  if (BattleCharacter* c = Held(list, charId)) return c;
  // The list may have changed in any way, even emptied and filled again in place.
  Read(list);
  return Held(list, charId);
}

void CharacterIndex::Read(const List& list) {
  places_.clear();
  for (size_t i = 0; i < list.size(); ++i)
    if (const BattleCharacter* c = list[i].get()) places_.emplace_back(c->CharacterID, i);
  std::sort(places_.begin(), places_.end());
}

BattleCharacter* CharacterIndex::Held(const List& list, int32_t charId) const {
  auto it =
      std::lower_bound(places_.begin(), places_.end(), charId,
                       [](const std::pair<int32_t, size_t>& place, int32_t id) { return place.first < id; });
  // A list that has shrunk can leave a cached position past its end.
  if (it == places_.end() || it->first != charId || it->second >= list.size()) return nullptr;
  BattleCharacter* c = list[it->second].get();
  return c && c->CharacterID == charId ? c : nullptr;
}

}  // namespace tavoril
