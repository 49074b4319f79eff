/*
 * Answers who stands on a cell and whom an effect around a character reaches. Both build on the
 * host's virtual look-ups, so a host that keeps their defaults gets null and an empty list.
 */
#include "battle/field/battle_field_host.h"

#include "battle/field/battle_character.h"
#include "battle/field/grid/grid_manager.h"

namespace tavoril {

BattleCharacter* IBattleFieldHost::GetBattleCharacterByCellIndex(int32_t cell) const {
  const int32_t id = GridManager::Instance()->GetLocatedCharacterID(cell);
  // An id of zero or less means nobody is there, so no look-up is made.
  if (id <= 0) return nullptr;
  BattleCharacter* c = GetCharacter(id);
  return c && c->Live ? c : nullptr;
}

std::vector<BattleCharacter*> IBattleFieldHost::GetBuffEffectRangeApplyBattleCharacterList(
    const BattleCharacter* character, TBL::E_BUFFEFFECTRANGETYPE rangeType, int32_t applyType) const {
  std::vector<BattleCharacter*> out;
  if (!character || rangeType != TBL::E_BUFFEFFECTRANGETYPE::EightSquare) return out;
  const GridManager* grid = GridManager::Instance();
  for (BattleCharacter* c : GetBattleCharacterList()) {
    if (!c) continue;
    // Type 1 also lets the character itself through, since it shares its own side; type 3 compares
    // ids.
    const bool side = (applyType == 1 && c->Enemy == character->Enemy) ||
                      (applyType == 2 && c->Enemy != character->Enemy) ||
                      (applyType == 3 && c->CharacterID == character->CharacterID);
    if (side && c->IsEnableApplyBattleAction() &&
        grid->CheckIncludeRange(character->CurrentGridIndex, c->CurrentGridIndex, 1))
      out.push_back(c);
  }
  return out;
}

}  // namespace tavoril
