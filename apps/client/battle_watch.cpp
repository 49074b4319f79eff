/*
 * Stateless helpers that a job calls once per frame. What must outlast a frame (the last logged
 * state and round, the time of return) lives in the caller's variables, passed by reference, so
 * each job keeps its own.
 */
#include "battle_watch.h"

#include <fmt/format.h>

#include "battle/flow/battle_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "protocol/enums_generated.h"
#include "scene/scene_change_manager.h"

namespace client {

namespace NT = NetworkTavoril;
using tavoril::BattleManager;
using tavoril::SceneChangeManager;

bool IsActive(const engine::World& world, std::string_view scene) {
  // False while no scene is active, so callers need no check of their own.
  return world.ActiveScene() && world.ActiveScene()->Name() == scene;
}

void LogBattleStateChange(double now, int& state, int& round) {
  if (!BattleManager::Exists()) return;
  const BattleManager& battle = *BattleManager::Instance();
  // Either value changing is enough: a new round in the same state is logged too, while an
  // unchanged pair stays silent however many frames pass.
  if (battle.m_eCurrentBattleState == state && battle.GetCurrnetRound() == round) return;
  state = battle.m_eCurrentBattleState;
  round = battle.GetCurrnetRound();
  // The fighters on the board show whether the round's entries and deaths were played.
  const auto [red, blue] = battle.GetLiveCharacterCount();
  engine::log::Info("battle state {}, round {}, at {:.3f} s of game time; {} on the board, {} red and {} blue alive",
                    NT::EnumNameBattleGameState(battle.m_eCurrentBattleState), round, now,
                    battle.GetBattleCharacterList().size(), red, blue);
}

std::string WhereTheBattleStands(const engine::World& world, std::string_view job) {
  const auto* active = world.ActiveScene();
  std::string where = fmt::format("job {}, scene {}", job, active ? active->Name() : std::string("none"));
  if (SceneChangeManager::IsInstancing() && SceneChangeManager::Instance()->IsLoading()) where += ", a scene change loading";
  if (BattleManager::Exists()) {
    const BattleManager& battle = *BattleManager::Instance();
    where += fmt::format(", battle state {}, round {}", NT::EnumNameBattleGameState(battle.m_eCurrentBattleState),
                         battle.GetCurrnetRound());
  }
  return where;
}

bool LingeredInLobby(bool inBattle, bool inLobby, double now, double seconds, bool& back, double& backAt) {
  // `backAt` is taken only on the first lobby frame after the battle; taking it every frame would
  // keep the difference below at zero. Back at 40.0 s with `seconds` 5, the result turns true from
  // 45.0 s on.
  if (inBattle && inLobby && !back) {
    back = true;
    backAt = now;
  }
  return back && now - backAt >= seconds;
}

}  // namespace client
