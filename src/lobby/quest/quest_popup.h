#pragma once
// The confirmation of adding or changing a quest: its cost on the OK button (or a plain OK when
// it is free) and the action OK runs before closing.
#include <cstdint>
#include <functional>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class QuestPopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplateName = "QuestPopup";

  engine::Handle<engine::ui::Button> OkBtn;
  engine::Handle<engine::ui::Button> OKBtnGoods;
  engine::Handle<engine::ui::Button> CancelBtn;
  engine::Handle<engine::ui::Image> GoodsImage;
  engine::Handle<engine::ui::Text> GoodsBtnText;
  engine::Handle<engine::ui::Text> Title;
  engine::Handle<engine::ui::Text> Dec;
  engine::Handle<engine::ui::Text> Notice;
  int32_t NeedGoodsCount = 0;
  std::function<void()> clickAction;

  // `addQuest` picks the add texts, else the change texts.
  static QuestPopup* ShowQuestPopup(int32_t goodsItemId, int32_t count, std::function<void()> okAction,
                                    bool addQuest);
  void SetPopup(int32_t goodsItemId, int32_t count, std::function<void()> okAction, bool addQuest);
  void OnClick_Close() override;
  void OnClick_OK() override;
};

}  // namespace tavoril
