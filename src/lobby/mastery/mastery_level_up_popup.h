#pragma once
// The popup of one mastery: its next level (or its last one, at the top) with the bonus and its
// increase, and the button that learns the mastery or raises its level.
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class MasteryIcon;

class MasteryLevelUpPopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplateName = "MasteryLevelUpPopup";

  engine::Handle<MasteryIcon> curIcon;
  engine::Handle<engine::ui::Text> Name;
  engine::Handle<engine::ui::Text> Level;
  engine::Handle<engine::ui::Text> Dec;
  engine::Handle<engine::ui::Image> IconImage;
  engine::Handle<engine::ui::Button> useBtn;

  static MasteryLevelUpPopup* ShowMasteryLevelUpPopup(MasteryIcon* icon);
  // The open popup, or null.
  static MasteryLevelUpPopup* GetPopup();

  void SetPopup(MasteryIcon* icon);
  void OnClickLevelUP();
  void OnClickClose() { UIPopupBase::OnClick_Close(); }
};

}  // namespace tavoril
