/*
 * Plays the lobby music through SoundManager; an id of 0 or less plays nothing.
 */
#include "app/sound/lobby_bgm_sound.h"

#include "app/sound/sound_manager.h"

namespace tavoril {

void LobbyBGMSound::PlayLobbyBGMSound() {
  if (Lobby_BGM_SoundID > 0) SoundManager::Instance()->PlaySound(Lobby_BGM_SoundID);
}

}  // namespace tavoril
