/*
 * Reset drops the attacker and the listed shots together, so that no shot stays listed without the
 * character it came from.
 */
#include "battle/field/battle_projectile.h"

#include "battle/field/battle_character.h"

namespace tavoril {

void BattleProjectTile::Shot(BattleCharacter* attacker, ProjectTileInfo info) { (void)attacker, (void)info; }

void BattleProjectTile::ProcessBattleProjectTile(float step) { (void)step; }

void BattleProjectTile::Reset() {
  m_iAttacker.reset();
  m_ShotProjectTileList.clear();
}

void BattleProjectTile::Arrive(BattleCharacter& attacker, BattleCharacter& target, const ProjectTileInfo& info) {
  (void)attacker, (void)target, (void)info;
}

}  // namespace tavoril
