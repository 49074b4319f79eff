#pragma once
// The nickname change, opened from the profile: a new name for the goods the game constants name.
// The server judges the name; the popup only refuses an empty one, the current one and one the
// player cannot pay for.
#include <cstdint>
#include <string>

#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class NickNameChangePopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplateName = "NickNameChangePopup";
  static constexpr float kMessageSeconds = 2;

  engine::Handle<engine::Object> NickNameChangeObject;
  engine::Handle<engine::Object> ChangeCompleteObject;
  engine::Handle<engine::ui::Text> Title;
  engine::Handle<engine::ui::InputField> NewNickNameInputField;
  engine::Handle<engine::ui::Text> Desc;
  engine::Handle<engine::ui::Text> MessageText;
  engine::Handle<engine::ui::Image> CostItemIcon;
  engine::Handle<engine::ui::Text> CostItemCountText;
  int32_t CostItemID = 0;
  int32_t CostItemType = 0;
  int32_t CostItemCount = 0;

  static NickNameChangePopup* ShowNickNameChangePopup();

  void SetPopup();
  void OnClickNickNameChange();
  void RecvNickNameChangeResult(int32_t Result);
  // Shows a one-line message for 2 s; an earlier message's timer leaves a later one alone.
  void ShowMessage(const std::string& Message);
  void OnClick_Close() override;

 private:
  uint64_t messageSerial_ = 0;
};

}  // namespace tavoril
