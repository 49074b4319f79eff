#pragma once
// The avatar level-up popup: the new level and the mastery points it gave. Closing it from level 5
// on offers the questionnaire, once per player.
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class DozozLevelUpPopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplateName = "DozozLevelUpPopup";
  static constexpr int32_t kQuestionnaireLevel = 5;

  int32_t ShowLevel = 0;
  engine::Handle<engine::ui::Text> Level;
  engine::Handle<engine::ui::Text> MasteryPointText;

  static DozozLevelUpPopup* ShowDozozLevelUpPopup(int32_t level, int32_t addMasteryPoint);
  // The open popup, or null.
  static DozozLevelUpPopup* GetPopup();

  void SetPopup(int32_t level, int32_t addMasteryPoint);
  void OnClick_Close() override;
  void Close() { OnClick_Close(); }
};

}  // namespace tavoril
