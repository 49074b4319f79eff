// The lobby tour's steps. Each leads the player through the real lobby screens one highlighted
// control at a time and presses each through its own click, so the screens behave and send their
// requests as in play. A screen or control that does not come within the give-up time is logged
// and the tour goes on with its next step.
#include <string>
#include <type_traits>

#include "battle/flow/cards/card.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "lobby/box/card_pack_open_popup.h"
#include "lobby/box/card_pack_popup.h"
#include "lobby/box/lobby_card_pack_slot.h"
#include "lobby/card_info/card_level_up_ui.h"
#include "lobby/card_info/new_card_info_popup.h"
#include "lobby/deck/lobby_card.h"
#include "lobby/deck/lobby_deck_info.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/mastery/dozoz_level_up_popup.h"
#include "lobby/mastery/mastery.h"
#include "lobby/mastery/mastery_icon.h"
#include "lobby/mastery/mastery_level_up_popup.h"
#include "tutorial/tutorial_lobby_ui.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace eui = engine::ui;

// The collection card the tour levels up and puts into the deck.
constexpr int32_t kTourCard = 1010000;

// Gives the scene object behind a handle, whether the handle holds the object itself or a
// component on it. A handle whose target is gone gives null, which the waits treat as "not there
// yet".
template <typename T>
engine::Object* ObjectOf(const engine::Handle<T>& handle) {
  if constexpr (std::is_same_v<T, engine::Object>)
    return handle.get();
  else
    return handle ? &handle->GetObject() : nullptr;
}

// Lets a lookup that may return null be passed on without a check, as in ObjectOf(BoxPopup()).
engine::Object* ObjectOf(engine::Component* component) {
  return component ? &component->GetObject() : nullptr;
}

// An object under a hidden parent counts as hidden too. ObjectOf alone also finds hidden controls,
// so Shown is used where being visible is the condition.
engine::Object* Shown(engine::Object* o) { return o && o->ActiveInHierarchy() ? o : nullptr; }

template <typename T>
engine::Object* Shown(const engine::Handle<T>& handle) {
  return Shown(ObjectOf(handle));
}

// These lookups run anew at each use. Screens can close while a step waits, so a pointer kept
// across a co_await could be stale.
LobbyPanelHolder* Hub() { return LobbyScreens::Instance().Hub(); }
LobbyDeckInfo* DeckPage() { return LobbyDeckInfo::Current(); }
UIManager& UI() { return *UIManager::Instance(); }

// The steps use index 1 for the deck page and 2 for the PVP page. An index past the end gives
// null, so the press is given up instead of failing.
engine::Object* MenuButton(size_t index) {
  LobbyPanelHolder* hub = Hub();
  return hub && index < hub->rectList.size() ? ObjectOf(hub->rectList[index]) : nullptr;
}

engine::Object* FirstBoxSlot() {
  LobbyPanelHolder* hub = Hub();
  return hub && !hub->LobbyCardPackSlotList.empty() ? ObjectOf(hub->LobbyCardPackSlotList[0]) : nullptr;
}

engine::Object* PVPButton() {
  LobbyPanelHolder* hub = Hub();
  return hub ? hub->PVPBtn.get() : nullptr;
}

// The popup object can exist while hidden, so it counts only when it is active.
CardPackPopup* BoxPopup() {
  CardPackPopup* popup = CardPackPopup::GetPopup();
  return popup && popup->GetObject().ActiveInHierarchy() ? popup : nullptr;
}

// The UI manager's handle has a more general type, hence the cast, which also gives null for an
// empty handle. The screen counts as open only when its canvas is enabled as well.
CardPackOpenPopup* BoxOpening() {
  auto* screen = dynamic_cast<CardPackOpenPopup*>(UI().cardPackOpenPopup.get());
  auto* canvas = UI().CardPackOpenCanvas.get();
  return screen && Shown(&screen->GetObject()) && canvas && canvas->IsActiveAndEnabled() ? screen : nullptr;
}

// Null when the deck page is not there or the player's collection lacks the card; the step then
// gives up at the first press that needs it.
LobbyCard* CollectionCard() {
  LobbyDeckInfo* page = DeckPage();
  if (!page) return nullptr;
  auto it = page->LobbyCardDic.find(kTourCard);
  return it != page->LobbyCardDic.end() ? it->second.get() : nullptr;
}

NewCardInfoPopup* OpenCardInfo() {
  NewCardInfoPopup* popup = UI().cardInfoPopup.get();
  return popup && Shown(&popup->GetObject()) ? popup : nullptr;
}

Mastery* MasteryScreen() {
  Mastery* screen = Mastery::Current();
  return screen && Shown(&screen->GetObject()) ? screen : nullptr;
}

// Runs the button's own handlers directly, for places where the highlighted object is not the
// button that has to react. A missing button does nothing.
void Click(const engine::Handle<eui::Button>& button) {
  if (auto* b = button.get()) b->onClick.Invoke();
}

// A press that also puts the speaker box away.
std::function<void(engine::Object&)> HushedClick(TutorialOverlay& overlay) {
  // The returned function holds a reference to the overlay, so it must not outlive it; here it is
  // handed to presses awaited by the overlay's own routines.
  return [&overlay](engine::Object& control) {
    TutorialOverlay::Show(overlay.DozozBox, false);
    InvokeClick(control);
  };
}

}  // namespace

// Leads through opening a box: slot, open, receive, the opening screen and its close button. The
// tutorial step is set before the tour begins, so a tour broken off midway still counts as
// reached.
engine::Routine TutorialLobbyUI::Step_1() {
  UserInfoManager::Instance()->SetTutorialStep(TutorialID::LobbyEnd);
  co_await engine::Seconds(2);
  co_await TouchCheckTweenerWait(Speak("Tutorial_Info0012"));

  // Press reports through this flag: false means it gave up, and the step must not go on to
  // controls that depend on the missing one.
  bool pressed = false;
  co_await Press("the first box slot", FirstBoxSlot, pressed, [this](engine::Object& slot) {
    Show(DozozBox, false);
    // The slot reacts through its own OnClick, so the press calls that in place of the usual
    // click.
    if (auto* s = slot.GetComponent<LobbyCardPackSlot>()) s->OnClick();
  });
  // NextStep returns nothing, so co_return just calls it and ends this routine; the rest of the
  // step is skipped.
  if (!pressed) co_return NextStep();

  // WaitFor hands its result back here, null after giving up. It is only tested, as the controls
  // are looked up again when pressed.
  engine::Object* found = nullptr;
  co_await WaitFor(
      "the box popup", [] { return ObjectOf(BoxPopup()); }, 0.5, found);
  if (!found) co_return NextStep();
  co_await engine::Seconds(1);
  co_await Press(
      "the box popup's open button", [] { return BoxPopup() ? ObjectOf(BoxPopup()->OpenBtn) : nullptr; },
      pressed);
  if (!pressed) co_return NextStep();
  co_await engine::Seconds(3);

  // The box is ready: its receive button opens it with the same request as the open button.
  co_await WaitFor(
      "the box popup's receive button", [] { return BoxPopup() ? Shown(BoxPopup()->ReceiveBtn) : nullptr; },
      0.1, found);
  if (!found) co_return NextStep();
  co_await Press(
      "the box popup's receive button", [] { return BoxPopup() ? Shown(BoxPopup()->ReceiveBtn) : nullptr; },
      pressed,
      [](engine::Object&) {
        // Fetched again at the tap, since the popup may have closed after the highlight was laid.
        if (CardPackPopup* popup = BoxPopup()) Click(popup->OpenBtn);
      });
  if (!pressed) co_return NextStep();

  co_await WaitFor(
      "the box opening screen", [] { return ObjectOf(BoxOpening()); }, 0, found);
  if (!found) co_return NextStep();
  co_await engine::Seconds(1);
  // The player taps through the opening by themselves; the finger shows where.
  if (auto* finger = FingerTouch.get()) {
    // The finger is placed by hand because no control is being highlighted yet. The rotation is
    // reset as an earlier pointer may have left it turned.
    eui::RectOf(*finger).SetAnchoredPosition({kBoxOpeningFinger.x, kBoxOpeningFinger.y});
    finger->GetTransform().localRotation = engine::Quat::Identity();
    finger->SetActive(true);
  }
  // The close button counts only once shown, so this wait also spans the time the player needs to
  // tap through the opening.
  co_await Press(
      "the box opening screen's close button",
      [] { return BoxOpening() ? Shown(BoxOpening()->CloseBtn) : nullptr; }, pressed);
  if (!pressed) co_return NextStep();
  co_await engine::Seconds(1);
  NextStep();
}

// Leads through levelling up the tour's card and putting it into the deck. Each press opens the
// screen the next one needs, so the order is fixed.
engine::Routine TutorialLobbyUI::Step_2() {
  co_await TouchCheckTweener(Speak("Tutorial_Info0013"));
  co_await TouchCheckTweenerWait(Speak("Tutorial_Info0014"));

  // First among the collection, so it shows at the top of the deck page.
  if (LobbyCard* card = CollectionCard()) card->GetObject().SetAsFirstSibling();
  bool pressed = false;
  // The speaker box goes away with this press, so that it does not cover the deck page.
  co_await Press(
      "the deck page's menu button", [] { return MenuButton(1); }, pressed, HushedClick(*this));
  if (!pressed) co_return NextStep();
  co_await engine::Seconds(1);

  // The highlight lies on the card's mask; the tap selects the card as its own button would.
  co_await Press(
      "collection card 1010000",
      [] {
        LobbyCard* card = CollectionCard();
        return card ? card->GetObject().Find("Card/CardMask") : nullptr;
      },
      pressed,
      [](engine::Object&) {
        // The tap lands on the mask but is passed to the card's button, looked up anew in case the
        // list was rebuilt.
        if (LobbyCard* card = CollectionCard()) Click(card->button);
      });
  if (!pressed) co_return NextStep();

  engine::Object* found = nullptr;
  // The info button belongs to the panel of the selected card, so the step waits until that panel
  // is visible before pointing at it.
  co_await WaitFor(
      "the selected card's panel", [] { return DeckPage() ? Shown(DeckPage()->SelectObj) : nullptr; }, 0.1,
      found);
  if (!found) co_return NextStep();
  co_await engine::Seconds(0.5);
  co_await Press(
      "the selected card's info button", [] { return DeckPage() ? ObjectOf(DeckPage()->InfoBtn) : nullptr; },
      pressed);
  if (!pressed) co_return NextStep();

  co_await WaitFor(
      "the card info popup", [] { return ObjectOf(OpenCardInfo()); }, 0.1, found);
  if (!found) co_return NextStep();
  co_await engine::Seconds(0.5);
  co_await Press(
      "the card info popup's level-up button",
      [] { return OpenCardInfo() ? OpenCardInfo()->LevelupOnBtn.get() : nullptr; }, pressed);
  if (!pressed) co_return NextStep();
  co_await engine::Seconds(3);

  // The button is offered only while the level-up screen is shown, so the press also waits for the
  // screen itself.
  co_await Press(
      "the card level-up screen's close button",
      [] {
        CardLevelUpUI* screen = UI().cardLevelUpUI.get();
        return screen && Shown(&screen->GetObject()) ? ObjectOf(screen->CloseBtn) : nullptr;
      },
      pressed);
  if (!pressed) co_return NextStep();
  co_await engine::Seconds(2);

  // If this popup does not come in time, the whole rest of the step is skipped, including putting
  // the card into the deck.
  co_await WaitFor(
      "the avatar level-up popup", [] { return ObjectOf(DozozLevelUpPopup::GetPopup()); }, 0.1, found);
  if (!found) co_return NextStep();
  co_await engine::Seconds(3);
  // Looked up again after the three seconds; if the popup has closed by then, the tour goes
  // straight on to the use button.
  if (DozozLevelUpPopup* popup = DozozLevelUpPopup::GetPopup()) {
    Show(UITargetTingImage, false);
    if (eui::Canvas* canvas = LobbyScreens::Instance().LobbyUICanvas())
      if (auto* finger = FingerTouch.get()) {
        // Turns the popup's world position into the canvas's own space, where the finger is
        // placed; the depth is dropped.
        const engine::Vec3 at = canvas->GetObject().InverseTransformPoint(popup->GetObject().Position());
        eui::RectOf(*finger).SetAnchoredPosition({at.x, at.y});
        finger->GetTransform().localRotation = engine::Quat::Identity();
        finger->SetActive(true);
      }
    // There is no text to finish, so this waits for a tap alone, wherever it lands.
    co_await TouchCheckTweener(nullptr);
    // The tap may have closed the popup already, so it is fetched once more and closed only if it
    // is still there.
    if (DozozLevelUpPopup* open = DozozLevelUpPopup::GetPopup()) open->Close();
    Show(FingerTouch, false);
  }
  co_await engine::Seconds(0.5);

  // Use puts the card in the deck page's swap area; the first deck cell then takes it.
  co_await Press(
      "the card info popup's use button",
      [] { return OpenCardInfo() ? ObjectOf(OpenCardInfo()->UseBtn) : nullptr; }, pressed);
  if (!pressed) co_return NextStep();
  co_await engine::Seconds(0.5);
  co_await Press(
      "the first deck card",
      [] {
        LobbyDeckInfo* page = DeckPage();
        // An empty deck list gives null, so the press is given up instead of reading a first entry
        // that does not exist.
        LobbyCard* cell = page && !page->DeckCardList.empty() ? page->DeckCardList[0].get() : nullptr;
        return cell ? ObjectOf(cell->button) : nullptr;
      },
      pressed);
  if (!pressed) co_return NextStep();
  // Lets the frame of the last click end before the next step begins.
  co_await engine::NextFrame();
  NextStep();
}

// Leads through learning a mastery and back to the PVP page.
engine::Routine TutorialLobbyUI::Step_3() {
  // Step_2 may have given up before the press that hides the speaker box, so it is hidden here
  // again.
  Show(DozozBox, false);
  bool pressed = false;
  co_await Press(
      "the mastery button", [] { return DeckPage() ? ObjectOf(DeckPage()->MasteryBtn) : nullptr; }, pressed);
  if (!pressed) co_return NextStep();
  co_await engine::Seconds(1);

  // Inside the mastery screen positions are seen from its root.
  engine::Object* screen = nullptr;
  // Unlike in the other steps, the object found is used afterwards: it is the root passed to the
  // presses on this screen.
  co_await WaitFor(
      "the mastery screen", [] { return ObjectOf(MasteryScreen()); }, 0.1, screen);
  if (!screen) co_return NextStep();
  co_await Press(
      "the first mastery icon",
      [] {
        Mastery* m = MasteryScreen();
        MasteryIcon* icon = m && !m->MasteryIconList.empty() ? m->MasteryIconList[0].get() : nullptr;
        return icon ? icon->GetObject().Find("MasteryIcon") : nullptr;
      },
      pressed,
      [](engine::Object&) {
        // The highlight lies on the icon's picture, a child object, while the click goes to the
        // icon's button; both are looked up on their own.
        Mastery* m = MasteryScreen();
        if (MasteryIcon* icon = m && !m->MasteryIconList.empty() ? m->MasteryIconList[0].get() : nullptr)
          Click(icon->MasterIconBtn);
      },
      screen);
  if (!pressed) co_return NextStep();
  co_await engine::Seconds(1);

  engine::Object* found = nullptr;
  co_await WaitFor(
      "the mastery popup", [] { return ObjectOf(MasteryLevelUpPopup::GetPopup()); }, 0.1, found);
  if (!found) co_return NextStep();
  // The root found earlier may be gone after the waits, so it is fetched again before it is passed
  // on. A closed mastery screen ends the step.
  if (!(screen = ObjectOf(MasteryScreen()))) co_return NextStep();
  co_await Press(
      "the mastery popup's learn button",
      [] {
        return MasteryLevelUpPopup::GetPopup() ? ObjectOf(MasteryLevelUpPopup::GetPopup()->useBtn) : nullptr;
      },
      pressed, {}, screen);
  // The empty function leaves the usual click in place; it is given only so that the root can
  // follow it.
  if (!pressed) co_return NextStep();
  if (!(screen = ObjectOf(MasteryScreen()))) co_return NextStep();
  co_await Press(
      "the mastery screen's close button",
      [] { return MasteryScreen() ? ObjectOf(MasteryScreen()->CloseBtn) : nullptr; }, pressed, {}, screen);
  if (!pressed) co_return NextStep();
  co_await engine::Seconds(1);

  // Goes to the PVP page, where the button of Step_4 is.
  co_await Press(
      "the PVP page's menu button", [] { return MenuButton(2); }, pressed, HushedClick(*this));
  if (!pressed) co_return NextStep();
  co_await engine::Seconds(1);
  NextStep();
}

// Sends the player to the PVP button. It does not call NextStep, so the chain of steps stops here
// whether the press came or not, and the flag is not read.
engine::Routine TutorialLobbyUI::Step_4() {
  co_await engine::Seconds(1);
  co_await TouchCheckTweenerWait(Speak("Tutorial_Info0015"));
  bool pressed = false;
  co_await Press("the PVP button", PVPButton, pressed, HushedClick(*this));
}

// Points at the PVP button a second time, with one free tap before the real press. Like Step_4 it
// ends without NextStep.
engine::Routine TutorialLobbyUI::Step_5() {
  co_await engine::Seconds(1);
  co_await TouchCheckTweenerWait(Speak("Tutorial_Info0017"));
  engine::Object* button = nullptr;
  co_await WaitFor("the PVP button", PVPButton, 0, button);
  if (!button) co_return;
  eui::Canvas* canvas = LobbyScreens::Instance().LobbyUICanvas();
  // The highlight is laid before the free tap, so the player already sees the button while nothing
  // has to be hit. Without a canvas it waits for the press to lay it.
  if (UITargetTingImage && canvas) LayHighlightOnButton(*UITargetTingImage, *button, canvas->GetObject());
  // The first tap, wherever it lands, only continues; the press takes a tap on the highlight.
  co_await TouchCheckTweener(nullptr);
  bool pressed = false;
  co_await Press("the PVP button", PVPButton, pressed, HushedClick(*this));
}

// Speaks the closing line and gives the lobby back to the player.
engine::Routine TutorialLobbyUI::TutorialEnd() {
  co_await engine::Seconds(1);
  Show(DozozBox, true);
  // Removes the previous line before the box is filled again, so old text does not show in it.
  EmptyText();
  HideHighlightAndFinger();
  co_await TouchCheckTweener(Speak("Tutorial_Info0018"));
  Show(DozozBox, false);
  // Input comes back only after the closing line has been tapped away, so that tap cannot set off
  // a lobby control.
  SetLobbyInput(true);
  UI().IsTutorial = false;
  // Set last, when the box is hidden and the lobby is free, so leaving during the closing line
  // does not count as finishing the tutorial.
  UserInfoManager::Instance()->SetTutorialStep(TutorialID::EndTutorial);
}

}  // namespace tavoril
