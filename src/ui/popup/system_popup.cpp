/*
 * Shows a message in its own object on the system stack and destroys that object on closing.
 */
#include "ui/popup/system_popup.h"

#include "ui/popup/popup_manager.h"

namespace tavoril {

SystemPopup* SystemPopup::ShowPopup(const std::string& text, std::function<void()> callback) {
  auto* popup =
      UIPopupBase::ShowPopup<SystemPopup>(kTemplate, POPUP_TYPE::System, [callback](POPUP_BUTTON_CLICK_TYPE) {
        if (callback) callback();
      });
  if (popup) popup->InitPopup(text);
  return popup;
}

// PushPopup never calls SetCanvas for system popups, so position and scale are reset here.
void SystemPopup::InitPopup(const std::string& text) {
  auto& t = GetObject().GetTransform();
  t.localRotation = engine::Quat::Identity();
  if (auto* label = SystemText.get()) label->SetText(text);
  t.localPosition = engine::Vec3::Zero();
  t.localScale = engine::Vec3::One();
}

void SystemPopup::OnClick_Close() {
  UIPopupBase::OnClick_Close();
  // Comes last, since the base close still uses the object and runs the callback.
  engine::World::Current().Destroy(&GetObject());
}

}  // namespace tavoril
