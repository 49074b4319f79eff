/*
 * Fills the icon's images from the card tables once, in Start, and rewrites the count there and on
 * each further use. SetUtilCardID only stores the id, so it has to be called before Start runs.
 */
#include "battle/flow/cards/used_util_card.h"

#include <string>

#include "data/tbl.h"

namespace tavoril {

void UsedUtilCard::Start() {
  if (m_iUtilCardID <= 0) return;
  auto row = TBL::CARDDATA_TABLE::FindById(m_iUtilCardID);
  if (!row || row->CardType != TBL::E_CARDTYPE::Util) return;
  if (auto frame = TBL::CARDRATINGFRAMEDATA_TABLE::FindById(row->CardRating))
    if (auto* back = BackGroundImage.get()) back->SetSprite(frame->CardRatingBG.str());
  if (auto common = TBL::UTILCOMMONDATA_TABLE::FindById(m_iUtilCardID))
    if (auto* picture = UtilCardImage.get()) picture->SetSprite(common->CardImage.str());
  RefreshCount();
}

void UsedUtilCard::IncreaseUtilCardUseCount() {
  ++m_iUtilCardUseCount;
  RefreshCount();
}

void UsedUtilCard::RefreshCount() {
  // The count begins at 1, so the first increase makes it 2 and the number appears.
  if (auto* text = UseCount.get()) text->SetText(m_iUtilCardUseCount > 1 ? std::to_string(m_iUtilCardUseCount) : "");
}

}  // namespace tavoril
