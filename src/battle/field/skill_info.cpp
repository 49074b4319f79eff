/*
 * Returns a skill and its dash to their default state by assigning a fresh object over the old
 * one. SkillInfo::Reset resets the dash first, then carries three members across the assignment:
 * the target state check type, the cancel check time and the action timeline. InitializeSkillInfo
 * goes through the same reset, so those three survive it too.
 */
#include "battle/field/skill_info.h"

#include "battle/field/battle_character.h"

namespace tavoril {

void DashActionInfo::Reset() {
  // The dash position lives on the character, so it is cleared while the handle still leads there;
  // the assignment below drops the handle.
  if (BattleCharacter* dasher = m_DashCharacter.get()) dasher->SetDashPosition(std::nullopt);
  *this = DashActionInfo{};
}

void SkillInfo::Reset() {
  const int32_t checkType = m_iTargetStateCheckType;
  const float cancelCheckTime = m_fTableSkillCancelCheckTime;
  std::vector<SkillActionInfo> timeline = std::move(m_SkillDoActionList);
  // Has to run before the assignment below, which would forget the dashing character and leave its
  // dash position set.
  m_DashActionInfo.Reset();
  *this = SkillInfo{};
  m_iTargetStateCheckType = checkType;
  m_fTableSkillCancelCheckTime = cancelCheckTime;
  m_SkillDoActionList = std::move(timeline);
}

void SkillInfo::InitializeSkillInfo(BattleCharacter*, const TBL::SKILLDATA*, const TBL::CHARACTERCOMMONDATA*) {
  Reset();
}

void SkillInfo::Play(BattleCharacter*, BattleCharacter*) {}
void SkillInfo::Play(int32_t, BattleCharacter*) {}
void SkillInfo::ProcessBattleSkill(float) {}
// Clears the flag alone; the timeline and any dash stay as they are until Reset.
void SkillInfo::Stop() { m_bIsSkillPlay = false; }
void SkillInfo::ProcessDashFinish() {}
void SkillInfo::DoSkillAction(BattleCharacter*, BattleCharacter*, int32_t, bool) {}
std::vector<BattleCharacter*> SkillInfo::GetSkillRangeApplyBattleCharacterList(BattleCharacter*, BattleCharacter*,
                                                                               TBL::E_TARGETRANGETYPE,
                                                                               SKillApplyType, bool) const {
  return {};
}
void SkillInfo::UpdateSkillApplyCellIndexList() {}
void SkillInfo::PlayDashAction(BattleCharacter*, int32_t, int32_t, float, int32_t) {}
void SkillInfo::DoSkillTargetApplyBuffProcess(BattleCharacter*, BattleCharacter*) const {}
std::vector<BattleCharacter*> SkillInfo::GetBuffEffectRangeApplyBattleCharacterList(BattleCharacter*,
                                                                                    TBL::E_BUFFEFFECTRANGETYPE,
                                                                                    int32_t) const {
  return {};
}

}  // namespace tavoril
