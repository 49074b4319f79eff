#pragma once
// The system message popup "UI/SystemPopup", drawn above everything (connection and server
// errors). Each message gets a new object, destroyed when it closes.
#include <functional>
#include <string>

#include "engine/ui/graphic.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class SystemPopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplate = "UI/SystemPopup";

  engine::Handle<engine::ui::Text> SystemText;

  // `callback` runs whichever button closes the popup.
  static SystemPopup* ShowPopup(const std::string& text, std::function<void()> callback = {});
  void InitPopup(const std::string& text);
  void OnClick_Close() override;
  std::string DumpTag() const override { return "system-popup"; }
};

}  // namespace tavoril
