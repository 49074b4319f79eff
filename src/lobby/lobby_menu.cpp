#include "lobby/lobby_menu.h"

#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "lobby/lobby_screens.h"
#include "net/network_manager.h"

namespace tavoril {

namespace {

// The frame whose input phase a press made now belongs to, as the input system counts it.
int64_t PressFrame() {
  auto& world = engine::World::Current();
  return world.Time().frameCount + (world.InFrame() ? 0 : 1);
}

}  // namespace

void LobbyMenu::Start() { SetOpen(false); }

bool LobbyMenu::IsOpen() const {
  auto* menu = MenuPopup.get();
  return menu && menu->ActiveSelf();
}

void LobbyMenu::NoteMenuButtonPress() { menuPressFrame_ = PressFrame(); }

// A press anywhere but on the menu's own buttons closes it.
void LobbyMenu::LateUpdate() {
  if (!IsOpen() || !engine::ui::Input::PointerDownThisFrame()) return;
  const int64_t frame = engine::Time().frameCount;
  if (frame == openedFrame_ || frame == menuPressFrame_) return;
  SetOpen(false);
}

void LobbyMenu::SetOpen(bool open) {
  if (auto* button = MenuBtn.get()) button->SetActive(!open);
  if (auto* menu = MenuPopup.get()) menu->SetActive(open);
}

void LobbyMenu::OnClickMenu() {
  openedFrame_ = PressFrame();
  SetOpen(true);
}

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
