// The soul stones' side of the manager: each stone takes its place when it starts, and the
// stones' scenery character and soul gives reach the battle's participants through here.
#include <algorithm>

#include "battle/field/battle_character.h"
#include "battle/field/stones/soul_stone_object.h"
#include "battle/flow/battle_manager.h"

namespace tavoril {

void BattleManager::SetSoulStone(SoulStoneObject& stone, bool enemy) {
  (enemy ? EnemySoulStoneObject : MySoulStoneObject) = stone.GetHandle<SoulStoneObject>();
  hooks.HideEnemyPlatformCharacter = [this] {
    if (EnemySoulStoneObject) EnemySoulStoneObject->SetInvisiblePlatformCharacter();
  };
  hooks.UpdateMySoulStoneCharge = [this](int32_t charges) {
    if (MySoulStoneObject) MySoulStoneObject->UpdateSoulStoneCharge(charges);
  };
}

BattleCharacter* BattleManager::CreateSceneryCharacter(int32_t cardId, int32_t grade, int32_t level) {
  BattleCharacter* c = CreateCharacter(-1, cardId, grade, level);
  if (c) std::erase_if(m_listCharacterInfo, [c](const engine::Handle<BattleCharacter>& h) { return h.get() == c; });
  return c;
}

std::optional<int32_t> BattleManager::AnotherBattleUserUAID() {
  if (const BattleUserInfo* other = GetAnotherBattleUserInfo()) return other->UAID;
  return std::nullopt;
}

}  // namespace tavoril
