/*
 * Drives the numbered room popup: a choice panel that leads to a create panel or a join panel, for
 * duels and cooperation alike. A panel swap plays the old panel's tween back, switches the objects
 * in the callback and then plays the new one forward. Creating and leaving a room wait for the
 * server, whose answers arrive through SetCreateMatchRoom and RecvCancelMatching; opening and
 * leaving the join panel is local. MatchingBattleZoneType is None once the popup is closed or
 * matched, and CompleteMatch keeps a matched popup open. SetPopup resets both for a new use.
 */
#include "lobby/cooperation/friendly_matching_popup.h"

#include <charconv>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "net/net_utils.h"
#include "net/network_manager.h"
#include "ui/popup/popup_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using lobby_ui::SetShown;
using lobby_ui::SetText;

// The texts are string literals, so the tween callbacks in OpenFromChoice can hold the bare
// pointers for as long as they like.
struct RoomTexts {
  const char* createTitle;
  const char* createMessage;
  const char* joinTitle;
  const char* joinMessage;
};

constexpr RoomTexts kDuelRoom{"친선전 매칭 대기중", "상대방의 참가를 기다리는 중입니다\n방 번호를 알려주세요",
                              "친선전 도전하기", "도전할 방 번호를 입력하세요"};
constexpr RoomTexts kCoopRoom{"협동전 매칭 대기중", "함께 할 멤버를 기다리는 중입니다\n방 번호를 알려주세요",
                              "협동전 참여하기", "참여할 방 번호를 입력하세요"};

// Returns a reference, so the fallback is static: a local string would be gone when the caller
// reads it.
const std::string& TemplatePath() {
  static const std::string fallback = "UI/FriendlyMatchingPopup";
  auto it = PrefabConstData::dic.find(FriendlyMatchingPopup::kTemplate);
  return it != PrefabConstData::dic.end() ? it->second : fallback;
}

// Runs `then` once the panel's tween has played back, or at once when it has nothing to play.
void CloseThen(const engine::Handle<TweenScale>& tween, std::function<void()> then) {
  // Without a tween to play, the callback runs before CloseThen returns. Callers must therefore
  // finish the state it reads before they call.
  if (auto* t = tween.get(); t && t->tw)
    t->Reverse(std::move(then));
  else
    then();
}

void OpenThen(const engine::Handle<TweenScale>& tween, std::function<void()> then = {}) {
  if (auto* t = tween.get(); t && t->tw)
    t->Forward(std::move(then));
  else if (then)
    then();
}

template <typename T>
void SetGraphicShown(const engine::Handle<T>& graphic, bool shown) {
  if (auto* g = graphic.get()) g->GetObject().SetActive(shown);
}

// Reads the panel's own flag, which stays true for an open panel even while the popup above it is
// hidden.
bool PanelActive(const engine::Handle<engine::Object>& panel) { return panel && panel->ActiveSelf(); }

}  // namespace

FriendlyMatchingPopup* FriendlyMatchingPopup::ShowFriendlyMatchingPopup(NT::BattleZoneType type) {
  // Each holder keeps its own instance, so the template is not taken from the popup cache.
  engine::Object* made = ResourceManager::Instance().InstantiatePrefab(TemplatePath());
  auto* popup = UIPopupBase::ShowPopup<FriendlyMatchingPopup>(made, POPUP_TYPE::Normal, {}, true);
  if (popup) popup->SetPopup(type);
  return popup;
}

// Keeps one popup per slot. The first call makes it and stores its handle in the caller's slot;
// later calls push the same popup again. Returns null, with the slot still empty, when the popup
// can't be made.
FriendlyMatchingPopup* FriendlyMatchingPopup::ShowInSlot(engine::Handle<FriendlyMatchingPopup>& slot,
                                                         NT::BattleZoneType type,
                                                         engine::ui::Canvas* canvas) {
  FriendlyMatchingPopup* popup = slot.get();
  if (!popup) {
    // This path already runs SetPopup inside ShowFriendlyMatchingPopup, so it returns without a
    // second reset.
    popup = ShowFriendlyMatchingPopup(type);
    if (!popup) return nullptr;
    slot = popup->GetHandle<FriendlyMatchingPopup>();
    if (canvas) popup->GetObject().SetParent(&canvas->GetObject(), true);
    return popup;
  }
  popup->PushPopup();
  if (canvas) popup->GetObject().SetParent(&canvas->GetObject(), true);
  // Activated before SetPopup, which starts the choice panel's opening tween.
  popup->GetObject().SetActive(true);
  popup->SetPopup(type);
  return popup;
}

void FriendlyMatchingPopup::SetFriendlyMatchingPopup() {
  LobbyScreens& screens = LobbyScreens::Instance();
  ShowInSlot(screens.friendlyMatchingPopup, NT::BattleZoneType_PVP_Friendly, screens.LobbyUICanvas());
}

// Brings a reused popup back to its first state: whichever panel, image or hidden button the last
// use left behind is undone here. The zone type must be set again because closing and completing
// both clear it.
void FriendlyMatchingPopup::SetPopup(NT::BattleZoneType type) {
  if (auto* bg = Bg.get()) {
    bg->SetAnchoredPosition({0, 0});
    bg->SetSize({0, 0});
  }
  GetObject().GetTransform().localRotation = engine::Quat::Identity();
  SetShown(MatchSelect, true);
  OpenThen(MatchSelectTween);
  SetShown(CreateMatchRoom, false);
  SetShown(JoinMatchRoom, false);
  SetWaiting(false, false);
  SetButtonsShown(true);
  MatchingBattleZoneType = type;
  // A popup shown again starts a new match: it can be closed until that one completes.
  CompleteMatch = false;
}

void FriendlyMatchingPopup::SetButtonsShown(bool shown) {
  SetGraphicShown(CreateMatchRoomCancelBtn, shown);
  SetGraphicShown(JoinMatchRoomEnterBtn, shown);
  SetGraphicShown(JoinMatchRoomCancelBtn, shown);
}

void FriendlyMatchingPopup::SetWaiting(bool waiting, bool checked) {
  SetGraphicShown(WatingImage, waiting);
  SetGraphicShown(CheckImage, checked);
}

// Sends the request and leaves the choice panel up. The create panel opens when the room number
// arrives in SetCreateMatchRoom.
void FriendlyMatchingPopup::OnClickCreateMatchRoom() {
  if (MatchingBattleZoneType == NT::BattleZoneType_None) return;
  NetworkManager::Instance()->SendBattleMatchingEnter(MatchingBattleZoneType, 0);
}

void FriendlyMatchingPopup::OpenFromChoice(const engine::Handle<engine::Object>& panel,
                                           const engine::Handle<TweenScale>& tween,
                                           const engine::Handle<engine::ui::Text>& title,
                                           const char* titleText,
                                           const engine::Handle<engine::ui::Text>& message,
                                           const char* messageText) {
  // The references point at members of the popup, so they are captured by copy, and the popup
  // itself as a handle: it may be destroyed while the tween plays, and then the callback stops at
  // the null test.
  CloseThen(MatchSelectTween, [self = GetHandle<FriendlyMatchingPopup>(), panel, tween, title, titleText,
                               message, messageText] {
    auto* p = self.get();
    if (!p) return;
    SetShown(p->MatchSelect, false);
    // The room the server made replaces a join panel opened while it was on its way.
    SetShown(p->CreateMatchRoom, false);
    SetShown(p->JoinMatchRoom, false);
    SetShown(panel, true);
    SetText(title, titleText);
    SetText(message, messageText);
    OpenThen(tween, [self] {
      // A completion that came while the panel opened keeps its check.
      if (auto* q = self.get(); q && !q->CompleteMatch) q->SetWaiting(true, false);
    });
  });
}

void FriendlyMatchingPopup::SetCreateMatchRoom(int32_t RoomId) {
  // Closed before the server made the room: the player leaves it rather than wait in it unseen.
  if (MatchingBattleZoneType == NT::BattleZoneType_None) {
    NetworkManager::Instance()->SendBattleMatchingExit();
    return;
  }
  const RoomTexts& texts = IsDuelRoom() ? kDuelRoom : kCoopRoom;
  // This label is where the number is kept: OnClickCopyRoomNumber reads it back from here.
  SetText(RoomNumer, std::to_string(RoomId));
  OpenFromChoice(CreateMatchRoom, CreateMatchRoomTween, Create_TitleText, texts.createTitle,
                 Create_MessageText, texts.createMessage);
}

void FriendlyMatchingPopup::OnClickCopyRoomNumber() {
  if (auto* number = RoomNumer.get()) ClipboardExtension::CopyToClipboard(number->GetText());
}

// Nothing is sent yet; the server hears of the player when OnClickJoinEnterMatchRoom sends the
// number.
void FriendlyMatchingPopup::OnClickJoinMatchRoom() {
  const RoomTexts& texts = IsDuelRoom() ? kDuelRoom : kCoopRoom;
  OpenFromChoice(JoinMatchRoom, JoinMatchRoomTween, Join_TitleText, texts.joinTitle, Join_MessageText,
                 texts.joinMessage);
}

// Accepts plain decimal digits from 1 to 2147483647. "42" gives 42 and "007" gives 7, while "12a",
// "-5" and " 7" fail the digit test, "0" fails the range test and "2147483648" makes from_chars
// report an error.
std::optional<int32_t> FriendlyMatchingPopup::ParseRoomNumber(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc{} || end != text.data() + text.size() || number <= 0) return std::nullopt;
  return number;
}

void FriendlyMatchingPopup::OnClickJoinEnterMatchRoom() {
  auto* field = inputField.get();
  if (!field || field->GetText().empty()) return;
  const std::optional<int32_t> number = ParseRoomNumber(field->GetText());
  // A number that can't be parsed is dropped without a message, and the panel stays open for
  // another try.
  if (!number) return;
  NetworkManager::Instance()->SendBattleMatchingEnter(MatchingBattleZoneType, *number);
}

void FriendlyMatchingPopup::BackToChoice(const engine::Handle<TweenScale>& from,
                                         const engine::Handle<engine::Object>& panel) {
  SetWaiting(false, false);
  // Worked out now, while both handles are at hand, and carried into the callback as a plain flag.
  // It limits the clearing of the input field to a return from the join panel.
  const bool fromJoin = panel == JoinMatchRoom;
  CloseThen(from, [self = GetHandle<FriendlyMatchingPopup>(), panel, fromJoin] {
    auto* p = self.get();
    if (!p) return;
    SetShown(panel, false);
    SetShown(p->MatchSelect, true);
    OpenThen(p->MatchSelectTween);
    if (auto* field = p->inputField.get(); field && fromJoin) field->SetText("");
  });
}

// Serves the cancel buttons of both panels and the close button. Outside the create panel no exit
// is sent, and the popup goes straight back to the choice.
void FriendlyMatchingPopup::OnClickCancelMatching() {
  if (!PanelActive(CreateMatchRoom)) {
    BackToChoice(JoinMatchRoomTween, JoinMatchRoom);
    return;
  }
  // The room stays open until the server confirms the exit.
  NetworkManager::Instance()->SendBattleMatchingExit();
}

void FriendlyMatchingPopup::RecvCancelMatching() { BackToChoice(CreateMatchRoomTween, CreateMatchRoom); }

void FriendlyMatchingPopup::SetMatchingComplete() {
  // Set before the images change: a panel may still be opening, and its callback reads this flag
  // to decide whether to show the waiting image.
  CompleteMatch = true;
  MatchingBattleZoneType = NT::BattleZoneType_None;
  SetWaiting(false, true);
  SetButtonsShown(false);
}

void FriendlyMatchingPopup::RecvBattleEntryFail() {
  if (!CompleteMatch) return;
  CompleteMatch = false;
  // Calls the base directly, since the override below would also cancel or play back a panel.
  UIPopupBase::OnClick_Close();
}

void FriendlyMatchingPopup::OnClick_Close() {
  // Cleared first, so that a room number arriving after the close makes SetCreateMatchRoom leave
  // the room.
  MatchingBattleZoneType = NT::BattleZoneType_None;
  // A completed match is entering its battle: the popup stays until the lobby goes.
  if (CompleteMatch) return;
  if (PanelActive(MatchSelect)) {
    // The object is switched off after the shrink has played; the handle guards against its being
    // destroyed before that.
    CloseThen(MatchSelectTween, [self = GetObject().GetHandle()] {
      if (self) self->SetActive(false);
    });
  } else {
    OnClickCancelMatching();
  }
  // Reached from both branches, without waiting for a tween or for the server's answer to an exit.
  UIPopupBase::OnClick_Close();
}

}  // namespace tavoril
