#pragma once
// The base of every popup and of the ticker: opening animation, hiding (played back when the
// popup has a curve), and closing through its buttons. The statics that open popups are defined
// in popup_manager.h; include that to call them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_dump.h"
#include "ui/popup/popup_types.h"

namespace tavoril {

class UIPopupBase : public engine::Component, public engine::ui::DumpTagged {
 public:
  using DelegateClosePopup = std::function<void()>;
  using Action = std::function<void()>;

  // The buttons a template wires to the popup's own close, OK and cancel handlers.
  struct UIPopupBase_Buttons {
    engine::Handle<engine::ui::Button> CloseButton;
    engine::Handle<engine::ui::Button> OkButton;
    engine::Handle<engine::ui::Button> CancelButton;
    engine::Handle<UIPopupBase> ParentPopup;

    void SetEvent(UIPopupBase* popup, Action close, Action ok, Action cancel);
  };

  // Easing of the opening animation; no keys means none.
  engine::anim::AnimationCurve curve;
  POPUP_TYPE PopupType = POPUP_TYPE::Normal;
  // Run after the popup closes through a button; set anew at each show.
  PopupButtonClick OnCallback_Click;
  // Run once when the popup has finished closing, then cleared.
  DelegateClosePopup OnDelegate_ClosePopup;
  std::shared_ptr<engine::anim::Tween> tw;
  // With a curve, closing plays the opening animation back.
  bool RemoveAction = true;
  bool activeSelf_ButtonClick = true;
  std::optional<UIPopupBase_Buttons> CallbackButtons;

  virtual void ActiveFalse();
  virtual void OnClick_Button(POPUP_BUTTON_CLICK_TYPE type);
  virtual void OnClick_Close() { OnClick_Button(POPUP_BUTTON_CLICK_TYPE::Close); }
  virtual void OnClick_OK() { OnClick_Button(POPUP_BUTTON_CLICK_TYPE::Ok); }
  virtual void OnClick_Cancel() { OnClick_Button(POPUP_BUTTON_CLICK_TYPE::Cancel); }

  std::string DumpTag() const override { return "popup"; }

  // Opening (defined in popup_manager.h).
  template <typename T>
  static T* ShowPopup(const std::string& path, POPUP_TYPE type, PopupButtonClick callback = {},
                      bool isShow = true);
  template <typename T>
  static T* ShowPopup(engine::Object* popup, POPUP_TYPE type, PopupButtonClick callback, bool isShow);
  template <typename T>
  static T* GetPopup(const std::string& path);
  bool PushPopup();
  void RemoveSelf();

  void SetCanvas(engine::ui::Canvas* canvas);
  // Wires one button: its listeners replaced by `action` and its click sound, its label set.
  static engine::ui::Button* SetBtnEvent(engine::ui::Button* button, Action action,
                                         const std::optional<std::string>& label);
  static engine::ui::Text* SetUILabelText(engine::ui::Text* text, const std::optional<std::string>& label);
  void RuntimeAdd_OnClickDefaultButton(engine::ui::Button* button, POPUP_BUTTON_CLICK_TYPE type);

 protected:
  void Awake() override;
  // The opening animation.
  void OnEnable() override;
  void OnDestroy() override;
  // Runs the close delegate and hides the object.
  void FinishClose();

 private:
  // While the closing animation plays, the popup's controls take no press; those switched off
  // for it come back when the popup is shown again.
  void BlockPresses();
  void RestorePresses();
  std::vector<engine::Handle<engine::ui::Selectable>> pressBlocked_;
};

}  // namespace tavoril
