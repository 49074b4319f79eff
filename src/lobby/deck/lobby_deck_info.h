#pragma once
// The deck page (page 1 of the lobby hub), its card tab: the collection in one of six orders, the
// deck in use as eight cells, one toggle per deck, the mastery badge and the three tab buttons. A
// card goes into the deck by selecting it, pressing Use and tapping or dropping onto a deck cell;
// the deck itself changes only with the server's reply. The emoticon tab (lobby_deck_emoticon.cpp)
// places an owned emoticon into one of the six in-use slots the same way.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/selectable.h"
#include "lobby/deck/deck_card_sort.h"
#include "ui/widget/swipe.h"

namespace tavoril {

class LobbyCard;
class LobbyEmoticon;

class LobbyDeckInfo final : public engine::Component,
                            public engine::ui::IPointerUpHandler,
                            public engine::ui::IPointerClickHandler {
 public:
  static constexpr int kTabCount = 3;
  static constexpr const char* kOneCharacterRule = "캐릭터 카드는\n반드시 1개 이상 있어야 합니다.";
  static constexpr const char* kDuplicateCard = "동일한 카드가 이미 등록되어 있습니다.";

  // The page of the lobby now shown, or null.
  static LobbyDeckInfo* Current();

  std::array<engine::Handle<engine::Object>, kTabCount> PageObjs, PageOffObjs, PageOnObjs, PageBGObjs;
  int currentPage = -1;
  std::map<int32_t, engine::Handle<LobbyCard>> LobbyCardDic;
  std::vector<engine::Handle<LobbyCard>> DeckCardList;
  std::vector<engine::Handle<engine::Object>> DeckCardTransforms;
  std::vector<engine::Handle<engine::ui::Toggle>> DeckListToggle;
  engine::Handle<engine::Object> SwapArea;
  engine::Handle<engine::Object> SwapCardPos;
  engine::Handle<engine::Object> HaveCardList, NoneCardList;
  int CurrentToggle = -1;
  engine::Handle<LobbyCard> CurSelectCard;
  DeckCardSort sortOrder = DeckCardSort::CardGradeDessending;
  engine::Handle<engine::ui::Text> CardSortText;
  engine::Handle<engine::ui::Image> AsendingArrow, DesendingArrow;
  engine::Handle<engine::Object> MasteryIcon;
  engine::Handle<engine::ui::Text> MasteryPoint;
  engine::Handle<engine::ui::Text> CardCount;
  engine::Handle<engine::ui::Button> MasteryBtn;
  engine::Handle<engine::ui::Button> InfoBtn;
  engine::Handle<engine::ui::Text> InfoBtnText;
  engine::Handle<engine::ui::Button> UseCardBtn;
  engine::Handle<engine::ui::Button> UseEmoticonBtn;
  engine::Handle<engine::Object> SelectObj;
  engine::Handle<Swipe> swipe;
  engine::Handle<LobbyCard> PointingDeckCard;

  void SetMasteryIcon();
  void ClickDeck();
  void ClickDozoz();
  void ClickToggle(int toggleIndex);
  void OnClickSort();
  void OnClickCard(LobbyCard* card);
  void OnClickUseCard(LobbyCard* card);
  void OnClickUseCard() { OnClickUseCard(nullptr); }
  void OnClickCardInfo();
  void OnClickMastery();
  // Only a release over the page itself, not over one of its controls, ends a placement.
  void OnPointerUp(engine::ui::PointerEventData& data) override;
  // Takes the press of the bare page, so that its release comes back here.
  void OnPointerClick(engine::ui::PointerEventData&) override {}
  void ReleaseCard();
  void ResetReleaseCard();
  void SetScrollRefresh();
  void UpdateLobbyCard();
  void UpdateUserDeckRecv() { SetLobbyCardPosition(); }
  void SetLobbyCardPosition();

  // The emoticon tab: a cell per emoticon keyed by id (built on the tab's first load reply), the
  // in-use row's cells in slot order under their anchors, and the placement of one emoticon.
  std::map<int32_t, engine::Handle<LobbyEmoticon>> LobbyEmoticonDic;
  std::vector<engine::Handle<LobbyEmoticon>> UsedEmoticonList;
  std::vector<engine::Handle<engine::Object>> EmoticonTransforms;
  engine::Handle<LobbyEmoticon> CurSelectEmoticon;
  engine::Handle<engine::ui::Text> HaveEmoticonCount;
  engine::Handle<engine::Object> HaveEmoticonList, NoneEmoticonList;
  engine::Handle<engine::Object> SwapEmoticonArea;
  engine::Handle<engine::Object> SwapEmoticonPos;
  engine::Handle<LobbyEmoticon> PointingEmoticon;

  void ClickEmoticon();
  void SetEmoticonPage();
  void OnClickEmoticon(LobbyEmoticon* emoticon);
  void OnClickUseEmoticon(LobbyEmoticon* emoticon);
  void OnClickUseEmoticon() { OnClickUseEmoticon(nullptr); }
  void ReleaseEmoticon();
  void ResetRelaseEmoticon();
  void UpdateLobbyEmoticon();
  void RefreshEmoticon();
  void SetLobbyEmoticonPosition();

 protected:
  // Each time the page is shown (the lobby canvas comes back after a battle or a screen).
  void OnEnable() override { SetMasteryIcon(); }
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void CreateLobbyCard();
  LobbyCard* MakeCell();
  void InitializeToggleUI();
  void RecolorToggle(size_t index);
  void SetTabs(int tab);
  void SelectCard(LobbyCard& cell);
  engine::Routine KeepSelectionInView();
  void SetScrollEnabled(bool enabled);
  void CreateLobbyEmoticon();
  LobbyEmoticon* MakeEmoticonCell();
  void SelectEmotiocn(LobbyEmoticon& cell);
};

}  // namespace tavoril
