/*
 * Shows one popup template with two buttons, one or none. Each `ShowCommonPopup` overload obtains
 * the popup, fills in the texts, picks the visible buttons, binds them and stores the callbacks
 * last. A tap runs the stored callback and then the base class's handler, and disabling the popup
 * drops both callbacks.
 */
#include "ui/popup/common_popup.h"

#include "ui/popup/popup_manager.h"

namespace tavoril {

namespace {
// The listener holds a handle, so a click that arrives after the popup is gone does nothing.
std::function<void()> Call(CommonPopup* popup, void (CommonPopup::*handler)()) {
  engine::Handle<CommonPopup> self = popup->GetHandle<CommonPopup>();
  return [self, handler] {
    if (auto* p = self.get()) (p->*handler)();
  };
}
void Show(const engine::Handle<engine::ui::Button>& button, bool on) {
  if (auto* b = button.get()) b->GetObject().SetActive(on);
}
}  // namespace

void CommonPopup::Fill(const std::string& title, const std::string& message) {
  GetObject().GetTransform().localRotation = engine::Quat::Identity();
  if (auto* t = Title.get()) t->SetText(title);
  if (auto* m = Msg.get()) m->SetText(message);
}

void CommonPopup::ShowButtons(bool one, bool two) {
  Show(btn_1_ok, one);
  Show(btn_2_ok, two);
  Show(btn_2_cancel, two);
}

CommonPopup* CommonPopup::ShowCommonPopup(const std::string& title, const std::string& message,
                                          const std::string& label1, const std::string& label2,
                                          std::function<void()> ok, std::function<void()> cancel) {
  auto* popup = UIPopupBase::ShowPopup<CommonPopup>(kTemplate, POPUP_TYPE::Common);
  if (!popup) return nullptr;
  popup->Fill(title, message);
  popup->ShowButtons(false, true);
  SetBtnEvent(popup->btn_2_ok.get(), Call(popup, &CommonPopup::OnClick_OK), label1);
  SetBtnEvent(popup->btn_2_cancel.get(), Call(popup, &CommonPopup::OnClick_Cancel), label2);
  popup->Ok = std::move(ok);
  popup->Cancel = std::move(cancel);
  return popup;
}

CommonPopup* CommonPopup::ShowCommonPopup(const std::string& title, const std::string& message,
                                          const std::string& label1, std::function<void()> ok,
                                          POPUP_TYPE type) {
  auto* popup = UIPopupBase::ShowPopup<CommonPopup>(kTemplate, type);
  if (!popup) return nullptr;
  popup->Fill(title, message);
  popup->ShowButtons(true, false);
  SetBtnEvent(popup->btn_1_ok.get(), Call(popup, &CommonPopup::OnClick_OK), label1);
  // `Cancel` stays empty here, so `OnClick_Close` treats closing this popup as OK.
  popup->Ok = std::move(ok);
  return popup;
}

CommonPopup* CommonPopup::ShowCommonPopup(const std::string& title, const std::string& message) {
  auto* popup = UIPopupBase::ShowPopup<CommonPopup>(kTemplate, POPUP_TYPE::Common);
  if (!popup) return nullptr;
  popup->Fill(title, message);
  popup->ShowButtons(false, false);
  return popup;
}

void CommonPopup::OnClick_OK() {
  if (Ok) {
    // The copy keeps the callable alive while it runs: if it disables this popup, `OnDisable`
    // empties `Ok` in mid-call.
    auto ok = Ok;
    ok();
  }
  UIPopupBase::OnClick_OK();
}

void CommonPopup::OnClick_Cancel() {
  if (Cancel) {
    auto cancel = Cancel;
    cancel();
  }
  UIPopupBase::OnClick_Cancel();
}

// Closing picks the mildest answer on offer: with both callbacks set it cancels, with only `Ok` it
// confirms, and without `Ok` it just closes, even if `Cancel` is set.
void CommonPopup::OnClick_Close() {
  if (!Ok)
    UIPopupBase::OnClick_Close();
  else if (Cancel)
    OnClick_Cancel();
  else
    OnClick_OK();
}

// The overloads with fewer buttons don't reset the callbacks they lack, so one left over from an
// earlier showing would change what `OnClick_Close` does. This also releases whatever the
// callbacks captured.
void CommonPopup::OnDisable() {
  Ok = nullptr;
  Cancel = nullptr;
}

}  // namespace tavoril
