#pragma once
// The mailbox, a popup over the lobby listing the player's mails, one slot each; slots are made
// as the list needs them and reused.
#include <cstdint>
#include <vector>

#include "engine/ui/graphic.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class MailSlot;

class MailUI final : public UIPopupBase {
 public:
  static constexpr const char* kTemplateName = "MailBox";
  static constexpr const char* kSlotTemplateName = "MailSlot";

  std::vector<engine::Handle<MailSlot>> slotList;
  engine::Handle<engine::ui::Text> MailCount;
  engine::Handle<engine::Object> content;

  static MailUI* ShowMailUI();
  void SetPopup();
  void Refresh();
  // The slot at a position of the mail list, or null.
  MailSlot* SlotAt(int32_t index) const;
  // The slot showing the mail of that id, or null.
  MailSlot* SlotOf(int32_t postId) const;
};

}  // namespace tavoril
