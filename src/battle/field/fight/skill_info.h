#pragma once
// A character's skill in a fight the client runs: its table data, one play's timeline (start
// actions, the main action, damage-over-time ticks, the end), the cells it covers, whom each
// action reaches and what it does to them, and the dash of a dash skill. The local AI owns one
// per character and starts it; a replayed fight never uses it.
#include <cstdint>
#include <vector>

#include "data/tbl.h"
#include "engine/core/handle.h"

namespace tavoril {

class BattleCharacter;

// Which side a skill's effect admits, relative to its owner.
enum class SKillApplyType : int32_t { None = 0, SameTeam = 1, EnemyTeam = 2, Self = 3 };

// One action on a play's timeline.
struct SkillActionInfo {
  // Seconds after the start.
  float m_fActionTime = 0;
  // False for the main action.
  bool m_bIsDotAction = false;
  bool m_bExcuteAction = false;
};

// The dash of a dash skill, from its start to its landing.
struct DashActionInfo {
  engine::Handle<BattleCharacter> m_DashCharacter;
  int32_t m_iTargetCharacterID = -1;
  // The target's cell, and the cell the dasher lands on.
  int32_t m_iDashPositionIndex = -1;
  int32_t m_iDashAfterPositionIndex = -1;
  float m_fDashDurationTime = 0;
  int32_t m_iDashSkillID = 0;
  bool m_bIsDash = false;

  // Ends the dasher's dash where it stands first.
  void Reset();
};

class SkillInfo {
 public:
  // Forgets the owner and every table value but the target check type and the cancel-check time.
  void Reset();
  // Nothing after the reset when the owner or either row is missing.
  void InitializeSkillInfo(BattleCharacter* owner, const TBL::SKILLDATA* skill,
                           const TBL::CHARACTERCOMMONDATA* common);

  // Starts a play at a character, or at a cell; `previousTarget` is the AI's target to restore
  // at the end. Nothing without an owner.
  void Play(BattleCharacter* target, BattleCharacter* previousTarget);
  void Play(int32_t cell, BattleCharacter* previousTarget);
  // One fixed step of a playing skill.
  void ProcessBattleSkill(float step);
  // Ends the play: a dash lands at once and the owner waits on its cell with its previous target.
  void Stop();
  // The owner's dash arrived.
  void ProcessDashFinish();

  bool IsPlay() const { return m_bIsSkillPlay; }
  bool IsCellTargetSkill() const { return m_bIsCellTargetSkill; }
  TBL::E_TARGETRANGETYPE GetTargetRangeType() const { return m_eSkillTargetRangeType; }
  const std::vector<int32_t>& GetSkillApplyCellIndexList() const { return m_SkillApplyCellIndexList; }
  bool IsEnableSkillCancel() const {
    return m_fSkillCancelCheckTime > 0 && m_fSkillCancelCheckTime <= m_fCurrentPlayTime;
  }

  // One action of the timeline: the main one (SP spent, the cell effect shown) or a tick.
  void DoSkillAction(BattleCharacter* owner, BattleCharacter* target, int32_t cell, bool dot);
  // The characters the range type reaches from the owner (and target, or covered cells).
  std::vector<BattleCharacter*> GetSkillRangeApplyBattleCharacterList(BattleCharacter* owner, BattleCharacter* target,
                                                                      TBL::E_TARGETRANGETYPE rangeType,
                                                                      SKillApplyType applyType, bool cellTarget) const;
  // The cells a cell-target skill or a laser covers, from its target.
  void UpdateSkillApplyCellIndexList();
  void PlayDashAction(BattleCharacter* dasher, int32_t targetId, int32_t targetCell, float duration, int32_t skillId);
  // The owner's DoSkillTargetApplyBuff buff passes its listed buffs on to the target.
  void DoSkillTargetApplyBuffProcess(BattleCharacter* owner, BattleCharacter* target) const;
  // Who gains SP from a DoSkillSetSP buff: only the EightSquare range reaches anyone.
  std::vector<BattleCharacter*> GetBuffEffectRangeApplyBattleCharacterList(BattleCharacter* owner,
                                                                           TBL::E_BUFFEFFECTRANGETYPE rangeType,
                                                                           int32_t teamType) const;

  int32_t m_iSkillID = 0;
  engine::Handle<BattleCharacter> SkillAttacker;
  engine::Handle<BattleCharacter> m_iSkillTarget;
  int32_t skillTargetCell = -1;
  engine::Handle<BattleCharacter> m_iPrevTargetID;
  TBL::E_TARGETRANGETYPE m_eSkillTargetRangeType = TBL::E_TARGETRANGETYPE::TargetOne;
  SKillApplyType m_eSkillApplyTeamType = SKillApplyType::None;
  TBL::E_SKILLTYPE m_eSkillEffectType = TBL::E_SKILLTYPE::SkillAttackDamage;
  float m_fSkillEffectValue = 0;
  TBL::E_PROJECTTILETYPE m_eSkillProjectTileType = TBL::E_PROJECTTILETYPE::None;
  float m_fCurrentPlayTime = 0;
  // 0: the play may be cancelled when its target dies.
  int32_t m_iTargetStateCheckType = 0;
  float m_fTableSkillTotalTime = 0;
  float m_fTableSkillEffectActiveTime = 0;
  float m_fTableSkillEffectLifeTime = 0;
  float m_fTableSkillDotTime = 0;
  float m_fTableSkillCancelCheckTime = 0;
  // The copies one play uses.
  float m_fSkillTotalTime = 0, m_fSkillEffectActiveTime = 0, m_fSkillEffectLifeTime = 0, m_fSkillCancelCheckTime = 0;
  std::vector<int32_t> m_MyBuffList;
  std::vector<int32_t> m_TargetBuffList;
  std::vector<int32_t> m_SkillStartActionList;
  std::vector<int32_t> m_SkillActiveActionList;
  std::vector<int32_t> m_SkillApplyCellIndexList;
  std::vector<SkillActionInfo> m_SkillDoActionList;
  DashActionInfo m_DashActionInfo;
  bool m_bIsSkillPlay = false;
  bool m_bIsCellTargetSkill = false;

 private:
  // What both Play forms share once the target is stored.
  void StartPlay();
  void ShotProjectTile(BattleCharacter& owner, BattleCharacter& x, int32_t damage, int32_t burnBuffId);
};

}  // namespace tavoril
