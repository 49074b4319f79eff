/*
 * Draws one card face from the data tables. SetCard looks the card up, sets the rating frame,
 * picture, class icon and grade stars from it, and last shows or hides the whole face. The buff
 * icons are not part of that path: RefreshBuff draws them from a slot's support cards, so code
 * that changes those has to call it as well. An image handle may be empty, and the helpers skip
 * it. BuildCardFace makes the object tree that these methods draw into.
 */
#include "battle/flow/cards/card.h"

#include <fmt/format.h>

#include "battle/flow/cards/slot.h"
#include "engine/ui/builders.h"
#include "user/card_data_info.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

using TBL::E_CARDTYPE;

// A path that names no image loads nothing, and leaves the image as it was.
bool Load(engine::ui::Image* image, std::string_view path) {
  if (!image || path.empty()) return false;
  image->SetSprite(std::string(path));
  return true;
}

void Show(engine::ui::Image* image, bool on) {
  if (image) image->GetObject().SetActive(on);
}

}  // namespace

void Card::Awake() { rectTransform = engine::ui::RectOf(GetObject()).GetHandle<engine::ui::RectTransform>(); }

void Card::SetCard(const CardInfo* info, bool isBattleSlot, bool isActive) {
  if (!info || !info->IsValid()) return;
  // An id without a row keeps the earlier rating, picture and class icon, while the stars and the
  // visibility below still change.
  if (auto row = TBL::CARDDATA_TABLE::FindById(info->m_iCardID)) {
    SetRating(*info, *row, isBattleSlot);
    SetPicture(*info, isBattleSlot);
    SetClassIcon(*info, *row);
  }
  SetGrade(info->m_iCardGrade);
  GetObject().SetActive(isActive);
}

void Card::SetRating(const CardInfo& info, const TBL::CARDDATA& row, bool isBattleSlot) {
  int32_t rating = row.CardRating;
  // A monster rated 0 or lower takes the frame of rating 1. For other types such a rating is
  // looked up as it is, and without a row both rating images are hidden.
  if (info.m_eCardType == E_CARDTYPE::Monster && rating <= 0) rating = 1;
  auto frame = TBL::CARDRATINGFRAMEDATA_TABLE::FindById(rating);
  Show(CardRating.get(), frame != nullptr);
  Show(CardRatingBG.get(), frame != nullptr);
  if (!frame) return;
  Load(CardRating.get(), isBattleSlot ? frame->BattleCardRatingFrame : frame->CardRatingFrame);
  Load(CardRatingBG.get(), isBattleSlot ? frame->BattleCardRatingBG : frame->CardRatingBG);
}

void Card::SetPicture(const CardInfo& info, bool isBattleSlot) {
  switch (info.m_eCardType) {
    case E_CARDTYPE::Character:
    case E_CARDTYPE::Monster:
      if (auto grade = TBL::CHARACTERGRADEDATA_TABLE::FindById(info.GradeDataID()))
        Load(image.get(), isBattleSlot ? grade->ImagePathBattle : grade->ImagePathDeck);
      break;
    case E_CARDTYPE::Support:
      if (auto grade = TBL::SUPPORTGRADEDATA_TABLE::FindById(info.GradeDataID())) Load(image.get(), grade->ImagePathDeck);
      break;
    case E_CARDTYPE::Trap:
      // The grade row is only tested for being there. The picture comes from the common row, so it
      // is the same at every grade that has a row.
      if (TBL::TRAPGRADEDATA_TABLE::FindById(info.GradeDataID()))
        if (auto common = TBL::TRAPCOMMONDATA_TABLE::FindById(info.m_iCardID)) Load(image.get(), common->CardImage);
      break;
    case E_CARDTYPE::Util:
      // Whatever the load yields, nothing included.
      if (auto common = TBL::UTILCOMMONDATA_TABLE::FindById(info.m_iCardID))
        if (auto* picture = image.get()) picture->SetSprite(std::string(common->CardImage));
      break;
  }
}

void Card::SetClassIcon(const CardInfo& info, const TBL::CARDDATA& row) {
  // A path left empty makes Load return false, which hides the icon, so the class of the card
  // drawn before does not stay on the face.
  std::string path;
  if (info.m_eCardType == E_CARDTYPE::Monster) {
    if (auto cls = TBL::CARDCLASSDATA_TABLE::FindById(row.CardClassType)) path = cls->ImagePath;
  } else {
    auto& dic = UserInfoManager::Instance()->CardDataDic;
    if (auto it = dic.find(info.m_iCardID); it != dic.end() && it->second) path = it->second->CardClassIcon_Path();
  }
  Show(CardType.get(), Load(CardType.get(), path));
}

void Card::SetGrade(int32_t grade) {
  // Grade 3 lights Starts 0 to 2. Grade 5 turns all the stars off and shows AllStar, and grade 0
  // shows nothing.
  for (int i = 0; i < static_cast<int>(Starts.size()); ++i) Show(Starts[i].get(), grade < kStarCount && i < grade);
  Show(AllStar.get(), grade >= kStarCount);
}

void Card::RefreshBuff(const Slot& slot) {
  for (auto& icon : BuffIconList) Show(icon.get(), false);
  if (!slot.SupportCard) return;
  size_t j = 0;
  for (const auto& [id, support] : *slot.SupportCard) {
    if (j >= BuffIconList.size()) break;
    if (support.m_eCardType == E_CARDTYPE::Support)
      if (auto grade = TBL::SUPPORTGRADEDATA_TABLE::FindById(support.GradeDataID()))
        if (Load(BuffIconList[j].get(), grade->PrefablPath)) Show(BuffIconList[j].get(), true);
    // The position moves on even when the entry drew nothing, so icon j belongs to entry j of the
    // map. Entries beyond the last icon are not drawn.
    ++j;
  }
}

void Card::SetEnableCombineEffect(bool enable) {
  engine::ui::Image* frame = CardRating.get();
  if (!frame) return;
  frame->color = enable ? engine::Color{1, 0.66f, 0.14f, 1} : engine::Color::White();
  if (engine::Object* shine = RatingShine.get()) shine->SetActive(enable);
}

engine::Object* BuildCardFace(engine::Object* parent, std::string_view name) {
  namespace ui = engine::ui;
  engine::Object* root = ui::MakePanel(parent, name);
  auto* face = root->AddComponent<Card>();
  auto image = [&](std::string_view child) {
    ui::Image& i = ui::MakeImage(root, child);
    i.raycastTarget = false;  // the slot under it takes the pointer
    return i.GetHandle<ui::Image>();
  };
  face->CardRatingBG = image("CardRatingBG");
  face->image = image("Image");
  face->CardRating = image("CardRating");
  face->CardType = image("CardType");
  for (int i = 0; i < Card::kStarCount; ++i) face->Starts.push_back(image(fmt::format("Star_{}", i)));
  face->AllStar = image("AllStar");
  engine::Object* buffs = ui::MakePanel(root, "BuffList");
  for (int i = 0; i < 4; ++i) {
    ui::Image& icon = ui::MakeImage(buffs, fmt::format("Buff_{}", i));
    icon.raycastTarget = false;
    icon.GetObject().SetActive(false);
    face->BuffIconList.push_back(icon.GetHandle<ui::Image>());
  }
  return root;
}

}  // namespace tavoril
