/*
 * Runs the card tab and the parts both tabs share: the tab switch, the scroll lock and scrolling
 * to the selection. Start builds the cells and registers the callbacks through which the rest of
 * the lobby reaches the page. Taps fill CurSelectCard and PointingDeckCard; ReleaseCard reads the
 * pair, may send a deck change, and clears both. It leaves the placed cell at the swap position,
 * and SetLobbyCardPosition then returns it to its grid and redraws the deck from the user's data.
 */
#include "lobby/deck/lobby_deck_info.h"

#include <algorithm>

#include "app/assets/resource_manager.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "lobby/card_info/new_card_info_popup.h"
#include "lobby/deck/lobby_card.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "net/network_manager.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/ui_manager.h"
#include "ui/tooltip/tooltip.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

using namespace lobby_ui;

constexpr const char* kLobbyCardTemplate = "UI/LobbyCard";
// Seconds between the page's start and the scroll's return to the top.
constexpr float kScrollRefreshDelay = 2;
// Seconds KeepSelectionInView waits before it measures the frame.
constexpr float kKeepInViewDelay = 0.1f;
constexpr engine::Color kOnText{1, 1, 1, 1};                                     // #FFFFFF
// Colour channels run from 0 to 1, so each byte is divided by 255: 0xBF is 191, about 0.75.
constexpr engine::Color kOffText{0xBF / 255.0f, 0xCA / 255.0f, 0xDC / 255.0f, 1};  // #BFCADC

engine::Handle<LobbyDeckInfo> current;

UserInfoManager& User() { return *UserInfoManager::Instance(); }

void ShowImage(const engine::Handle<engine::ui::Image>& image, bool shown) {
  if (auto* i = image.get()) i->GetObject().SetActive(shown);
}

template <typename T>
void ShowSelectable(const engine::Handle<T>& control, bool shown) {
  if (auto* c = control.get()) c->GetObject().SetActive(shown);
}

void RefreshCardRedDot() {
  if (auto* hub = LobbyScreens::Instance().Hub()) hub->RedDotUpdate(RedDotContentsType::Card);
}

// A null card counts as no character, so this can serve as a predicate over deck slots that may be
// empty.
bool IsCharacter(const std::shared_ptr<CardDataInfo>& card) {
  return card && card->CardType == TBL::E_CARDTYPE::Character;
}

}  // namespace

LobbyDeckInfo* LobbyDeckInfo::Current() { return current.get(); }

// ---- page start

void LobbyDeckInfo::Start() {
  // Set before the callbacks are registered, because they find the page through Current(). They
  // capture nothing, so a call after OnDestroy has cleared the handle does nothing.
  current = GetHandle<LobbyDeckInfo>();
  UIManager& ui = *UIManager::Instance();
  ui.lobbyDeckCardRefresh = [] {
    if (auto* page = LobbyDeckInfo::Current()) page->UpdateLobbyCard();
  };
  ui.lobbyMasteryIconRefresh = [] {
    if (auto* page = LobbyDeckInfo::Current()) page->SetMasteryIcon();
  };
  if (auto* hub = LobbyScreens::Instance().Hub())
    hub->resetDeckPageRelease = [] {
      if (auto* page = LobbyDeckInfo::Current()) page->ResetReleaseCard();
    };
  if (auto* hub = LobbyScreens::Instance().Hub())
    hub->resetDeckPageEmoticon = [] {
      if (auto* page = LobbyDeckInfo::Current()) page->ResetRelaseEmoticon();
    };
  // The cells must exist before the release and placement below, which work on the two cell lists.
  CreateLobbyCard();
  currentPage = 0;
  InitializeToggleUI();
  // Stored before the toggle is switched on: a ClickToggle for this index then only recolours the
  // caption and sends nothing to the server.
  CurrentToggle = User().CurDeckCardIndex;
  if (CurrentToggle >= 0 && static_cast<size_t>(CurrentToggle) < DeckListToggle.size())
    if (auto* toggle = DeckListToggle[static_cast<size_t>(CurrentToggle)].get()) toggle->SetIsOn(true);
  ReleaseCard();
  SetLobbyCardPosition();
  SetShown(SwapArea, false);
  StartRoutine([](engine::Handle<LobbyDeckInfo> self) -> engine::Routine {
    co_await engine::Seconds(kScrollRefreshDelay);
    if (auto* page = self.get()) page->SetScrollRefresh();
  }(GetHandle<LobbyDeckInfo>()));
  if (auto* scroll = swipe.get())
    if (auto* hub = LobbyScreens::Instance().Hub()) {
      scroll->parentScrollRect = hub->scrollRect;
      scroll->parentDrag = hub->GetHandle<engine::Component>();
    }
  SetTabs(0);
  SetMasteryIcon();
}

void LobbyDeckInfo::OnDestroy() {
  // If a newer page has already registered itself, its handle and callbacks stay. The second test
  // covers a handle that no longer resolves to any page.
  if (current.get() == this || !current) {
    current = {};
    if (UIManager::IsInstancing()) {
      UIManager::Instance()->lobbyDeckCardRefresh = nullptr;
      UIManager::Instance()->lobbyMasteryIconRefresh = nullptr;
    }
  }
}

// The selection frame follows its cell.
void LobbyDeckInfo::LateUpdate() {
  // A hidden frame is left alone, since SelectCard positions it before showing it.
  auto* frame = SelectObj.get();
  auto* cell = CurSelectCard.get();
  if (!frame || !frame->ActiveSelf() || !cell) return;
  if (auto* anchor = cell->SelectObjPos.get()) frame->SetPosition(anchor->Position());
}

// Gives null when no usable cell could be made; the half-made object is destroyed first.
LobbyCard* LobbyDeckInfo::MakeCell() {
  engine::Object* made = ResourceManager::Instance().InstantiatePrefab(kLobbyCardTemplate, &GetObject());
  auto* cell = made ? made->GetComponent<LobbyCard>() : nullptr;
  if (!cell) {
    engine::log::Error("{} made no card cell", kLobbyCardTemplate);
    if (made) engine::Destroy(made);
    return nullptr;
  }
  cell->page = GetHandle<LobbyDeckInfo>();
  // The gauge has a button of its own, so both get the same listener and a tap on either counts as
  // a tap on the card.
  for (auto* b : {cell->button.get(), cell->GaugeButton.get()})
    if (b)
      b->onClick.AddListener([self = GetHandle<LobbyDeckInfo>(), c = cell->GetHandle<LobbyCard>()] {
        if (auto* page = self.get()) page->OnClickCard(c.get());
      });
  return cell;
}

// Collection cells are keyed by card id; deck cells follow the order of their anchors, so a cell's
// index is its deck slot. A collection cell whose record is missing or has id 0 gets no data here,
// and SetLobbyCardPosition passes over cells without data.
void LobbyDeckInfo::CreateLobbyCard() {
  for (const auto& [id, record] : User().CardDataDic) {
    LobbyCard* cell = MakeCell();
    if (!cell) return;
    if (record && record->CardID != 0) cell->SetCard(record);
    cell->GetObject().SetName("LobbyCard" + std::to_string(id));
    LobbyCardDic[id] = cell->GetHandle<LobbyCard>();
  }
  for (const auto& anchor : DeckCardTransforms) {
    LobbyCard* cell = MakeCell();
    if (!cell) return;
    cell->IsDeck = true;
    if (auto* a = anchor.get()) {
      cell->GetObject().SetParent(a, false);
      cell->GetObject().GetTransform().localPosition = {};
    }
    // The cover and the in-use mark belong to collection cells, where SetLobbyCardPosition
    // switches them.
    ShowImage(cell->Cover, false);
    SetShown(cell->UseDeckCard, false);
    DeckCardList.push_back(cell->GetHandle<LobbyCard>());
  }
}

// ---- toggles

void LobbyDeckInfo::RecolorToggle(size_t index) {
  // The index is not checked here; callers must pass one inside DeckListToggle.
  auto* toggle = DeckListToggle[index].get();
  if (!toggle) return;
  const auto children = toggle->GetObject().Children();
  if (children.empty()) return;
  // The caption is looked for on the toggle's first child only.
  if (auto* text = children.front()->GetComponent<engine::ui::Text>()) text->color = toggle->IsOn() ? kOnText : kOffText;
}

void LobbyDeckInfo::InitializeToggleUI() {
  if (DeckListToggle.empty()) return;
  const int32_t tickets = User().GetUserTicketItemCount(UserItemType::SeasonPassTicket);
  for (size_t i = 0; i < DeckListToggle.size(); ++i) RecolorToggle(i);
  // The last deck is not chosen from its toggle, whatever the player holds.
  if (auto* last = DeckListToggle.back().get()) {
    // With 0 tickets the lock shows, with 1 or more it is hidden.
    if (engine::Object* lock = last->GetObject().Find("Lock")) lock->SetActive(tickets < 1);
    last->SetEnabled(false);
  }
}

void LobbyDeckInfo::ClickToggle(int toggleIndex) {
  // The negative test must precede the cast, since -1 as size_t would be a huge index.
  // CurrentToggle is -1 until Start has read the player's deck, and taps before that are ignored.
  if (DeckListToggle.empty() || toggleIndex < 0 || static_cast<size_t>(toggleIndex) >= DeckListToggle.size() ||
      CurrentToggle == -1)
    return;
  // Comes before the test for the current deck, so a call that changes no deck still brings the
  // caption's colour in line with the toggle.
  RecolorToggle(static_cast<size_t>(toggleIndex));
  if (toggleIndex == CurrentToggle) return;
  CurrentToggle = toggleIndex;
  // The choice is stored at once, so the redraw below does not wait for the server, which is told
  // last.
  User().CurDeckCardIndex = toggleIndex;
  ReleaseCard();
  SetLobbyCardPosition();
  NetworkManager::Instance()->SendUserDeckChange(toggleIndex);
}

// ---- tabs

void LobbyDeckInfo::SetTabs(int tab) {
  for (int i = 0; i < kTabCount; ++i) {
    const auto k = static_cast<size_t>(i);
    SetShown(PageObjs[k], i == tab);
    SetShown(PageOffObjs[k], i != tab);
    SetShown(PageOnObjs[k], i == tab);
    SetShown(PageBGObjs[k], i == tab);
  }
}

void LobbyDeckInfo::ClickDeck() {
  ReleaseCard();
  SetLobbyCardPosition();
  ResetRelaseEmoticon();
  SetTabs(0);
  // Must be set before UpdateLobbyCard, which redraws the cells only when the card tab is current.
  currentPage = 0;
  UpdateLobbyCard();
}

void LobbyDeckInfo::ClickDozoz() {
  currentPage = 2;
  SetTabs(2);
}

// ---- buttons

void LobbyDeckInfo::SetMasteryIcon() {
  const int32_t points = User().m_iMasteryPoint;
  SetShown(MasteryIcon, points > 0);
  // At zero points the old text stays, hidden together with the icon.
  if (points > 0) SetText(MasteryPoint, StringUtil::Format("{0}", points));
}

void LobbyDeckInfo::OnClickSort() {
  // The order has to advance first, because the placement reads sortOrder for the sorting, the
  // arrow and the caption.
  sortOrder = NextDeckCardSort(sortOrder);
  SetLobbyCardPosition();
}

void LobbyDeckInfo::OnClickMastery() { NetworkManager::Instance()->SendLoadMastery(); }

void LobbyDeckInfo::OnClickCardInfo() {
  // The popup is opened before ReleaseCard, which clears the selection it is opened for.
  if (auto* cell = CurSelectCard.get())
    if (auto* popup = NewCardInfoPopup::ShowCardInfoPopup(cell))
      UIManager::Instance()->cardInfoPopup = popup->GetHandle<NewCardInfoPopup>();
  ReleaseCard();
}

void LobbyDeckInfo::OnPointerUp(engine::ui::PointerEventData& data) {
  auto* area = SwapArea.get();
  // Without an open swap area there is no placement to end, and the selection is kept.
  if (data.target != &GetObject() || !area || !area->ActiveSelf()) return;
  ReleaseCard();
  SetLobbyCardPosition();
}

void LobbyDeckInfo::ResetReleaseCard() {
  ReleaseCard();
  SetLobbyCardPosition();
}

void LobbyDeckInfo::SetScrollEnabled(bool enabled) {
  if (auto* scroll = swipe.get()) scroll->SetEnabled(enabled);
}

void LobbyDeckInfo::SetScrollRefresh() {
  // 1 is the top of the content; the horizontal position is kept.
  if (auto* scroll = swipe.get()) scroll->SetNormalizedPosition({scroll->NormalizedPosition().x, 1});
}

// ---- selecting and placing

void LobbyDeckInfo::OnClickCard(LobbyCard* card) {
  if (!card) return;
  // A tap without a drag names the target when the swap area is open and selects otherwise. The
  // end of a drag counts only for the cell being placed, which PossibleDrag marks.
  if (!card->IsDragging) {
    if (auto* area = SwapArea.get(); area && area->ActiveSelf()) {
      // ReleaseCard reads the target, so it has to be recorded first.
      PointingDeckCard = card->GetHandle<LobbyCard>();
      ReleaseCard();
      SetLobbyCardPosition();
    } else {
      CurSelectCard = card->GetHandle<LobbyCard>();
      SelectCard(*card);
    }
  } else if (card->PossibleDrag) {
    ReleaseCard();
  }
}

void LobbyDeckInfo::SelectCard(LobbyCard& cell) {
  // IsNonHaveCard dates from the last placement, so this catches a count of zero on a cell not
  // marked as unowned. Cells that are marked go on and get the frame and the Info button, but not
  // Use.
  if (!cell.IsNonHaveCard && cell.CardData && cell.CardData->CardCount == 0) {
    SetShown(SelectObj, false);
    return;
  }
  // Read before the mark is updated, so that the red dot is refreshed only for a card that was new
  // until this tap.
  const bool wasNew = cell.CardData && cell.CardData->NewCard;
  cell.UpdateCardNewMark(false);
  if (wasNew) RefreshCardRedDot();
  if (auto* frame = SelectObj.get()) {
    if (auto* anchor = cell.SelectObjPos.get()) frame->SetPosition(anchor->Position());
    frame->SetActive(true);
  }
  ShowSelectable(InfoBtn, true);
  if (auto* text = InfoBtnText.get()) text->GetObject().SetActive(true);
  // IsDeck is also set on collection cells whose card is in the current deck, so Use is offered
  // only for an owned card not yet in it.
  ShowSelectable(UseCardBtn, !cell.IsDeck && !cell.IsNonHaveCard);
  ShowSelectable(UseEmoticonBtn, false);
  StartRoutine(KeepSelectionInView());
}

// Scrolls so that the whole frame shows; nothing when the content fits the view.
engine::Routine LobbyDeckInfo::KeepSelectionInView() {
  co_await engine::Seconds(kKeepInViewDelay);
  // The handles are resolved after the wait, as these objects may have gone in the meantime.
  auto* scroll = swipe.get();
  auto* frame = SelectObj.get();
  auto* content = scroll ? scroll->content.get() : nullptr;
  if (!scroll || !frame || !content) co_return;
  const auto& frameRect = engine::ui::RectOf(*frame);
  const float y = frameRect.AnchoredPosition().y;
  const float h = frameRect.GetRect().height;
  const float view = scroll->View().GetRect().height;
  // The distance the content can travel. It is the divisor below, so zero or less has to leave
  // here.
  const float slack = content->GetRect().height - view;
  if (slack <= 0) co_return;
  // b is the frame edge that sticks out and c takes half the view off it, leaving the overshoot.
  // With a view of 800, content of 1800, y 450 and height 200, the top edge is at 550, 150 too
  // far, and the scroll rises by 150 / 1000 = 0.15. With y -450 it falls by the same amount.
  float b = 0, c = 0;
  if (y > 0 && y + h / 2 > view / 2) {
    b = y + h / 2;
    c = -0.5f;
  } else if (y <= 0 && y - h / 2 < -view / 2) {
    b = y - h / 2;
    c = 0.5f;
  } else {
    co_return;
  }
  const engine::Vec2 at = scroll->NormalizedPosition();
  scroll->SetNormalizedPosition({at.x, at.y + (b + view * c) / slack});
}

// Null means the card already selected. The list is scrolled to the top before it is locked, and
// the lock lasts until ReleaseCard or SetLobbyCardPosition.
void LobbyDeckInfo::OnClickUseCard(LobbyCard* card) {
  SetShown(SwapArea, true);
  SetScrollRefresh();
  SetShown(SelectObj, false);
  SetScrollEnabled(false);
  if (card) CurSelectCard = card->GetHandle<LobbyCard>();
  LobbyCard* cell = CurSelectCard.get();
  if (!cell) return;
  if (auto* pos = SwapCardPos.get()) cell->GetObject().SetParent(pos, false);
  cell->GetObject().GetTransform().localPosition = {};
  cell->GetObject().GetTransform().localScale = engine::Vec3::One();
  cell->PossibleDrag = true;
}

// Ends a placement with at most one deck request. Without a selected card and a different target,
// or without a deck, it only cleans up.
void LobbyDeckInfo::ReleaseCard() {
  LobbyCard* target = PointingDeckCard.get();
  LobbyCard* selected = CurSelectCard.get();
  if (target && selected && target != selected && target->CardData && selected->CardData)
    if (auto deck = User().GetCurDeckCardList()) {
      const int32_t selectedId = selected->CardData->CardID;
      const auto characters = std::count_if(deck->begin(), deck->end(), IsCharacter);
      const auto same = std::count_if(deck->begin(), deck->end(),
                                      [&](const auto& slot) { return slot && slot->CardID == selectedId; });
      // Refuses to replace the deck's last character card with another kind. With one character in
      // the deck, a non-character dropped on it is refused; with two it goes through, as does one
      // character for another. The second popup is added when the selected card is already in the
      // deck.
      if (characters <= 1 && IsCharacter(target->CardData) && !IsCharacter(selected->CardData)) {
        SystemPopup::ShowPopup(kOneCharacterRule);
        if (same > 0) SystemPopup::ShowPopup(kDuplicateCard);
      } else {
        const int32_t targetId = target->CardData->CardID;
        // The slot is found by the target's card id, so a target whose card is not in the deck
        // sends nothing. A match in the third slot gives index 2.
        auto slot = std::find_if(deck->begin(), deck->end(),
                                 [&](const auto& s) { return s && s->CardID == targetId; });
        if (slot != deck->end())
          NetworkManager::Instance()->UpdateUserDeck(CurrentToggle, static_cast<int32_t>(slot - deck->begin()),
                                                     selectedId);
      }
    }
  // Also runs after a refusal or a cancelled placement, so the scroll never stays locked and no
  // old target is left for the next one.
  SetShown(SelectObj, false);
  SetShown(SwapArea, false);
  SetScrollEnabled(true);
  if (selected) selected->PossibleDrag = false;
  CurSelectCard = {};
  PointingDeckCard = {};
}

// ---- drawing

void LobbyDeckInfo::UpdateLobbyCard() {
  // On another tab only the red dot is refreshed; ClickDeck calls this again when the player comes
  // back.
  if (currentPage == 0) {
    for (auto& [id, cell] : LobbyCardDic)
      if (auto* c = cell.get()) c->RefreshCard();
    for (auto& cell : DeckCardList)
      if (auto* c = cell.get()) c->RefreshCard();
    SetLobbyCardPosition();
  }
  RefreshCardRedDot();
}

void LobbyDeckInfo::SetLobbyCardPosition() {
  SetScrollEnabled(true);
  ShowImage(AsendingArrow, false);
  ShowImage(DesendingArrow, false);
  std::vector<LobbyCard*> cells;
  // Cells without a record are left out, which lets the sort and the loop below use CardData
  // unchecked.
  for (auto& [id, cell] : LobbyCardDic)
    if (auto* c = cell.get(); c && c->CardData) cells.push_back(c);
  SortDeckCards(cells, sortOrder, [](LobbyCard* c) -> const CardDataInfo& { return *c->CardData; });
  const DeckSortLook look = DeckSortLookOf(sortOrder);
  ShowImage(look.descending ? DesendingArrow : AsendingArrow, true);
  SetText(CardSortText, StringTableText(look.captionKey, look.captionKey));
  for (LobbyCard* cell : cells) {
    // Clears the marks of the previous deck; the last loop sets them again for the cards of the
    // current one.
    cell->IsDeck = false;
    ShowImage(cell->Cover, false);
    SetShown(cell->UseDeckCard, false);
    // A count of 0 puts the cell in NoneCardList under its cover, 1 or more in HaveCardList.
    // Appending each cell in turn makes the grid follow the sorted order.
    const bool owned = cell->CardData->CardCount >= 1;
    cell->IsNonHaveCard = !owned;
    if (engine::Object* grid = (owned ? HaveCardList : NoneCardList).get()) {
      cell->GetObject().SetParent(grid, false);
      cell->GetObject().SetAsLastSibling();
    }
    if (!owned) ShowImage(cell->Cover, true);
    cell->GetObject().GetTransform().localScale = engine::Vec3::One();
    cell->GetObject().GetTransform().localPosition = {};
  }
  // The grids place the cells again: the positions written above are only where they start from.
  for (auto* grid : {HaveCardList.get(), NoneCardList.get()})
    if (auto* layout = grid ? grid->GetComponent<engine::ui::GridLayoutGroup>() : nullptr) layout->ForceRebuild();
  SetText(CardCount, StringUtil::Format(" <color=#0acdf1>{0}</color>/{1}", User().UseCardCount,
                                        static_cast<int64_t>(User().CardDataDic.size())));
  auto deck = User().GetCurDeckCardList();
  // With no deck the collection is already in place, and the deck cells keep what they last
  // showed.
  if (!deck) return;
  for (size_t i = 0; i < DeckCardList.size() && i < deck->size(); ++i) {
    const auto& slot = (*deck)[i];
    if (!slot) continue;
    // The deck cell is given the collection's record, so both cells draw the same data. If slot 2
    // holds card 31, DeckCardList[2] shows it and the collection cell of 31 gets the cover and the
    // in-use mark.
    auto found = LobbyCardDic.find(slot->CardID);
    LobbyCard* collection = found != LobbyCardDic.end() ? found->second.get() : nullptr;
    if (!collection || !collection->CardData || collection->CardData->CardID == 0) continue;
    if (auto* deckCell = DeckCardList[i].get()) deckCell->SetCard(collection->CardData);
    collection->IsDeck = true;
    ShowImage(collection->Cover, true);
    SetShown(collection->UseDeckCard, true);
  }
}

}  // namespace tavoril
