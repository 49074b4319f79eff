#pragma once
// The popup that resets every mastery for a fixed cost; it sends the reset only when the player
// holds the cost.
#include <cstdint>
#include <memory>

#include "data/tbl.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class MasteryResetPopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplateName = "MasteryResetPopup";

  std::shared_ptr<const TBL::ITEMDATA> data;  // the cost item
  int32_t cost = 0;
  engine::Handle<engine::ui::Image> GoodsImage;
  engine::Handle<engine::ui::Text> GoodsBtnText;

  static MasteryResetPopup* ShowMasteryResetPopup(int32_t ItemId, int32_t Cost);

  void SetPopup(int32_t ItemId, int32_t Cost);
  void OnClickReset();
  void OnClickClose() { UIPopupBase::OnClick_Close(); }
};

}  // namespace tavoril
