#pragma once
// The generic message popup "UI/CommonPopup": a title, a message and one or two buttons. There is
// one object of it: a second common popup re-fills the one that is open.
#include <functional>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class CommonPopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplate = "UI/CommonPopup";

  engine::Handle<engine::ui::Text> Title;
  engine::Handle<engine::ui::Text> Msg;
  engine::Handle<engine::ui::Button> btn_1_ok;
  engine::Handle<engine::ui::Button> btn_2_ok;
  engine::Handle<engine::ui::Button> btn_2_cancel;
  engine::Handle<engine::ui::Button> CloseBtn;
  std::function<void()> Ok;
  std::function<void()> Cancel;

  // Two buttons: label1 runs ok, label2 runs cancel.
  static CommonPopup* ShowCommonPopup(const std::string& title, const std::string& message,
                                      const std::string& label1, const std::string& label2,
                                      std::function<void()> ok, std::function<void()> cancel);
  // One button: label1 runs ok.
  static CommonPopup* ShowCommonPopup(const std::string& title, const std::string& message,
                                      const std::string& label1, std::function<void()> ok, POPUP_TYPE type);
  // Texts only, no buttons.
  static CommonPopup* ShowCommonPopup(const std::string& title, const std::string& message);

  void OnClick_OK() override;
  void OnClick_Cancel() override;
  // The close button and the back key: cancel when there is one, else OK when there is one.
  void OnClick_Close() override;

 protected:
  void OnDisable() override;

 private:
  void Fill(const std::string& title, const std::string& message);
  void ShowButtons(bool one, bool two);
};

}  // namespace tavoril
