#pragma once
// One item card: a box's revealed item in the opening screen's summary row, or the single reward.
// Gold and cash pick their picture by amount, other goods show their item picture, cards their
// grade's background and picture.
#include <cstdint>
#include <memory>
#include <string>

#include "data/tbl.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "ui/popup/reward_ui.h"

namespace tavoril {

class DisplayCarPackCard final : public RewardDisplayCard {
 public:
  static constexpr int32_t kCardItemType = 101;

  bool isGoods = false;
  std::shared_ptr<const TBL::ITEMDATA> itemData;
  int64_t cardCount = 0;
  // Kept for the opening screen's reveal panel.
  std::string CardName;
  std::string CardGradeImagePath;
  std::string GoodsIconPath;

  engine::Handle<engine::ui::Image> CardImage;
  engine::Handle<engine::ui::Image> CardBG;
  engine::Handle<engine::Object> Grade;
  engine::Handle<engine::ui::Image> GradeEffect_1;
  engine::Handle<engine::ui::Image> GradeEffect_2;
  engine::Handle<engine::ui::Text> CardCount;
  engine::Handle<engine::Object> newCardObj;
  engine::Color C{0.8f, 0.8f, 0.8f, 1};
  engine::Color R{0.3f, 0.6f, 1, 1};
  engine::Color SR{0.7f, 0.3f, 1, 1};
  engine::Color SSR{1, 0.8f, 0.2f, 1};

  void Clear();
  void SetGrade(int32_t grade);
  void SetCard(int32_t ItemID, int64_t itemCount) override;
  void OnClick() {}

  // The picture of a card: the deck image of its grade row (support or character table).
  static std::string CardImagePath(int32_t cardId);
  // The grade background of a card rating.
  static std::string CardBGPath(int32_t rating);
};

}  // namespace tavoril
