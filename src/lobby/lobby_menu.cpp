#include "lobby/lobby_menu.h"

#include "lobby/lobby_screens.h"
#include "net/network_manager.h"

namespace tavoril {

void LobbyMenu::Start() { SetOpen(false); }

void LobbyMenu::SetOpen(bool open) {
  if (auto* button = MenuBtn.get()) button->SetActive(!open);
  if (auto* menu = MenuPopup.get()) menu->SetActive(open);
}

void LobbyMenu::OnClickMenu() { SetOpen(true); }

void LobbyMenu::OnClickMailBox() {
  SetOpen(false);
  NetworkManager::Instance()->SendMailLoad();
}

void LobbyMenu::OnClickSetting() {
  SetOpen(false);
  LobbyScreens::Instance().ShowGameOptionUI();
}

void LobbyMenu::OnClickBattleRecord() { NetworkManager::Instance()->SendBattleRecordLoad(); }

}  // namespace tavoril
