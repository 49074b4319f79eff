#pragma once
// An opened mail: title, body, attachments, the countdown to its expiry, and the button that
// takes the attachments (one request at a time, its guard held until shortly after the reply).
#include <cstdint>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class ItemIcon;

class MailPopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplateName = "MailBoxPopup";

  std::vector<engine::Handle<ItemIcon>> itemList;
  engine::Handle<engine::ui::Text> Title;
  engine::Handle<engine::ui::Text> MSG;
  engine::Handle<engine::ui::Text> Time;
  int64_t ExpiredTime = 0;  // Unix seconds
  int32_t mailIndex = 0;    // the mail's position in the player's mail list

  static MailPopup* ShowMailPopup(int32_t MailIndex);
  void SetPopup(int32_t MailIndex);
  void OnClickGetMailItem();
  void OnClickClose();

 private:
  engine::Routine CountDown();

  engine::RoutineHandle countdown_;
};

}  // namespace tavoril
