/*
 * Draws one card cell from its shared CardDataInfo and passes pointer events on to the deck page.
 * SetCard stores the record and draws it; DrawCard can be called again whenever the record has
 * changed. Drags go through the shared cell-drag functions, while enter and exit keep the page's
 * PointingDeckCard up to date.
 */
#include "lobby/deck/lobby_card.h"

#include <algorithm>

#include "battle/flow/cards/card.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "lobby/deck/lobby_deck_info.h"
#include "lobby/deck/placed_cell_drag.h"
#include "lobby/lobby_ui_util.h"
#include "ui/tooltip/tooltip.h"
#include "user/card_info.h"

namespace tavoril {

namespace {

using namespace lobby_ui;

void ShowImage(const engine::Handle<engine::ui::Image>& image, bool shown) {
  if (auto* i = image.get()) i->GetObject().SetActive(shown);
}

}  // namespace

void LobbyCard::SetCard(std::shared_ptr<CardDataInfo> cardData) {
  // A null record or id 0 leaves the cell with the card it already shows.
  if (!cardData || cardData->CardID == 0) return;
  CardData = std::move(cardData);
  DrawCard();
}

void LobbyCard::DrawCard() {
  const CardDataInfo* data = CardData.get();
  if (!data) return;
  const bool owned = data->CardCount != 0;
  SetShown(InfoBar, owned);
  ShowImage(Cover, !owned);
  if (auto* face = card.get()) {
    const CardInfo info(data->CardID, 1, data->Level, data->CardType);
    face->SetCard(&info, false, true);
  }
  SetText(CardLevelText, StringUtil::Format("LV {0}", data->Level));
  SetText(CharacterName, StringTableText(data->CardName, data->CardName));
  // Hidden first, because only the branch for a counted card can show it again; a card at the top
  // level therefore has none.
  SetShown(UpgradeIcon, false);
  // A negative NowCardCount means there is no progress to count. Otherwise 30 copies of 50 fill
  // the gauge to 0.6, and 60 of 50 is clamped to 1 and swaps in the complete gauge.
  if (data->NowCardCount >= 0) {
    SetText(CardCountText, StringUtil::Format("{0} / {1}", data->NowCardCount, data->NextCardLevelCount));
    // A need of 0 counts as full: nothing more is needed.
    const float fill = data->NextCardLevelCount > 0
                           ? std::clamp(static_cast<float>(data->NowCardCount) /
                                            static_cast<float>(data->NextCardLevelCount),
                                        0.0f, 1.0f)
                           : 1.0f;
    SetFill(CardCountGauge, fill);
    const bool full = fill >= 1;
    ShowImage(CardCountGauge, !full);
    ShowImage(CardCountGaugeComplete, full);
    SetShown(UpgradeIcon, full);
  } else if (data->Level >= kMaxLevel) {
    SetText(CardCountText, "MAX");
    ShowImage(CardCountGauge, false);
    ShowImage(CardCountGaugeComplete, true);
    SetFill(CardCountGauge, 1);
  }
  SetShown(NewMark, data->NewCard);
}

void LobbyCard::UpdateCardNewMark(bool IsNew) {
  // The flag is written to the shared record as well, so the next DrawCard does not bring the old
  // mark back.
  if (CardData) CardData->NewCard = IsNew;
  SetShown(NewMark, IsNew);
}

// ---- pointer handlers

void LobbyCard::OnBeginDrag(engine::ui::PointerEventData& data) { BeginCellDrag(*this, data); }

void LobbyCard::OnDrag(engine::ui::PointerEventData& data) { DragCell(*this, data); }

void LobbyCard::OnEndDrag(engine::ui::PointerEventData& data) {
  // The card is released first and the cells laid out afterwards, so the layout follows the result
  // of the drop.
  EndCellDrag(*this, data, [](LobbyDeckInfo& deck) {
    deck.ReleaseCard();
    deck.SetLobbyCardPosition();
  });
}

void LobbyCard::OnPointerEnter(engine::ui::PointerEventData&) {
  LobbyDeckInfo* deck = page.get();
  // Only a deck cell that is not itself draggable at the moment counts as pointed at.
  if (!deck || PossibleDrag || !IsDeck) return;
  deck->PointingDeckCard = GetHandle<LobbyCard>();
}

void LobbyCard::OnPointerExit(engine::ui::PointerEventData&) {
  LobbyDeckInfo* deck = page.get();
  if (!deck || PossibleDrag || !IsDeck) return;
  // Clears the mark only if it is still this cell's: when the next cell's enter comes before this
  // exit, the newer mark stays.
  if (deck->PointingDeckCard.get() == this) deck->PointingDeckCard = {};
}

}  // namespace tavoril
