/*
 * Adds up step time for one pending revival; once the wait is over, a character still in COMA is
 * healed and set waiting on its cell, and the timer clears itself whether or not that happened.
 */
#include "battle/field/fight/character_revival_info.h"

#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"

namespace tavoril {

void CharacterRevivalInfo::SetEnableRevivalProcess(bool enable, int32_t characterId, float time, int32_t hp,
                                                   int32_t buffId) {
  ResetData();
  if (!enable) return;
  m_iCharacterID = characterId;
  m_fRevivalTime = time;
  m_iRevivalHP = hp;
  m_iRevivalBuffID = buffId;
  m_bEnableRevivalProcess = true;
}

void CharacterRevivalInfo::ProcessCharacterRevival(float step) {
  if (!m_bEnableRevivalProcess) return;
  if (m_iCharacterID >= 0 && m_fRevivalTime > 0) {
    m_fCurrentTime += step;
    if (m_fCurrentTime < m_fRevivalTime) return;
    IBattleFieldHost* host = BattleFieldHost::Current();
    BattleCharacter* c = host ? host->GetCharacter(m_iCharacterID) : nullptr;
    if (c && c->State == CharacterState::COMA) {
      // The buff that revived it stands in the action's place.
      c->SetTakeHP(NetworkTavoril::CharacterHealType_Revival, m_iRevivalHP, c, m_iRevivalBuffID, 0);
      c->SetWait(c->CurrentGridIndex);
    }
  }
  // Also reached when the id is negative or the time is not positive: such a timer is dropped on
  // its first step, healing nobody.
  ResetData();
}

void CharacterRevivalInfo::ResetData() { *this = CharacterRevivalInfo{}; }

}  // namespace tavoril
