/*
 * Carries a popup from opening to closing: Awake wires the buttons, OnEnable plays the opening,
 * and a press reaches OnClick_Button, which has the manager remove the popup. The manager calls
 * ActiveFalse, which either plays the opening tween backwards or closes at once; both ways end in
 * FinishClose. The tween in tw is shared by opening and closing, so it must outlive the opening.
 */
#include "ui/popup/ui_popup_base.h"

#include "app/sound/ui_button_sound.h"
#include "ui/popup/button_label.h"
#include "ui/popup/popup_manager.h"

namespace tavoril {

void UIPopupBase::UIPopupBase_Buttons::SetEvent(UIPopupBase* popup, Action close, Action ok, Action cancel) {
  ParentPopup = popup ? popup->GetHandle<UIPopupBase>() : nullptr;
  struct Wire {
    engine::ui::Button* button;
    Action action;
    const char* key;
  };
  for (auto& w : {Wire{CloseButton.get(), std::move(close), "Button_Close"},
                  Wire{OkButton.get(), std::move(ok), "Button_Ok"},
                  Wire{CancelButton.get(), std::move(cancel), "Button_Back"}}) {
    // Stays unset when the button has no text or an empty one, and SetBtnEvent then leaves the
    // label alone.
    std::optional<std::string> label;
    if (w.button)
      if (auto* text = w.button->GetObject().GetComponentInChildren<engine::ui::Text>(true);
          text && !text->GetText().empty())
        label = ButtonLabel(w.key, text->GetText());
    SetBtnEvent(w.button, w.action, label);
  }
}

void UIPopupBase::Awake() {
  if (!CallbackButtons) return;
  engine::Handle<UIPopupBase> self = GetHandle<UIPopupBase>();
  // The handlers are virtual, so a press runs the derived popup's override. The handle makes a
  // press after the popup is gone do nothing.
  auto call = [self](void (UIPopupBase::*handler)()) {
    return [self, handler] {
      if (auto* p = self.get()) (p->*handler)();
    };
  };
  CallbackButtons->SetEvent(this, call(&UIPopupBase::OnClick_Close), call(&UIPopupBase::OnClick_OK),
                            call(&UIPopupBase::OnClick_Cancel));
}

void UIPopupBase::OnEnable() {
  // Comes before the curve check, so that controls switched off by an earlier close always come
  // back.
  RestorePresses();
  if (curve.Empty()) return;
  // The tween of the last show is kept alive after it ends, so it has to be stopped here before a
  // new one takes its place.
  if (tw) tw->Kill();
  GetObject().GetTransform().localScale = {0.8f, 0.8f, 1};
  tw = engine::anim::DoScale(&GetObject(), engine::Vec3::One(), 0.3f);
  // Without auto-kill the finished tween stays active, which ActiveFalse needs to play it
  // backwards.
  tw->SetEase(curve).SetAutoKill(false).SetIgnoreTimeScale(true);  // battle speed never hurries it
}

void UIPopupBase::OnDestroy() {
  if (tw) tw->Kill();
}

void UIPopupBase::FinishClose() {
  if (OnDelegate_ClosePopup) {
    // Moved out and cleared before the call, so it runs once and a delegate set during the call is
    // kept.
    auto closed = std::move(OnDelegate_ClosePopup);
    OnDelegate_ClosePopup = nullptr;
    closed();
  }
  GetObject().SetActive(false);
}

void UIPopupBase::ActiveFalse() {
  // Elapsed must be above 0, as a tween that has not begun has nothing to play back.
  if (RemoveAction && !curve.Empty() && tw && tw->IsActive() && tw->Elapsed() > 0) {
    engine::Handle<UIPopupBase> self = GetHandle<UIPopupBase>();
    // A weak pointer, because a tween whose own callback held it by shared pointer would keep
    // itself alive.
    std::weak_ptr<engine::anim::Tween> weak = tw;
    // The pause that ends the backward run is what finishes the close.
    tw->OnPause([self, weak] {
      if (auto t = weak.lock()) t->OnPause(nullptr);
      if (auto* p = self.get()) p->FinishClose();
    });
    BlockPresses();
    tw->PlayBackwards();
    return;
  }
  // No animation to play back (none, spent or not begun): close at once.
  FinishClose();
}

void UIPopupBase::BlockPresses() {
  // Records just the controls that were on. With three buttons, one of them already off, two are
  // recorded and the third stays off after RestorePresses.
  for (auto* control : GetObject().GetComponentsInChildren<engine::ui::Selectable>(true))
    if (control->interactable) {
      control->interactable = false;
      pressBlocked_.push_back(control->GetHandle<engine::ui::Selectable>());
    }
}

void UIPopupBase::RestorePresses() {
  for (auto& h : pressBlocked_)
    if (auto* control = h.get()) control->interactable = true;
  pressBlocked_.clear();
}

void UIPopupBase::OnClick_Button(POPUP_BUTTON_CLICK_TYPE type) {
  // Copied first, since closing may run a delegate that shows the popup again and replaces the
  // member.
  auto callback = OnCallback_Click;
  activeSelf_ButtonClick = false;
  PopupManager::Instance().RemovePopup(this);
  // Runs after the removal, so a popup opened by the callback, even this same one, is not removed
  // by this press. The closing animation may still be playing then.
  if (callback) callback(type);
}

bool UIPopupBase::PushPopup() { return PopupManager::Instance().PushPopup(this); }
void UIPopupBase::RemoveSelf() { PopupManager::Instance().RemovePopup(this); }

void UIPopupBase::SetCanvas(engine::ui::Canvas* canvas) {
  // Without a canvas the popup keeps its parent and place.
  if (!canvas) return;
  GetObject().SetParent(&canvas->GetObject());
  // Already there when shown again: it still goes in front of what opened since.
  GetObject().SetAsLastSibling();
  GetObject().GetTransform().localPosition = engine::Vec3::Zero();
  GetObject().GetTransform().localScale = engine::Vec3::One();
}

engine::ui::Button* UIPopupBase::SetBtnEvent(engine::ui::Button* button, Action action,
                                             const std::optional<std::string>& label) {
  if (!button) return nullptr;
  // Wiring again does not double the action, but it also drops listeners added by
  // RuntimeAdd_OnClickDefaultButton.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([action] {
    if (action) action();
  });
  // The sound listener is added second and so plays after the action.
  engine::Handle<engine::ui::Button> b = button->GetHandle<engine::ui::Button>();
  button->onClick.AddListener([b] {
    // The first listener may have destroyed the popup (at once, outside a frame).
    if (auto* btn = b.get(); btn && !btn->IsDestroying())
      if (auto* sound = btn->GetObject().GetComponent<UIButtonSound>()) sound->PlaySound();
  });
  SetUILabelText(button->GetObject().GetComponentInChildren<engine::ui::Text>(true), label);
  return button;
}

engine::ui::Text* UIPopupBase::SetUILabelText(engine::ui::Text* text,
                                              const std::optional<std::string>& label) {
  if (text && label) text->SetText(*label);
  return text;
}

// Adds to the button's listeners and replaces none, so two calls make one press run the handler
// twice. Invalid adds nothing.
void UIPopupBase::RuntimeAdd_OnClickDefaultButton(engine::ui::Button* button, POPUP_BUTTON_CLICK_TYPE type) {
  if (!button) return;
  void (UIPopupBase::*handler)() = nullptr;
  switch (type) {
    case POPUP_BUTTON_CLICK_TYPE::Ok:
      handler = &UIPopupBase::OnClick_OK;
      break;
    case POPUP_BUTTON_CLICK_TYPE::Cancel:
      handler = &UIPopupBase::OnClick_Cancel;
      break;
    case POPUP_BUTTON_CLICK_TYPE::Close:
      handler = &UIPopupBase::OnClick_Close;
      break;
    default:
      return;
  }
  engine::Handle<UIPopupBase> self = GetHandle<UIPopupBase>();
  button->onClick.AddListener([self, handler] {
    if (auto* p = self.get()) (p->*handler)();
  });
}

}  // namespace tavoril
