#pragma once
// A card face: picture, rating frame and background, class icon, grade stars and the buff icons
// of the support cards stacked on its slot. Hand faces and board faces draw from different images.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "user/card_info.h"

namespace tavoril {

class Slot;

class Card : public engine::Component {
 public:
  static constexpr int kStarCount = 5;

  engine::Handle<engine::ui::Image> image;         // the card picture
  engine::Handle<engine::ui::Image> CardType;      // the class icon
  engine::Handle<engine::ui::Image> CardRatingBG;  // rating background
  engine::Handle<engine::ui::Image> CardRating;    // rating frame
  std::vector<engine::Handle<engine::ui::Image>> Starts;
  engine::Handle<engine::ui::Image> AllStar;  // instead of the stars from grade 5 on
  engine::Handle<engine::ui::RectTransform> rectTransform;
  std::vector<engine::Handle<engine::ui::Image>> BuffIconList;
  engine::Handle<engine::Object> RatingShine;  // the frame's shine, when the face has one

  // A board face (isBattleSlot) or a deck face; shown or hidden after. No card, or an empty one,
  // changes nothing.
  void SetCard(const CardInfo* info, bool isBattleSlot, bool isActive);
  // The slot's support cards as buff icons, in the map's order.
  void RefreshBuff(const Slot& slot);
  // The tint and shine of a card that the dragged one can combine with.
  void SetEnableCombineEffect(bool enable);

 protected:
  void Awake() override;

 private:
  void SetRating(const CardInfo& info, const TBL::CARDDATA& row, bool isBattleSlot);
  void SetPicture(const CardInfo& info, bool isBattleSlot);
  void SetClassIcon(const CardInfo& info, const TBL::CARDDATA& row);
  void SetGrade(int32_t grade);
};

// "Card": the face as the slots and the drag manager find it, with the child paths it binds.
engine::Object* BuildCardFace(engine::Object* parent, std::string_view name = "Card");

}  // namespace tavoril
