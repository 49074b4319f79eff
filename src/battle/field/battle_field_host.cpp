#include "battle/field/battle_field_host.h"

#include "battle/field/battle_character.h"
#include "battle/field/grid_manager.h"

namespace tavoril {

BattleCharacter* IBattleFieldHost::GetBattleCharacterByCellIndex(int32_t cell) const {
  const int32_t id = GridManager::Instance()->GetLocatedCharacterID(cell);
  if (id <= 0) return nullptr;
  BattleCharacter* c = GetCharacter(id);
  return c && c->Live ? c : nullptr;
}

}  // namespace tavoril
