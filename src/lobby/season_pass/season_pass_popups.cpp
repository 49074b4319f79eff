/*
 * Opens the season pass popups from their templates and sizes them to the screen. Buying sends the
 * unlock request and closes its popup; the complete, fail and newly opened popups are raised later
 * by the handler of the reply.
 */
#include "lobby/season_pass/season_pass_popups.h"

#include "app/assets/prefab_const_data.h"
#include "data/string_util.h"
#include "engine/ui/screen.h"
#include "lobby/lobby_ui_util.h"
#include "net/network_manager.h"
#include "ui/popup/popup_manager.h"

namespace tavoril {

namespace {

void FitToScreen(UIPopupBase& popup) {
  auto& rect = engine::ui::RectOf(popup.GetObject());
  rect.sizeDelta = {static_cast<float>(engine::ui::Screen::Width()), static_cast<float>(engine::ui::Screen::Height())};
  popup.GetObject().GetTransform().localRotation = engine::Quat::Identity();
}

template <typename T>
T* ShowFitted() {
  // ShowPopup may give null, which is passed on to the caller without fitting.
  T* popup = UIPopupBase::ShowPopup<T>(SeasonPassTemplatePath(T::kTemplate), POPUP_TYPE::Normal);
  if (popup) FitToScreen(*popup);
  return popup;
}

}  // namespace

// A name missing from the table falls back to its registered form: "SeasonPassLockedOpen" gives
// "UI/SeasonPassLockedOpen".
std::string SeasonPassTemplatePath(const char* name) {
  auto it = PrefabConstData::dic.find(name);
  return it != PrefabConstData::dic.end() ? it->second : std::string("UI/") + name;
}

SeasonPassUnLockPopup* SeasonPassUnLockPopup::ShowSeasonPassUnLockPopup(int32_t needCost) {
  auto* popup = UIPopupBase::ShowPopup<SeasonPassUnLockPopup>(SeasonPassTemplatePath(kTemplate), POPUP_TYPE::Normal);
  if (popup) popup->SetPopup(needCost);
  return popup;
}

void SeasonPassUnLockPopup::SetPopup(int32_t needCost) {
  // Fitted here and not through ShowFitted, so that a direct call of SetPopup sizes the popup as
  // well.
  FitToScreen(*this);
  lobby_ui::SetText(NeedCost, StringUtil::Goods(needCost));
}

void SeasonPassUnLockPopup::OnClickBuy() {
  // The popup does not wait for the answer; success or failure is shown by OnRecvSeasonPassUnlock.
  NetworkManager::Instance()->SendSeasonPassUnlock();
  OnClick_Close();
}

void SeasonPassUnLockPopup::OnClickClose() { OnClick_Close(); }

SeasonPassUnLockCompletePopup* SeasonPassUnLockCompletePopup::ShowSeasonPassUnLockCompletePopup() {
  return ShowFitted<SeasonPassUnLockCompletePopup>();
}

SeasonPassUnLockFailPopup* SeasonPassUnLockFailPopup::ShowSeasonPassUnLockFailPopup() {
  return ShowFitted<SeasonPassUnLockFailPopup>();
}

SeasonPassLockedOpen* SeasonPassLockedOpen::SeasonPassLockedOpenPopup() { return ShowFitted<SeasonPassLockedOpen>(); }

}  // namespace tavoril
