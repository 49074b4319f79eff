#pragma once
// A short self-hiding message: shown by PopupManager::ShowTicker, hidden 2 s of game time later.
#include <string>

#include "engine/ui/graphic.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class Ticker final : public UIPopupBase {
 public:
  static constexpr float kShowSeconds = 2.0f;

  engine::Handle<engine::ui::Text> text;

  Ticker() { PopupType = POPUP_TYPE::Ticker; }

  void SetText(const std::string& message);
  void Disable() { GetObject().SetActive(false); }
  std::string DumpTag() const override { return "ticker"; }

 protected:
  // No opening animation: only the hiding later.
  void OnEnable() override;

 private:
  int shows_ = 0;  // a hiding scheduled for an earlier show leaves a later one alone
};

}  // namespace tavoril
