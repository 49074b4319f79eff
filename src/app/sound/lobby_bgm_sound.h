#pragma once
// On the lobby: its music, played when created and when a screen returns to the lobby.
#include "engine/core/object.h"

namespace tavoril {

class LobbyBGMSound final : public engine::Component {
 public:
  int32_t Lobby_BGM_SoundID = 0;

  void PlayLobbyBGMSound();

 protected:
  void Awake() override { PlayLobbyBGMSound(); }
};

}  // namespace tavoril
