/*
 * Fills an item card from an item id and an amount, and registers one template for the card alone
 * and one for a reward canvas holding such a card. SetCard branches on the item's type: the two
 * currencies choose a picture by amount, picture goods take theirs from the image table, and cards
 * combine a rating background, a grade picture and the player's own record. Missing picture or
 * background rows give empty paths. The builders fill the handles that the card's methods later
 * use, and those methods skip an empty handle.
 */
#include "lobby/display_car_pack_card.h"

#include "data/string_util.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/selectable.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {
void Shown(const engine::Handle<engine::Object>& o, bool shown) {
  if (auto* object = o.get()) object->SetActive(shown);
}

void ShowBG(DisplayCarPackCard& card, bool shown) {
  if (auto* bg = card.CardBG.get()) bg->GetObject().SetActive(shown);
}

void SetImage(const engine::Handle<engine::ui::Image>& image, std::string sprite) {
  if (auto* i = image.get()) i->SetSprite(std::move(sprite));
}

// Each limit belongs to the next picture: 999 is a handful, 1000 already a box and 3000 a pocket.
const char* GoldImage(int64_t count) {
  if (count < 1000) return "ImageResource/Item/card_coin_handful";
  if (count < 3000) return "ImageResource/Item/card_coin_Box";
  return "ImageResource/Item/card_coin_pocket";
}

// The pocket is the middle step here and the box the largest: 399 is a handful, 400 a pocket, 1000
// a box.
const char* CashImage(int64_t count) {
  if (count < 400) return "ImageResource/Item/card_crystal_handful";
  if (count < 1000) return "ImageResource/Item/card_crystal_pocket";
  return "ImageResource/Item/card_crystal_Box";
}

bool IsPictureGoods(int32_t type) {
  return (type >= 11 && type <= 15) || type == 21 || type == 22 || type == 102 || (type >= 201 && type <= 207);
}
}  // namespace

std::string DisplayCarPackCard::CardImagePath(int32_t cardId) {
  auto card = TBL::CARDDATA_TABLE::FindById(cardId);
  if (!card) return {};
  if (card->CardType != TBL::E_CARDTYPE::Character) {
    // Grade rows are found at the card id plus one, so card 5000 reads row 5001. The other table
    // below follows the same rule.
    auto row = TBL::SUPPORTGRADEDATA_TABLE::FindById(cardId + 1);
    return row ? std::string(row->ImagePathDeck) : std::string();
  }
  auto row = TBL::CHARACTERGRADEDATA_TABLE::FindById(cardId + 1);
  return row ? std::string(row->ImagePathDeck) : std::string();
}

std::string DisplayCarPackCard::CardBGPath(int32_t rating) {
  auto row = TBL::CARDRATINGFRAMEDATA_TABLE::FindById(rating);
  return row ? std::string(row->CardRatingBG) : std::string();
}

// SetCard leaves the new mark alone for goods, so a card used again needs this first to lose what
// the previous item left on it.
void DisplayCarPackCard::Clear() {
  isGoods = false;
  itemData = nullptr;
  SetImage(CardImage, {});
  SetImage(CardBG, {});
  if (auto* count = CardCount.get()) count->SetText({});
  CardName.clear();
  CardGradeImagePath.clear();
  GoodsIconPath.clear();
  cardCount = 0;
  Shown(Grade, false);
  Shown(newCardObj, false);
}

// A grade outside 1 to 4 returns before anything is touched, so the glow keeps its earlier state.
// Rating 0, used for a card without a row, ends here.
void DisplayCarPackCard::SetGrade(int32_t grade) {
  const engine::Color* colour = nullptr;
  switch (grade) {
    case 1: colour = &C; break;
    case 2: colour = &R; break;
    case 3: colour = &SR; break;
    case 4: colour = &SSR; break;
    default: return;
  }
  Shown(Grade, true);
  for (const auto* effect : {&GradeEffect_1, &GradeEffect_2})
    if (auto* image = effect->get()) image->color = *colour;
}

// An unknown item id leaves the whole card as it was, count included. A type that no branch takes
// changes the count alone.
void DisplayCarPackCard::SetCard(int32_t ItemID, int64_t itemCount) {
  auto item = TBL::ITEMDATA_TABLE::FindById(ItemID);
  if (!item) return;
  const int32_t type = item->ItemType;
  if (type == 1 || type == 2) {
    ShowBG(*this, false);
    SetImage(CardImage, type == 1 ? GoldImage(itemCount) : CashImage(itemCount));
    SetGrade(1);
  } else if (IsPictureGoods(type)) {
    ShowBG(*this, false);
    auto image = TBL::ITEMIMAGEDATA_TABLE::FindById(ItemID);
    SetImage(CardImage, image ? std::string(image->ImagePath) : std::string());
    SetGrade(1);
  } else if (type == kCardItemType) {
    auto card = TBL::CARDDATA_TABLE::FindById(ItemID);
    const int32_t rating = card ? card->CardRating : 0;
    // The goods branches switch the background's object off, so a card has to switch it on again.
    ShowBG(*this, true);
    SetImage(CardBG, CardBGPath(rating));
    SetImage(CardImage, CardImagePath(ItemID));
    SetGrade(rating);
    auto& cards = UserInfoManager::Instance()->CardDataDic;
    // The grade icon and the new mark come from the player's record of the card; without a record
    // both stay unchanged. A record whose count is 0 shows the mark.
    if (auto it = cards.find(ItemID); it != cards.end() && it->second) {
      CardGradeImagePath = it->second->RatingIcon_Path();
      Shown(newCardObj, it->second->CardCount == 0);
    }
  }
  if (auto* count = CardCount.get()) count->SetText(StringUtil::Format("X{0}", itemCount));
}

namespace {
// "DisplayCard": one item card with its background, picture, grade glow, count and new mark.
engine::Object* BuildDisplayCard(engine::Object* parent) {
  namespace ui = engine::ui;
  engine::Object* root = ui::MakePanel(parent, "DisplayCard");
  ui::RectOf(*root).sizeDelta = {120, 160};
  auto* card = root->AddComponent<DisplayCarPackCard>();
  card->CardBG = ui::MakeImage(root, "CardBG").GetHandle<ui::Image>();
  card->CardImage = ui::MakeImage(root, "CardImage").GetHandle<ui::Image>();
  engine::Object* grade = ui::MakePanel(root, "Grade");
  card->Grade = grade->GetHandle();
  card->GradeEffect_1 = ui::MakeImage(grade, "GradeEffect_1").GetHandle<ui::Image>();
  card->GradeEffect_2 = ui::MakeImage(grade, "GradeEffect_2").GetHandle<ui::Image>();
  card->CardCount = ui::MakeText(root, "CardCount").GetHandle<ui::Text>();
  card->newCardObj = ui::MakePanel(root, "newCardObj")->GetHandle();
  // The pictures take no raycasts, so they do not catch presses meant for something else.
  for (auto* image : {card->CardBG.get(), card->CardImage.get(), card->GradeEffect_1.get(), card->GradeEffect_2.get()})
    image->raycastTarget = false;
  card->Grade->SetActive(false);
  card->newCardObj->SetActive(false);
  return root;
}
REGISTER_TEMPLATE("UI/DisplayCard", BuildDisplayCard);

// "RewardUI": a canvas of its own with the display card and a close button.
engine::Object* BuildRewardUI(engine::Object* parent) {
  auto& canvas = engine::ui::MakeCanvas(parent, "RewardUI", 10);
  engine::Object* root = &canvas.GetObject();
  auto* reward = root->AddComponent<RewardUI>();
  engine::Object* cardNode = BuildDisplayCard(root);
  // The reward keeps the card as its base type, whose SetCard is overridden above.
  reward->DisplayCard = engine::HandleOf<RewardDisplayCard>(cardNode->GetComponent<DisplayCarPackCard>());
  auto& close = engine::ui::MakeButton(root, "CloseButton", "Button_Close");
  // The listener holds a handle and checks it, so a click does nothing once the reward is gone.
  close.onClick.AddListener([h = engine::HandleOf(reward)] {
    if (auto* r = h.get()) r->OnClickClose();
  });
  return root;
}
REGISTER_TEMPLATE("RewardUI", BuildRewardUI);
}  // namespace

}  // namespace tavoril
