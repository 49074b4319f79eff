#include "ui/widget/item_icon.h"

#include <fmt/format.h>

#include "data/tbl.h"
#include "ui/tooltip/tooltip_manager.h"

namespace tavoril {

namespace {
constexpr const char* kMazeRewardBack = "ImageResource/Load/maze_reward_back";
constexpr const char* kUnknownMonster = "ImageResource/Load/maze_monster_Q";
constexpr const char* kUnknownClass = "ImageResource/CardFram/symbol back_C";

template <typename T>
void SetShown(const engine::Handle<T>& part, bool shown) {
  if (auto* p = part.get()) p->GetObject().SetActive(shown);
}
}  // namespace

std::string ItemIcon::GoldImagePath(int count) {
  if (count < 1000) return "ImageResource/Item/icon_coin_handful";
  if (count < 3000) return "ImageResource/Item/icon_coin_pocket";
  return "ImageResource/Item/icon_coin_box";
}

std::string ItemIcon::CashImagePath(int count) {
  if (count < 400) return "ImageResource/Item/icon_crystal_handful";
  if (count < 1000) return "ImageResource/Item/icon_crystal_pocket";
  return "ImageResource/Item/icon_crystal_Box";
}

void ItemIcon::Store(int id, PivotAlignment pos, PivotAlignment pivot) {
  unknown = false;
  ID = id;
  tooltipPos = pos;
  tooltipPivot = pivot;
}

void ItemIcon::SetPicture(const std::string& path, bool fillParent) {
  auto* image = Image.get();
  if (!image) return;
  image->SetSprite(path);
  if (fillParent) {
    auto& rect = image->Rect();
    rect.sizeDelta = {0, 0};
    rect.SetAnchoredPosition({0, 0});
  }
}

void ItemIcon::SetCardPictures(int cardId) {
  auto card = TBL::CARDDATA_TABLE::FindById(cardId);
  if (!card) return;
  std::string grade;
  if (card->CardType == TBL::E_CARDTYPE::Character) {
    if (auto row = TBL::CHARACTERGRADEDATA_TABLE::FindById(cardId + 1)) grade = row->ImagePathBattle;
  } else if (auto row = TBL::SUPPORTGRADEDATA_TABLE::FindById(cardId + 1)) {
    grade = row->ImagePathBox;
  }
  if (!grade.empty()) SetPicture(grade, false);
  if (auto frame = TBL::CARDRATINGFRAMEDATA_TABLE::FindById(card->CardRating);
      frame && !frame->BattleCardRatingBG.empty())
    if (auto* back = BackImage.get()) back->SetSprite(frame->BattleCardRatingBG);
}

void ItemIcon::SetIcon(int itemId, int count, PivotAlignment pos, PivotAlignment pivot, bool) {
  Store(itemId, pos, pivot);
  Count = count;
  auto item = TBL::ITEMDATA_TABLE::FindById(itemId);
  if (!item) return;
  iconType = static_cast<IconType>(item->ItemType);
  if (auto* text = CountText.get()) {
    text->SetText(fmt::format("{}", count));
    text->GetObject().SetActive(count != 1);
  }
  SetShown(LevelText, false);
  switch (iconType) {
    case IconType::Gold:
      SetPicture(GoldImagePath(count), false);
      break;
    case IconType::Cash:
      SetPicture(CashImagePath(count), false);
      break;
    case IconType::Card:
      SetCardPictures(itemId);
      break;
    case IconType::CardPack:
      SetPicture(item->ImagePath, false);
      if (auto* back = BackImage.get()) back->SetSprite(kMazeRewardBack);
      break;
    case IconType::None:
    case IconType::QuestPoint:
    case IconType::HonorPoint:
    case IconType::RoyalPassPoint:
    case IconType::MasteryPoint:
    case IconType::EXP:
    case IconType::Trophy:
      SetPicture(item->ImagePath, false);
      break;
    default:
      break;
  }
}

void ItemIcon::SetRecordCardIcon(int cardId, int level, PivotAlignment pos, PivotAlignment pivot, bool) {
  Store(cardId, pos, pivot);
  auto item = TBL::ITEMDATA_TABLE::FindById(cardId);
  if (!item || static_cast<IconType>(item->ItemType) != IconType::Card) return;
  Level = level;
  iconType = IconType::Card;
  SetShown(CountText, false);
  if (auto* text = LevelText.get()) {
    if (level > 0) text->SetText(fmt::format("Lv{}", level));
    text->GetObject().SetActive(level > 0);
  }
  SetCardPictures(cardId);
}

void ItemIcon::SetMonsterIcon(int monsterId, PivotAlignment pos, PivotAlignment pivot, bool isUnknown) {
  Store(monsterId, pos, pivot);
  iconType = IconType::Monster;
  SetShown(LevelText, false);
  if (auto* back = BackImage.get()) back->SetSprite(kMazeRewardBack);
  unknown = isUnknown;
  if (unknown) {
    SetPicture(kUnknownMonster, false);
    return;
  }
  auto row = TBL::MONSTERDATA_TABLE::FindById(monsterId);
  SetPicture(row && !row->Small_IconPath.empty() ? row->Small_IconPath : kUnknownMonster, true);
}

void ItemIcon::SetCardClassIcon(int classId, PivotAlignment pos, PivotAlignment pivot, bool isUnknown) {
  Store(classId, pos, pivot);
  iconType = IconType::CardClass;
  SetShown(LevelText, false);
  if (auto* back = BackImage.get()) back->color = engine::Color{1, 1, 1, 0};
  unknown = isUnknown;
  if (unknown) {
    SetPicture(kUnknownClass, false);
    return;
  }
  auto row = TBL::CARDCLASSDATA_TABLE::FindById(classId);
  SetPicture(row ? row->ImagePath : kUnknownClass, true);
}

void ItemIcon::ShowDisableRecvImage() {
  if (auto* image = DisableRecvImage.get(); image && !image->GetObject().ActiveSelf()) image->GetObject().SetActive(true);
}

void ItemIcon::OnClick() {
  if (!TooltipOn) return;
  auto& tooltips = *TooltipManager::Instance();
  switch (iconType) {
    case IconType::None:
      // Got first: a tap on an icon without a key still closes another tooltip.
      if (auto* tooltip = tooltips.GetTextTooltip(); tooltip && !string_ID.empty())
        tooltip->SetToolTip(string_ID, GetTooltipWorldPos(), tooltipPivot);
      break;
    case IconType::Card:
      if (ID != 0)
        if (auto* tooltip = tooltips.GetCardTooltip()) tooltip->SetToolTip(ID, GetTooltipWorldPos(), tooltipPivot);
      break;
    case IconType::CardPack:
      if (ID != 0)
        if (auto* tooltip = tooltips.GetCardPackTooltip())
          tooltip->SetToolTip(ID, GetTooltipWorldPos(), tooltipPivot);
      break;
    case IconType::Monster:
      if (!unknown)
        if (auto* tooltip = tooltips.GetMonsterTooltip()) tooltip->SetToolTip(ID, GetTooltipWorldPos(), tooltipPivot);
      break;
    case IconType::CardClass:
      if (!unknown)
        if (auto* tooltip = tooltips.GetCardClassTooltip())
          tooltip->SetToolTip(ID, GetTooltipWorldPos(), tooltipPivot);
      break;
    default:
      break;
  }
}

void QuestCardPackIcon::OnClick() {
  if (auto* tooltip = TooltipManager::Instance()->GetCardPackTooltip())
    tooltip->SetToolTip(ID, GetTooltipWorldPos(), tooltipPivot);
}

}  // namespace tavoril
