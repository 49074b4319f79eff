// The client-run round (maze, tutorial, simulator): each fixed step the traps act, then, once per
// round, teleports and jumps land, then every character's own AI takes its step, and the first
// step with an outcome ends and reports the round. Also the field queries the AI and the combat
// rules ask of the battle.
#include <cmath>

#include "battle/field/apply_buff_info.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_mode.h"
#include "battle/field/character_ai.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_tutorial.h"
#include "battle/flow/round_scoring.h"
#include "battle/screen/battle_ui.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "net/network_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

constexpr float kServerTrapHoldTime = 1.0f;

bool PlayerSitsNorth() {
  return NetworkManager::IsInstancing() &&
         NetworkManager::Instance()->BattleLocationType == NT::BattleLocationType_North;
}

NT::BattleTeamType WinTeamOf(NT::BattleResultType result) {
  switch (result) {
    case NT::BattleResultType_RedWin:
      return NT::BattleTeamType_Red;
    case NT::BattleResultType_BlueWin:
      return NT::BattleTeamType_Blue;
    default:
      return NT::BattleTeamType_None;
  }
}

bool SitsOut(const BattleCharacter& c) { return c.m_bProcessTeleportBuff || c.m_bProcessJumpBuff; }

}  // namespace

AttackCheckType BattleManager::CheckAttackEnable(const BattleCharacter& attacker,
                                                 const BattleCharacter& target) const {
  if (!target.Live || target.State == CharacterState::COMA) return AttackCheckType::AttackDisable;
  const GridManager* grid = GridManager::Instance();
  const auto range = static_cast<int32_t>(attacker.AttackRange);
  if (grid->CheckIncludeRange(attacker.CurrentIndex(), target.CurrentIndex(), range))
    return AttackCheckType::AttackEnable;
  // A target walking into reach is worth waiting for.
  if (target.State == CharacterState::FOLLOW &&
      grid->CheckIncludeRange(attacker.CurrentIndex(), grid->GetGridIndex(target.MovePosition()), range))
    return AttackCheckType::Wait;
  return AttackCheckType::AttackDisable;
}

BattleCharacter* BattleManager::FindNearEnemyCharacter(const BattleCharacter* character) const {
  if (!character) return nullptr;
  BattleCharacter* nearest = nullptr;
  float best = 0;
  const engine::Vec3 from = character->GetObject().Position();
  for (const auto& handle : m_listCharacterInfo) {
    BattleCharacter* c = handle.get();
    if (!c || c == character || c->Enemy == character->Enemy || SitsOut(*c) || !c->IsEnableApplyBattleAction())
      continue;
    const float d = engine::Vec3::Distance(from, c->GetObject().Position());
    if (!nearest || d < best) nearest = c, best = d;
  }
  return nearest;
}

int32_t BattleManager::GetLiveEnemyCharacterCount(const BattleCharacter* character) const {
  if (!character) return 0;
  int32_t n = 0;
  for (const auto& handle : m_listCharacterInfo) {
    const BattleCharacter* c = handle.get();
    if (c && c != character && c->Live && c->Enemy != character->Enemy) ++n;
  }
  return n;
}

int32_t BattleManager::GetBattleCharacterTeleportCellIndex(const BattleCharacter* character) const {
  const GridManager* grid = GridManager::Instance();
  const int32_t cells = grid->MaxTileCount();
  if (!character || cells <= 0 || character->CurrentIndex() < 0) return -1;
  const int32_t columns = grid->Columns();
  // Forward is towards the other side: up the cell numbers from the side that holds the low
  // cells, down them from the other.
  const bool onLowCells = character->Enemy == PlayerSitsNorth();
  const int32_t step = onLowCells ? columns : -columns;
  auto isFree = [&](int32_t cell) { return grid->IsEmptyGridCell(cell) && !GetBattleCharacterByCellIndex(cell); };

  std::vector<int32_t> line;
  for (int32_t cell = character->CurrentIndex() + step; cell >= 0 && cell < cells; cell += step) line.push_back(cell);
  for (auto it = line.rbegin(); it != line.rend(); ++it) {
    if (isFree(*it)) return *it;
    if (character->Enemy) continue;  // only the player's side looks along the row
    const int32_t rowStart = (*it / columns) * columns;
    for (int32_t d = 1; d < columns; ++d) {
      if (const int32_t left = *it - d; left >= rowStart && isFree(left)) return left;
      if (const int32_t right = *it + d; right < rowStart + columns && isFree(right)) return right;
    }
  }
  return -1;
}

void BattleManager::ProcessBattleTrap(float timeStep) {
  for (BattleTrap& trap : m_BattleTrapInfoList) trap.ProcessBattleTrapAction(timeStep);
}

void BattleManager::ProcessBattleCharacterTeleport() {
  GridManager* grid = GridManager::Instance();
  for (const auto& handle : m_listCharacterInfo) {
    BattleCharacter* c = handle.get();
    if (!c || !c->CheckApplyBuff(TBL::E_BUFFTYPE::Teleport)) continue;
    const int32_t cell = GetBattleCharacterTeleportCellIndex(c);
    if (cell < 0 || cell >= grid->MaxTileCount()) continue;  // the buff stays
    if (c->CurrentIndex() != -1) grid->SetLocatedCharacterIDByIndex(c->CurrentIndex(), 0);
    c->SetPosition(cell);
    grid->SetLocatedCharacterIDByIndex(cell, c->CharacterID);
    if (ICharacterAI* ai = c->BattleAIProcess()) ai->ClearTarget();
    c->SetWait(cell);
    c->TakeBuff(c->GetApplyBuffID(TBL::E_BUFFTYPE::Teleport), 0, false);
    c->m_bProcessTeleportBuff = true;
  }
}

void BattleManager::ProcessBattleCharacterJump() {
  const int32_t cells = GridManager::Instance()->MaxTileCount();
  for (const auto& handle : m_listCharacterInfo) {
    BattleCharacter* c = handle.get();
    if (!c || !c->CheckApplyBuff(TBL::E_BUFFTYPE::Jump)) continue;
    const ApplyBuffInfo* jump = c->GetApplyBuffInfo(TBL::E_BUFFTYPE::Jump);
    const float duration = jump ? jump->m_fApplyValue : 0;
    if (duration > 0) {
      const int32_t cell = GetBattleCharacterTeleportCellIndex(c);
      if (cell >= 0 && cell < cells && cell != c->CurrentIndex()) c->SetJumpMove(cell, duration);
    }
    c->TakeBuff(c->GetApplyBuffID(TBL::E_BUFFTYPE::Jump), 0, false);
    c->m_bProcessJumpBuff = true;
  }
}

std::optional<NT::BattleResultType> BattleManager::StepLocalRound() {
  if (m_listCharacterInfo.empty() || m_bEnablePVEAIProcessRoundEnd) return std::nullopt;
  const float dt = engine::Time().deltaTime;
  ProcessBattleTrap(dt);
  if (m_bPrevProcessBattleTrap) {
    // The characters hold a moment after the server's traps arrived; the traps keep stepping.
    m_fPrevProcessBattleTrapDelayTime += dt;
    if (m_fPrevProcessBattleTrapDelayTime < kServerTrapHoldTime) return std::nullopt;
    m_bPrevProcessBattleTrap = false;
    m_fPrevProcessBattleTrapDelayTime = 0;
  }
  if (!m_bCompletePostBattleProcess) {
    ProcessBattleCharacterTeleport();
    ProcessBattleCharacterJump();
    m_bCompletePostBattleProcess = true;
  }
  const NT::BattleResultType result = CheckBattleRoundResult();
  // By index: a step may add characters to the field (a summon) without a copy of the list.
  for (size_t i = 0; i < m_listCharacterInfo.size(); ++i) {
    BattleCharacter* c = m_listCharacterInfo[i].get();
    if (!c) continue;
    if (SitsOut(*c)) {
      c->m_bProcessTeleportBuff = c->m_bProcessJumpBuff = false;
      continue;
    }
    if (ICharacterAI* ai = c->BattleAIProcess()) ai->UpdateBattleAIProcess(dt, result);
  }
  return result;
}

void BattleManager::ProcessPVEBattleAI() {
  const std::optional<NT::BattleResultType> stepped = StepLocalRound();
  if (!stepped || *stepped == NT::BattleResultType_None) return;
  const NT::BattleResultType result = *stepped;

  m_bEnablePVEAIProcessRoundEnd = true;
  GridManager::Instance()->ClearFindPathObstacleInfo();
  if (battleUI) {
    battleUI->RefreshPlayTimeScale(true);
    battleUI->CloseRoundLimitTimeCountDown();
  }
  PlayBattelRoundResultEffect(result);
  // The flag does not wait for the screen: the decision is the effect's own.
  const NT::BattleTeamType ownTeam =
      NetworkManager::IsInstancing() ? NetworkManager::Instance()->BattleTeamType : NT::BattleTeamType_None;
  const bool perfect = DecideRoundResultType(result, ownTeam, GetMyLiveCharacterCount()) == RoundResultType::Perfect;
  if (IsSimulatorScene()) {
    engine::log::Info("simulated round over: {}{}", NT::EnumNameBattleResultType(result), perfect ? " (perfect)" : "");
    return;
  }
  if (!IsTutorial()) {
    NetworkManager::Instance()->SendPVEBattleRoundEndResult(WinTeamOf(result), result == NT::BattleResultType_Draw,
                                                            perfect);
    return;
  }
  // The maze tutorial reports nothing; the bot tutorial's agent plays the server's part.
  if (UserInfoManager::IsInstancing() && UserInfoManager::Instance()->CheckTutorial(TutorialID::MazeEnd))
    if (IBattleTutorial* tutorial = IBattleTutorial::Live()) tutorial->RoundEnd(result, perfect);
}

}  // namespace tavoril
