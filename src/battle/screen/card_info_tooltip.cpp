/*
 * Fills one reusable tooltip from the card tables for the card it was last given.
 * SetCardInfoTooltipInfo only stores the request; the widgets change when SetVisible(true) or
 * Start runs RefreshCardInfoTooltip, so the data has to be set before the tooltip is shown. The
 * refresh picks monster or card texts, lets RefreshSupports fill the support slots, then sizes and
 * places the panel to match.
 */
#include "battle/screen/card_info_tooltip.h"

#include <algorithm>
#include <string>

#include "data/tbl.h"
#include "engine/ui/rect_transform.h"
#include "ui/tooltip/tooltip.h"
#include "user/card_data_info.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

using TBL::E_CARDTYPE;

std::string Text(const std::string& key) { return StringTableText(key, ""); }

// The tooltip is reused: an image with nothing to show for this card is hidden, not left with
// the previous card's.
void ShowSprite(engine::ui::Image* image, const std::string& path) {
  if (!image) return;
  image->GetObject().SetActive(!path.empty());
  if (path.empty()) return;
  image->SetSprite(path);
}

template <typename T>
void Show(const engine::Handle<T>& h, bool on) {
  if (T* c = h.get()) c->GetObject().SetActive(on);
}

}  // namespace

void CardInfoTooltip::SetCardInfoTooltipInfo(int32_t iCardID, int32_t iCardGrade,
                                             const std::vector<int32_t>& Supports, float fPosY) {
  CardID = iCardID;
  CardGrade = iCardGrade;
  Position_Y = fPosY;
  SupportList.clear();
  // Dropping an id moves the later ones up: {0, 12, 0, 15} becomes {12, 15} and takes slots 0 and
  // 1.
  std::ranges::copy_if(Supports, std::back_inserter(SupportList), [](int32_t id) { return id > 0; });
}

void CardInfoTooltip::SetVisible(bool bVisible) {
  GetObject().SetActive(bVisible);
  if (bVisible) RefreshCardInfoTooltip();
}

void CardInfoTooltip::RefreshCardInfoTooltip() {
  engine::Color color = engine::Color::White();
  // These stay empty when a lookup fails, so an unknown id blanks the texts and hides both icons.
  std::string name, description, ratingIcon, classIcon;
  auto row = TBL::CARDDATA_TABLE::FindById(CardID);
  if (row) {
    const bool monster = row->CardType == E_CARDTYPE::Monster;
    Show(CardNameText, !monster);
    Show(MonsterCardNameText, monster);
    if (monster) {
      if (auto m = TBL::MONSTERDATA_TABLE::FindById(CardID)) {
        name = Text(m->MonsterName);
        description = Text(m->MonsterInfo);
      }
    } else {
      name = Text(row->CardName);
      description = Text(row->CardSkillInfo);
      // The rating icon and colour come from the card's entry in CardDataDic; a card without one
      // keeps a white name and no rating icon.
      if (UserInfoManager::IsInstancing()) {
        const auto& cards = UserInfoManager::Instance()->CardDataDic;
        if (auto it = cards.find(CardID); it != cards.end() && it->second) {
          ratingIcon = it->second->RatingIcon_Path();
          const Color32 c = it->second->RatingColor();
          color = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
        }
      }
    }
    if (auto c = TBL::CARDCLASSDATA_TABLE::FindById(row->CardClassType)) classIcon = c->ImagePath;
  }
  for (auto* text : {CardNameText.get(), MonsterCardNameText.get()})
    if (text) {
      text->SetText(name);
      text->color = color;
    }
  if (auto* text = DescText.get()) text->SetText(description);
  ShowSprite(RankImage.get(), ratingIcon);
  ShowSprite(CardClassType.get(), classIcon);
  Show(CardRatingFrame, false);

  const bool supports = row && row->CardType == E_CARDTYPE::Character && !SupportList.empty();
  RefreshSupports(supports);
  const float height = supports ? kHeightWithSupports : kHeight;
  if (auto* bg = CardInfo_BG.get()) bg->Rect().SetSize({kWidth, height});
  // Adding half the height makes the panel grow upward. With a centred pivot and both offsets 0,
  // the centre is at 100 for height 200 and at 160 for 320, so the bottom edge stays at 0.
  GetTransform().localPosition = {0, height * 0.5f + Position_Y + PositionOffset, 0};
}

void CardInfoTooltip::RefreshSupports(bool shown) {
  if (engine::Object* group = SupportListObject.get()) group->SetActive(shown);
  if (!shown) return;
  for (size_t i = 0; i < SupportBGList.size(); ++i) {
    std::string backdrop, art, name;
    if (i < SupportList.size())
      if (auto support = TBL::CARDDATA_TABLE::FindById(SupportList[i])) {
        if (auto frame = TBL::CARDRATINGFRAMEDATA_TABLE::FindById(support->CardRating))
          backdrop = frame->BattleCardRatingBG;
        name = Text(support->CardName);
        // The art is keyed by the support's id plus one: support 500 reads grade row 501.
        if (auto grade = TBL::SUPPORTGRADEDATA_TABLE::FindById(SupportList[i] + 1)) art = grade->ImagePath;
      }
    // A slot needs both pictures. A missing card, rating frame or grade row hides it whole, as
    // does an index past the end of SupportList.
    const bool on = !art.empty() && !backdrop.empty();
    engine::ui::Image* bg = SupportBGList[i].get();
    // SupportBGList sets the number of slots; the icon and name lists may be shorter.
    engine::ui::Image* icon = i < SupportIconList.size() ? SupportIconList[i].get() : nullptr;
    engine::ui::Text* label = i < SupportNameList.size() ? SupportNameList[i].get() : nullptr;
    for (engine::Component* part : {static_cast<engine::Component*>(bg), static_cast<engine::Component*>(icon),
                                    static_cast<engine::Component*>(label)})
      if (part) part->GetObject().SetActive(on);
    if (!on) continue;
    if (bg) bg->SetSprite(backdrop);
    if (icon) icon->SetSprite(art);
    if (label) label->SetText(name);
  }
}

}  // namespace tavoril
