#pragma once
// The box opening screen on its own canvas: the box model under its anchor, the reveal
// controller, the summary row of display cards (eight, or one per item for a bigger box) and the
// close button, which adds the revealed gold and cash and returns to the screen shown before.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/selectable.h"
#include "ui/screen/ui_manager.h"
#include "user/user_records.h"

namespace tavoril {

class CardPack;
class DisplayCarPackCard;

class CardPackOpenPopup final : public CardPackOpenScreen {
 public:
  static constexpr size_t kDisplayCardCount = 8;
  static constexpr int32_t kDisplaySound = 100034;
  static constexpr float kDisplayInterval = 0.3f;
  static constexpr float kBoxMoveSeconds = 0.5f;

  engine::Handle<CardPack> cardPack;
  std::vector<engine::Handle<DisplayCarPackCard>> cardDisplayList;
  engine::Handle<engine::Object> DisplayObj;
  engine::Handle<engine::Object> BoxAnchor;
  engine::Handle<engine::Object> cardPackEndPos;
  engine::Handle<engine::ui::Button> CloseBtn;
  int32_t count = 0;

  void SetPopup(int32_t CardPackID, const std::vector<UserItemInfo>& list) override;
  void BoxOpenEnd();
  void OnClickClose();

  engine::Object* BoxModel() const { return boxModel_.get(); }

 private:
  engine::Routine ShowSummary();
  void MakeDisplayCards(size_t needed);

  engine::Handle<engine::Object> boxModel_;
};

}  // namespace tavoril
