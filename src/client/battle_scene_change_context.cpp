/*
 * Passes each effect name on twice: to the player's context, which records it, and to the battle
 * manager, which battle code reads.
 */
#include "client/battle_scene_change_context.h"

#include "battle/flow/battle_manager.h"

namespace tavoril {

void BattleSceneChangeContext::SetSupportEffectName(int32_t cardId, const std::string& name) {
  player_.SetSupportEffectName(cardId, name);
  // Keyed by card id, so a second name for the same card replaces the first.
  BattleManager::Instance()->m_SupportEffectName[cardId] = name;
}

void BattleSceneChangeContext::SetUtilEffectName(int32_t cardId, const std::string& name) {
  player_.SetUtilEffectName(cardId, name);
  BattleManager::Instance()->m_UtilEffectName[cardId] = name;
}

void BattleSceneChangeContext::SetBattleEffectNames(const BattleEffectNames& names) {
  player_.SetBattleEffectNames(names);
  BattleManager& manager = *BattleManager::Instance();
  // Copied field by field, so a name added to BattleEffectNames reaches the manager only with a
  // line of its own here.
  manager.SoulPointEffectName = names.SoulPointEffectName;
  manager.SoulPointHitEffectName = names.SoulPointHitEffectName;
  manager.CardReloadEffectName = names.CardReloadEffectName;
  manager.SoulAttackEffectName = names.SoulAttackEffectName;
  manager.SoulAttackHitEffectName = names.SoulAttackHitEffectName;
  manager.BattleRoundSoulAttackEffectName = names.BattleRoundSoulAttackEffectName;
}

}  // namespace tavoril
