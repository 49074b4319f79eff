#pragma once
// The decision maker of one character in a fight the client runs (maze, tutorial, simulator):
// at each fixed step it advances the character's projectiles, buffs, skill, jump and revival and,
// when the character is idle, picks a target and starts the skill, attacks, or steps one cell
// toward the target. It decides and computes raw values; the character carries them out and the
// combat rules apply armour, SP and death. It also holds the target finders that skills and
// battle actions use.
#include <cstdint>
#include <vector>

#include "battle/field/fight/battle_jump.h"
#include "battle/field/fight/battle_projectile.h"
#include "battle/field/character_ai.h"
#include "battle/field/fight/character_revival_info.h"
#include "battle/field/fight/skill_info.h"
#include "battle/field/grid/grid_manager.h"
#include "data/tbl.h"
#include "engine/core/handle.h"
#include "protocol/enums_generated.h"

namespace tavoril {

class BattleCharacter;
enum class CharacterStat : int32_t;

class BattleAIProcess final : public ICharacterAI {
 public:
  // Seconds of walking after which an idle character looks for the nearest enemy again.
  static constexpr float kChangeTargetTime = 2.5f;

  BattleAIProcess();

  void ResetData();
  void SetActiveProcess(bool active, BattleCharacter* character, int32_t cardId, int32_t grade, int32_t level,
                        float attackDamageFactor) override;
  void InitializeTableData(BattleCharacter* character, int32_t cardId, int32_t grade, int32_t level);

  // One fixed step; a result other than None ends the round for this character.
  void UpdateBattleAIProcess(float step, NetworkTavoril::BattleResultType result) override;
  void ProcessNextAction(float step) override;
  void ProcessAttackAction(float step);
  // One normal (or special) attack's damage before armour.
  int32_t CalculateAttackDamage(bool& critical);

  BattleCharacter* FindSkillTargetCharacterID() const;
  // The first actionable enemy, not being teleported, that a path reaches.
  BattleCharacter* FindEnableAttckEnemyCharacter(BattleCharacter* character) const;
  // The same, given where paths from the character's cell lead.
  BattleCharacter* FindEnableAttckEnemyCharacter(BattleCharacter* character, const GridManager::Reach& reach) const;

  // The finders scan the field in its order; ties keep the earlier character.
  BattleCharacter* FindRandomEnemyCharacter() const;
  BattleCharacter* FindNearFriendlyCharacter() const;
  BattleCharacter* FindFarFriendlyCharacter() const;
  BattleCharacter* FindMaxCurrentStatEnemyCharacter(CharacterStat stat) const;
  BattleCharacter* FindMinCurrentStatEnemyCharacter(CharacterStat stat) const;
  BattleCharacter* FindMaxCurrentHPEnemyCharacter() const;
  BattleCharacter* FindMinCurrentHPEnemyCharacter() const;
  BattleCharacter* FindFarEnemyCharacter() const;
  BattleCharacter* FindMaxCurrentHPFriendlyCharacter() const;
  BattleCharacter* FindMinCurrentHPFriendlyCharacter() const;
  BattleCharacter* FindHadImmuneEnemyCharacter() const;
  // Character ids, -1 for none.
  int32_t FindMaxCurrentStatFriendlyCharacter(CharacterStat stat) const;
  int32_t FindMinCurrentStatFriendlyCharacter(CharacterStat stat) const;

  std::vector<BattleCharacter*> GetActionRangeApplyBattleCharacterList(BattleCharacter* active,
                                                                       const BattleCharacter* target,
                                                                       TBL::E_TARGETRANGETYPE rangeType,
                                                                       int32_t applyType) const override;

  // ICharacterAI.
  void ClearTarget() override { m_iTarget.reset(); }
  void ProcessDashFinish() override;
  const BattleCharacter* Target() const override { return m_iTarget.get(); }
  void SetTarget(BattleCharacter* target) override;
  AttackTiming& Timing() override { return m_AttackTiming; }
  bool IsSkillPlay() const override;
  TBL::E_TARGETRANGETYPE SkillTargetRangeType() const override;
  const std::vector<int32_t>& SkillApplyCellIndexList() const override;
  bool IsRevivalRunning() const override;
  void SetEnableRevivalProcess(bool enable, int32_t characterId, float time, int32_t hp, int32_t buffId) override;
  void ClearJump() override;
  void JumpMove(int32_t cell, float duration) override;
  void StopSkill() override;
  void ShotSkillProjectTile(BattleCharacter* shooter, const SkillProjectTileShot& shot) override;
  float ProjectTileSpeed() const override { return m_fProjectTileSpeed; }
  float DashDurationTime() const override { return m_fDashDurationTime; }

  bool m_bActiveAIProcess = false;
  // The owner; the AI lives and dies with it.
  BattleCharacter* m_pkBattleCharacter = nullptr;
  engine::Handle<BattleCharacter> m_iTarget;
  // The table's attack length and hit moment, the same rescaled by attack speed, and the time
  // into the running attack.
  AttackTiming m_AttackTiming;
  // The running attack has hit.
  bool m_bDoAttack = false;
  int32_t m_iAttackCount = 0;
  float m_fChangeTargetTime = 0;
  TBL::E_PROJECTTILETYPE m_eProjectTileType = TBL::E_PROJECTTILETYPE::None;
  float m_fProjectTileSpeed = BattleProjectTile::kDefaultSpeed;
  BattleProjectTile m_BattleProjectTile;
  SkillInfo m_BattleSkill;
  BattleJump m_BattleJumpInfo;
  CharacterRevivalInfo m_BattleRevivalInfo;
  float m_fDashDurationTime = kDefaultDashDurationTime;
  float m_fAttackDamagePer = 1;

 private:
  static constexpr float kDefaultDashDurationTime = 0.5f;

  // The skill-target finder of a range type; none for a type without one.
  BattleCharacter* FindByRangeType(TBL::E_TARGETRANGETYPE rangeType) const;
  void StartSkill();
  // Walks to a neighbouring cell and reserves it.
  void StepTo(int32_t cell);
  // A new attack on the target, special when a battle action asked for one.
  void BeginAttack(BattleCharacter& target);
  void ProcessAttackCount();
  void Hit(BattleCharacter& target);
  void WaitUnlessIdle();
  // Ends the round's work: buffs, skill, jump and revival go.
  void StopRoundWork();
};

}  // namespace tavoril
