/*
 * Ignores the revival settings and the time steps passed in; only the reset has an effect,
 * assigning a freshly built object over this one.
 */
#include "battle/field/character_revival_info.h"

namespace tavoril {

void CharacterRevivalInfo::SetEnableRevivalProcess(bool enable, int32_t characterId, float time, int32_t hp,
                                                   int32_t buffId) {
  (void)enable, (void)characterId, (void)time, (void)hp, (void)buffId;
}

void CharacterRevivalInfo::ProcessCharacterRevival(float step) { (void)step; }

void CharacterRevivalInfo::ResetData() { *this = CharacterRevivalInfo{}; }

}  // namespace tavoril
