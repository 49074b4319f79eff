#pragma once
// One card cell of the deck page: a collection cell or a deck cell. It draws the player's record
// of the card (shared with the other cells of that card) and hands its taps and drags to the page.
#include <cstdint>
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/selectable.h"
#include "user/card_data_info.h"

namespace tavoril {

class Card;
class LobbyDeckInfo;

class LobbyCard final : public engine::Component,
                        public engine::ui::IDragHandler,
                        public engine::ui::IBeginDragHandler,
                        public engine::ui::IEndDragHandler,
                        public engine::ui::IPointerEnterHandler,
                        public engine::ui::IPointerExitHandler {
 public:
  static constexpr int32_t kMaxLevel = 15;

  engine::Handle<Card> card;
  engine::Handle<engine::ui::Text> CardLevelText;
  engine::Handle<engine::ui::Text> CharacterName;
  engine::Handle<engine::ui::Image> CardCountGauge;
  engine::Handle<engine::ui::Image> CardCountGaugeComplete;
  engine::Handle<engine::ui::Text> CardCountText;
  engine::Handle<engine::Object> SelectObjPos;
  std::shared_ptr<CardDataInfo> CardData;
  engine::Handle<engine::ui::Button> button;
  engine::Handle<engine::ui::Button> GaugeButton;
  engine::Handle<engine::ui::Image> BG;
  engine::Handle<engine::Object> InfoBar;
  bool IsDeck = false;
  bool IsDragging = false;
  bool PossibleDrag = false;
  engine::Handle<engine::ui::Image> Cover;
  engine::Handle<engine::Object> UseDeckCard;
  engine::Handle<engine::Object> UpgradeIcon;
  bool IsNonHaveCard = false;
  engine::Handle<engine::Object> NewMark;  // optional

  // The page whose taps and drags these are; set by the page that made the cell.
  engine::Handle<LobbyDeckInfo> page;

  // An absent record or one of card id 0 changes nothing.
  void SetCard(std::shared_ptr<CardDataInfo> cardData);
  void DrawCard();
  void RefreshCard() { DrawCard(); }
  void UpdateCardNewMark(bool IsNew);

  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;
  void OnEndDrag(engine::ui::PointerEventData& data) override;
  void OnPointerEnter(engine::ui::PointerEventData& data) override;
  void OnPointerExit(engine::ui::PointerEventData& data) override;
};

}  // namespace tavoril
