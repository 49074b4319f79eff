/*
 * Shows a popup for matching and decides what closing it means: a plain close, or a request to the
 * server to stop matching. Which one applies depends on the active state of ZoneSelect and
 * MatchingWaiting, and SetMatchingMessage is what turns the waiting panel on.
 */
#include "lobby/battle_zone_create_popup.h"

#include "app/assets/prefab_const_data.h"
#include "engine/core/log.h"
#include "lobby/lobby_ui_util.h"
#include "net/network_manager.h"
#include "ui/popup/popup_manager.h"

namespace tavoril {

using lobby_ui::SetShown;
using lobby_ui::SetText;

// Returns null when the template is not in the dictionary or ShowPopup yields nothing, so callers
// must check before setting a message.
BattleZoneCreatePopup* BattleZoneCreatePopup::ShowBattleZonePopup() {
  auto path = PrefabConstData::dic.find(kTemplate);
  if (path == PrefabConstData::dic.end()) {
    engine::log::Warn("{} is not a named template", kTemplate);
    return nullptr;
  }
  auto* popup = UIPopupBase::ShowPopup<BattleZoneCreatePopup>(path->second, POPUP_TYPE::Normal);
  if (popup) popup->SetPopup();
  return popup;
}

void BattleZoneCreatePopup::SetPopup() {
  // Far beyond any screen, so that it covers the whole of it.
  engine::ui::RectOf(GetObject()).sizeDelta = {100000, 100000};
  GetTransform().localRotation = engine::Quat::Identity();
  if (auto* field = inputField.get()) field->SetText("");
}

void BattleZoneCreatePopup::SetMatchingMessage(const std::string& title, const std::string& msg,
                                               const std::string& btnText1) {
  SetShown(MatchingWaiting, true);
  SetText(Title, title);
  SetText(Msg, msg);
  SetText(BtnText, btnText1);
}

void BattleZoneCreatePopup::OnClick_Close() {
  auto* zones = ZoneSelect.get();
  auto* waiting = MatchingWaiting.get();
  // The exit request goes out only when the waiting panel is active and ZoneSelect is not; a
  // missing waiting panel counts as not waiting.
  if ((zones && zones->ActiveSelf()) || !waiting || !waiting->ActiveSelf()) {
    UIPopupBase::OnClick_Close();
    return;
  }
  // While it waits the popup stays; the matching-exit reply ends the wait.
  NetworkManager::Instance()->SendBattleMatchingExit();
}

void BattleZoneCreatePopup::ActiveFalse() {
  if (RemoveAction && curve.Length() > 0) {
    if (!tw) return;
    engine::Handle<BattleZoneCreatePopup> self = GetHandle<BattleZoneCreatePopup>();
    // The callback is stored in the tween itself, so a shared_ptr captured there would keep the
    // tween alive through its own callback.
    std::weak_ptr<engine::anim::Tween> weak = tw;
    tw->OnPause([self, weak] {
      if (auto t = weak.lock()) t->OnPause(nullptr);
      if (auto* p = self.get()) {
        SetShown(p->MatchingWaiting, false);
        p->GetObject().SetActive(false);
      }
    });
    tw->PlayBackwards();
    return;
  }
  GetObject().SetActive(false);
}

}  // namespace tavoril
