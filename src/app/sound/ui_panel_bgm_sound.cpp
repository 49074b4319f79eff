/*
 * Requests the panel's music on enabling; id 0 leaves the current track playing.
 */
#include "app/sound/ui_panel_bgm_sound.h"

#include "app/sound/sound_manager.h"

namespace tavoril {

void UIPanelBGMSound::OnEnable() {
  if (UIPanel_BGMSoundID != 0) SoundManager::Instance()->PlaySound(UIPanel_BGMSoundID);
}

}  // namespace tavoril
