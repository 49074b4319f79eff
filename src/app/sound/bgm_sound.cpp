/*
 * Picks one of three sound ids by battle zone and plays it through SoundManager. The zone is read
 * once, in Awake, so a later change of zone leaves the music alone.
 */
#include "app/sound/bgm_sound.h"

#include "app/sound/sound_manager.h"

namespace tavoril {

int32_t BGMSound::SoundIdFor(NetworkTavoril::BattleZoneType type) const {
  switch (type) {
    case NetworkTavoril::BattleZoneType_PVP_Friendly:
    case NetworkTavoril::BattleZoneType_PVP_Matching:
      return PVP_BGM_SoundID;
    case NetworkTavoril::BattleZoneType_Coop_Friendly:
    case NetworkTavoril::BattleZoneType_Coop_Matching:
      return COOP_BGM_SoundID;
    case NetworkTavoril::BattleZoneType_PVE:
      return PVE_BGM_SoundID;
    default:
      return 0;
  }
}

void BGMSound::Awake() {
  // Calling an empty std::function throws, so an unset source means no music.
  if (!CurrentBattleZoneType) return;
  if (int32_t id = SoundIdFor(CurrentBattleZoneType()); id != 0) SoundManager::Instance()->PlaySound(id);
}

}  // namespace tavoril
