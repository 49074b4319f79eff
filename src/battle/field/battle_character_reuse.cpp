// The reset of a pooled character before it is taken for another character: a previous life's
// fighting state, placement and display would otherwise carry over.
#include "battle/field/battle_character.h"
#include "battle/field/effect_unit.h"
#include "battle/screen/hud.h"
#include "engine/core/world.h"

namespace tavoril {

void BattleCharacter::ResetForReuse() {
  StopRotation();
  effectCo.Stop();
  AppearanceCoroutine.Stop();
  StopCellSkillEffect();
  ReleaseAllApplyBuff();
  if (HUD* hud = CharacterHUD.get()) engine::Destroy(&hud->GetObject());
  CharacterHUD.reset();

  CharacterID = 0;
  Enemy = false;
  Live = true;
  LastCharacter = true;
  LastAllianceCharacter = false;
  Target.reset();
  m_arrOriginStat.fill(0);
  m_arrExtendStat.fill(0);
  m_fApplyHPDecreaseValue = 0;
  StarCount = 0;
  AttackRange = 3;
  State = CharacterState::NONE;
  MaxHP = 100, HP = 100, ShieldHP = 0;
  MaxSP = 50, SP = 0;
  Gender = 0;
  TeamType = NetworkTavoril::BattleTeamType_None;
  PlaySkill = false;
  onStun = false;
  onSkill = false;
  m_iDeadSoulPoint = 0;
  m_SoulPointGetUAID = 0;
  SupportCards.clear();
  MovingPosition = {};
  FindMovePosition = false;
  MovingDistance = 0;
  RotationPosition = {};
  CurrentGridIndex = -1;
  // The grid of the last life is cleared with its round.
  m_iMoveReservationIndex = -1;
  m_vecDashPosition.reset();
  m_fDashDurationTime = m_fCurDashTime = 0;
  m_iDashAfterPositionIndex = m_iDashPositionIndex = -1;
  InitBattleData = false;
  correctionAnimation = false;
  correctionAnimationTime = 0;
  m_ApplyBuffList.clear();
  m_OneApplyBuffList.clear();
  m_bProcessTeleportBuff = m_bProcessJumpBuff = false;
  BattleAllianceType = AllianceType::None;
}

}  // namespace tavoril
