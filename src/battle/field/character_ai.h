#pragma once
// What the character asks of its own local AI, which a higher part of the field builds.
#include <cstdint>
#include <vector>

#include "data/tbl.h"
#include "protocol/enums_generated.h"

namespace tavoril {

class BattleCharacter;

// The AI's attack timing: the table's times, the times at the current attack speed, and the
// timer of the attack under way.
struct AttackTiming {
  float DefaultAttackTotalTime = 0, DefaultAttackActiveTime = 0;
  float AttackTotalTime = 0, AttackActiveTime = 0;
  float AttackTimer = 0;
};

// A projectile a skill shoots; the AI's projectiles in flight carry it to its target.
struct SkillProjectTileShot {
  TBL::E_PROJECTTILETYPE ProjectTileType = TBL::E_PROJECTTILETYPE::None;
  BattleCharacter* Target = nullptr;
  int32_t SkillID = 0;
  int32_t AttackDamage = 0;
  int32_t IncreaseSP = 0;
  std::vector<int32_t> ProjectTileBuffList;
  std::vector<int32_t> ProjectTileActionList;
  float Speed = 30;
  int32_t DoSkillBurnSPBuffID = 0;
};

class ICharacterAI {
 public:
  virtual ~ICharacterAI() = default;
  // One fixed step of a client-run round; `result` is the round's outcome decided this step.
  virtual void UpdateBattleAIProcess(float /*step*/, NetworkTavoril::BattleResultType /*result*/) {}
  // The character reached its cell in a simulated fight: choose what to do next, this step.
  virtual void ProcessNextAction(float step) = 0;
  // A character held in place gives up its target.
  virtual void ClearTarget() = 0;
  // A dash of its skill ended (maze zones).
  virtual void ProcessDashFinish() = 0;
  // The character it is after, or none.
  virtual const BattleCharacter* Target() const = 0;
  virtual void SetTarget(BattleCharacter* target) = 0;

  // Switching on loads the table data for the card and takes the character's cell; off resets.
  virtual void SetActiveProcess(bool active, BattleCharacter* character, int32_t cardId, int32_t grade,
                                int32_t level, float attackDamageFactor) = 0;
  virtual AttackTiming& Timing() = 0;

  // The character's own skill.
  virtual bool IsSkillPlay() const = 0;
  virtual TBL::E_TARGETRANGETYPE SkillTargetRangeType() const = 0;
  virtual const std::vector<int32_t>& SkillApplyCellIndexList() const = 0;

  // Revival after a lethal hit.
  virtual bool IsRevivalRunning() const = 0;
  virtual void SetEnableRevivalProcess(bool enable, int32_t characterId, float time, int32_t hp,
                                       int32_t buffId) = 0;

  virtual void ClearJump() = 0;
  virtual void JumpMove(int32_t cell, float duration) = 0;

  // A stun or silence cuts the playing skill short.
  virtual void StopSkill() {}
  // The characters a battle action of `active` reaches; the AI's target finders decide them.
  virtual std::vector<BattleCharacter*> GetActionRangeApplyBattleCharacterList(
      BattleCharacter* /*active*/, const BattleCharacter* /*target*/, TBL::E_TARGETRANGETYPE /*rangeType*/,
      int32_t /*applyType*/) const {
    return {};
  }

  // The skill's projectile leaves `shooter`.
  virtual void ShotSkillProjectTile(BattleCharacter* /*shooter*/, const SkillProjectTileShot& /*shot*/) {}
  // The base speed of its projectiles, and how long the dash of its skill takes.
  virtual float ProjectTileSpeed() const { return 30; }
  virtual float DashDurationTime() const { return 0.5f; }

  // What battle actions add to the next special attack and skill; the attacks spend them.
  float m_fAddSpecialAttackDamage = 0;
  bool m_bApplySpecialAttack = false;
  float m_fAddSkillAttackDamage = 0;
  bool m_bApplyAddSkillAttackDamage = false;
};

}  // namespace tavoril
