#pragma once
// The reveal controller of the box opening screen: reveals a box's items one at a time as the
// states of the box and card animators are entered and tapped, fills the reveal panel, and counts
// card progress and goods up. Card counts are added to the player's records here, during the
// reveal; gold and cash are added when the screen closes.
#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "user/user_records.h"

namespace tavoril {

class CardPackOpenPopup;
class DisplayCarPackCard;

class CardPack final : public engine::Component {
 public:
  static constexpr int32_t kNewCardSound = 100033;

  std::vector<UserItemInfo> itemList;
  int32_t Index = -1;
  bool IsFirstOpen = false;
  std::vector<engine::Handle<DisplayCarPackCard>> cardDisplayList;
  engine::Handle<CardPackOpenPopup> cardPackUI;
  engine::Handle<engine::anim::Animator> BoxAnimator;
  engine::Handle<engine::anim::Animator> CardAnimator;

  engine::Handle<engine::Object> card;
  engine::Handle<engine::ui::Image> CharacterImage;
  engine::Handle<engine::ui::Image> CardImage;
  engine::Handle<engine::Object> CardUI;
  engine::Handle<engine::ui::Text> CardName;
  engine::Handle<engine::ui::Text> CardLevel;
  engine::Handle<engine::ui::Image> Grade;
  engine::Handle<engine::ui::Image> Gauge;
  engine::Handle<engine::Object> GaugeComplete;
  engine::Handle<engine::Object> Upgrade;
  engine::Handle<engine::ui::Text> CardCount;
  engine::Handle<engine::Object> GoodsUI;
  engine::Handle<engine::ui::Text> GoodsName;
  engine::Handle<engine::ui::Image> GoodsIcon;
  engine::Handle<engine::ui::Text> GoodsCount;
  engine::Handle<engine::ui::Text> ItemCount;
  engine::Handle<engine::Object> newCardObj;
  engine::Handle<engine::Object> CountObj;
  engine::Handle<engine::ui::Text> CountText;

  void SetCardPack(const std::vector<UserItemInfo>& list);
  void FirstOpen();
  void Open();
  void SetCardData(bool first);
  void SetCardDisplay();
  void FirstCard();
  void CountingUI();
  void StartCardCountAction();
  engine::Routine UpdateCountGoodsAction(float duration, int64_t startCount, int64_t addCount);
  engine::Routine UpdateCountEXPAction(float duration, int64_t startCount, int64_t addCount, int64_t levelUpCount);

 protected:
  void Awake() override;

 private:
  DisplayCarPackCard* Current() const;
  void ShowCardAnimator(bool shown);
  void WriteRemaining();

  engine::RoutineHandle counter_;
};

}  // namespace tavoril
