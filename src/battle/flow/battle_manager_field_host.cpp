// What the battle field asks of the manager for a death's soul flight and drops.
#include "app/coroutine_ex.h"
#include "battle/field/stones/soul_stone_object.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/game_manager.h"
#include "battle/screen/battle_ui.h"

namespace tavoril {

engine::Object* BattleManager::HUDRoot() const {
  if (engine::Object* root = hudRoot.get()) return root;
  GameManager* game = GameManager::Existing();
  return game ? game->HUD_root.get() : nullptr;
}

SoulStoneObject* BattleManager::SoulStone(bool mine) const {
  return (mine ? MySoulStoneObject : EnemySoulStoneObject).get();
}

void BattleManager::CountRoundGold(int32_t gold) {
  if (BattleUI* screen = battleUI.get()) screen->GoldActon(gold);
}

void BattleManager::RunAfter(float seconds, std::function<void()> action) {
  CoroutineEx::StartWaitThenCallback(this, seconds, std::move(action));
}

}  // namespace tavoril
