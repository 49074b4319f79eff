/*
 * Stands in for a character's AI and overhead display, so that a test can drive a character and
 * then read back what it asked for. The AI works both ways: a test sets plain fields that the
 * queries hand out, and commands such as JumpMove and StopSkill add to lists and a counter that
 * the test checks. Commands with no field behind them do nothing. The records only grow, so they
 * cover a fake's whole life.
 */
#pragma once
// Fakes the field's tests share: an AI that keeps what the character asks of it, and an overhead
// display that keeps its support icons.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/field/battle_character.h"
#include "battle/field/character_ai.h"
#include "battle/screen/hud.h"

namespace tavoril {

struct Revival {
  int32_t id;
  float time;
  int32_t hp, buffId;
};

struct FakeCharacterAI final : ICharacterAI {
  bool skillPlay = false;
  int skillStops = 0;
  TBL::E_TARGETRANGETYPE range = TBL::E_TARGETRANGETYPE::TargetOne;
  // Not owned: the character set here has to outlive whatever reads Target().
  BattleCharacter* target = nullptr;
  // What its battle actions reach, whatever the range.
  std::vector<BattleCharacter*> reached;
  AttackTiming timing;
  std::vector<int32_t> cells;
  std::optional<Revival> revival;
  // The steps of a client-run round it was given, and the jumps it was asked for.
  std::vector<std::pair<float, NetworkTavoril::BattleResultType>> updates;
  std::vector<std::pair<int32_t, float>> jumps;
  void UpdateBattleAIProcess(float step, NetworkTavoril::BattleResultType result) override {
    updates.emplace_back(step, result);
  }
  void ProcessNextAction(float) override {}
  void ClearTarget() override { target = nullptr; }
  void ProcessDashFinish() override {}
  const BattleCharacter* Target() const override { return target; }
  void SetTarget(BattleCharacter* t) override { target = t; }
  void SetActiveProcess(bool, BattleCharacter*, int32_t, int32_t, int32_t, float) override {}
  AttackTiming& Timing() override { return timing; }
  bool IsSkillPlay() const override { return skillPlay; }
  TBL::E_TARGETRANGETYPE SkillTargetRangeType() const override { return range; }
  // Hands out the field itself, so a change a test makes to `cells` shows through a reference
  // taken earlier.
  const std::vector<int32_t>& SkillApplyCellIndexList() const override { return cells; }
  bool IsRevivalRunning() const override { return revival.has_value(); }
  // The leading flag is ignored: a call with false also stores a Revival and turns
  // IsRevivalRunning() true. A second call replaces the first, and no method empties it again.
  void SetEnableRevivalProcess(bool, int32_t id, float time, int32_t hp, int32_t buffId) override {
    revival = Revival{id, time, hp, buffId};
  }
  void ClearJump() override {}
  void JumpMove(int32_t cell, float duration) override { jumps.emplace_back(cell, duration); }
  void StopSkill() override { ++skillStops; }
  std::vector<BattleCharacter*> GetActionRangeApplyBattleCharacterList(BattleCharacter*, const BattleCharacter*,
                                                                       TBL::E_TARGETRANGETYPE,
                                                                       int32_t) const override {
    return reached;
  }
};

class RecordingHUD final : public HUD {
 public:
  std::vector<std::string> icons;
  void HP_Type(AllianceType) override {}
  void SetStar(int32_t) override {}
  void SetCharacterID(bool, int32_t) override {}
  void SetHP(int32_t, int32_t, int32_t) override {}
  void Setrule(int32_t) override {}
  void SetSP(float) override {}
  void AddSupportEffectIcon(const std::string& path) override { icons.push_back(path); }
};

}  // namespace tavoril
