/*
 * Starts the lobby scene and registers the builder that creates its objects. Start loads a missing
 * character table, brings up the lobby canvas and hub, moves the avatar onto the hub, drops what
 * is left of the last battle and then decides whether the tutorial tour runs.
 */
#include "lobby/lobby_manager.h"

#include "app/assets/resource_manager.h"
#include "app/sound/lobby_bgm_sound.h"
#include "battle/flow/battle_zone_handlers.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/scene/templates.h"
#include "lobby/lobby_character.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "net/network_manager.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

void LobbyManager::Start() {
  // Rows already present skip the asset; a missing asset is logged and the lobby still opens.
  if (TBL::CHARACTERCOMMONDATA_TABLE::RowsRef().empty()) {
    if (auto text = ResourceManager::Instance().LoadAsset("CHARACTERCOMMONDATA", AssetKind::Text,
                                                          CacheCategory::None))
      TBL::CHARACTERCOMMONDATA_TABLE::LoadFromJson(text->bytes);
    else
      engine::log::Warn("lobby: CHARACTERCOMMONDATA has no text asset");
  }
  LobbyScreens& screens = LobbyScreens::Instance();
  // The screens are installed and the lobby shown before the canvas and hub are asked for below.
  screens.Install();
  screens.SetLobbyUI();
  CurrentLobbyUICanvas = engine::HandleOf(screens.LobbyUICanvas());
  LobbyPanelHolder* hub = screens.Hub();
  LobbyUIPanelHolder = engine::HandleOf(hub);
  // Position and scale are reset after the change of parent, so the avatar sits at the origin of
  // CharacterPos at unit scale.
  if (auto* character = LobbyCharacterObject.get(); character && hub && hub->CharacterPos) {
    character->SetParent(hub->CharacterPos.get(), true);
    character->GetTransform().localPosition = engine::Vec3{};
    character->GetTransform().localScale = engine::Vec3::One();
  }
  NetworkManager::Instance()->ResetBattleInfo();
  BattleZoneHandlers::DiscardHeld();
  UIManager& ui = *UIManager::Instance();
  // Once the tutorial's end is recorded the flag is cleared, which makes the hub's battle button
  // use normal matching again.
  if (ui.IsTutorial && !UserInfoManager::Instance()->CheckTutorial(TutorialID::EndTutorial)) {
    if (startLobbyTutorial)
      startLobbyTutorial();
    else
      engine::log::Warn("lobby: the lobby tour is not built yet");
  } else {
    ui.IsTutorial = false;
  }
}

namespace {

// The lobby music of the sample's sound table.
constexpr int32_t kLobbyMusic = 1;

// "LobbyScene": its root, the camera, the lobby music and the avatar, which the root moves onto
// the hub.
void BuildLobbyScene(engine::Scene&) {
  auto* camera = engine::Object::Create("Main Camera")->AddComponent<engine::Camera>();
  camera->isMain = true;
  engine::Object::Create("LobbyBGM")->AddComponent<LobbyBGMSound>()->Lobby_BGM_SoundID = kLobbyMusic;
  auto* character = engine::Object::Create("LobbyCharacter");
  character->AddComponent<LobbyCharacter>();
  auto* manager = engine::Object::Create("LobbyManager")->AddComponent<LobbyManager>();
  // Start moves the avatar through this handle; if it is empty, that step is skipped.
  manager->LobbyCharacterObject = character->GetHandle();
  manager->lobbyCamera = engine::HandleOf(camera);
}
REGISTER_SCENE("LobbyScene", BuildLobbyScene);

}  // namespace

}  // namespace tavoril
