/*
 * Shows the cooperation screen over the lobby, fills it from the user data and the theme and item
 * tables, and starts matches from it. RefreshUI writes the widgets and stores the ticket count
 * that both start buttons test before they act. Quick matching sends its request directly, while
 * playing with friends goes through a popup held in this screen's own slot. Replies about a
 * numbered room are passed on to that popup. Both ways back to the lobby run LeaveForLobby inside
 * a UIChange.
 */
#include "lobby/cooperation/cooperation_ui.h"

#include <algorithm>

#include "data/string_util.h"
#include "data/tbl.h"
#include "lobby/cooperation/coop_reward_item.h"
#include "lobby/cooperation/friendly_matching_popup.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "net/network_manager.h"
#include "ui/popup/popup_manager.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using namespace lobby_ui;

constexpr const char* kNoTicketsTicker = "<color=#FF9B3A>더이상 협동전에 참여할 수 없습니다</color>";
constexpr const char* kPassHint =
    "<color=#E77027>시즌 패스</color>를 보유하면\n협동전 도전 횟수가 늘어납니다.";

// Switches the component's whole object, children included; an empty handle is skipped.
template <typename T>
void SetComponentShown(const engine::Handle<T>& component, bool shown) {
  if (auto* c = component.get()) c->GetObject().SetActive(shown);
}

// The dark point of both ways back: the lobby current again, the screen put away.
void LeaveForLobby() {
  // The screen is switched off, not destroyed, so its handles stay set and the next
  // SetCooperationUI can reuse it.
  LobbyScreens& screens = LobbyScreens::Instance();
  screens.SetLobbyUI();
  if (auto* canvas = screens.CooperationUICanvas.get()) {
    canvas->SetEnabled(false);
    canvas->GetObject().SetActive(false);
  }
}

}  // namespace

void CooperationUI::SetCooperationUI() {
  LobbyScreens& screens = LobbyScreens::Instance();
  // Read before ShowScreen, which is handed both handles to work on. A new screen refreshes itself
  // in Start, so just a reused one needs the explicit refresh below.
  const bool reused = screens.CooperationModeUI && screens.CooperationUICanvas;
  if (!screens.ShowScreen(kTemplate, screens.CooperationUICanvas, screens.CooperationModeUI)) return;
  if (reused) screens.CooperationModeUI->RefreshUI();
  // The callback looks the screen up again when the key is pressed instead of keeping a pointer,
  // so it does nothing once the screen is gone.
  UIManager::Instance()->SetBackKeyScreen(
      UIManager::BackKeyScreen::Cooperation, &screens.CooperationUICanvas->GetObject(), [] {
        if (auto* screen = LobbyScreens::Instance().CooperationModeUI.get()) screen->OnClickLobby();
      });
  screens.CoverLobby(screens.CooperationUICanvas.get());
}

void CooperationUI::RefreshUI() {
  const UserInfoManager& user = *UserInfoManager::Instance();
  const int32_t cleared = user.CurrentCooperationClearedRound;
  auto theme = TBL::COOPTHEMEDATA_TABLE::FindById(user.CurrentCooperationThemeID);
  // Without a theme row the banner, like the tooltip at the end, keeps what it had.
  if (theme) SetSprite(CooperationBannerImage, theme->CoopBannerID);

  // Stored for HasTickets. The count changes just with a refresh, so a new ticket total needs
  // RefreshUI before the start buttons notice it.
  COOPTicketCount = user.GetUserTicketItemCount(UserItemType::CoopTicket);
  const int32_t max = user.GetMaxUserTicketItemCount(UserItemType::CoopTicket);
  SetText(ChallengeCountText,
          StringUtil::Format("도전횟수 <color=#FFFF00>{0}</color>/{1}", COOPTicketCount, max));
  SetText(DozozPassInfoText, kPassHint);
  SetText(RecordRoundText, cleared <= 0 ? std::string("-") : std::to_string(cleared));

  const int32_t last = user.GetLastReceivedCooperationRewardRound();
  // Hidden until some reward has been received. The loop below gives it the icon of the reward
  // whose round equals last.
  SetComponentShown(RecordRoundRewardItemIcon, last > 0);
  int32_t maxRound = 0;
  for (size_t i = 0; i < RoundRewardItems.size(); ++i) {
    CoopRewardItem* cell = RoundRewardItems[i].get();
    if (!cell) continue;
    const auto reward = user.GettCooperationRoundRewardInfo(static_cast<int32_t>(i));
    // Cells are reused between refreshes, so a spare one is hidden here and shown again below when
    // a reward exists for its index.
    if (!reward) {
      cell->GetObject().SetActive(false);
      continue;
    }
    cell->GetObject().SetActive(true);
    maxRound = std::max(maxRound, reward->RewardRound);
    // A reward the item table lacks still counts towards the gauge; its cell keeps its look.
    if (!TBL::ITEMDATA_TABLE::FindById(reward->RewardID)) continue;
    if (last > 0 && last == reward->RewardRound)
      if (auto* icon = RecordRoundRewardItemIcon.get())
        icon->SetIcon(reward->RewardID, 0, PivotAlignment::TopLeft, PivotAlignment::BottomRight);
    if (auto* icon = cell->RewardItemIcon.get())
      icon->SetIcon(reward->RewardID, 0, PivotAlignment::TopLeft, PivotAlignment::BottomRight);
    SetComponentShown(cell->Block, false);
    SetComponentShown(cell->RecvRewardCheck, false);
    SetText(cell->RoundText, StringUtil::Format("{0}<color=#6EA5CA>R</color>", reward->RewardRound));
  }
  // With rewards at rounds 5, 10, 15 and 20 and round 10 cleared, the gauge gets 10 / 20 = 0.5.
  // The casts keep integer division from giving 0, and the maxRound test prevents a division by
  // zero.
  SetFill(RoundRewardGauge,
          cleared > 0 && maxRound > 0 ? static_cast<float>(cleared) / static_cast<float>(maxRound) : 0.0f);
  if (theme)
    if (auto* icon = CooperationInfo.get()) icon->string_ID = std::string(theme->CoopToolTipID);
}

bool CooperationUI::HasTickets() const {
  if (COOPTicketCount > 0) return true;
  PopupManager::Instance().ShowTicker(kNoTicketsTicker);
  return false;
}

void CooperationUI::OnClickQuickMatching() {
  if (!HasTickets()) return;
  // Quick matching passes 0 where a joining player passes a room number; ParseRoomNumber rejects
  // 0, so a typed number cannot be mistaken for it.
  NetworkManager::Instance()->SendBattleMatchingEnter(NT::BattleZoneType_Coop_Matching, 0);
}

void CooperationUI::OnClickJoinPlay() {
  if (!HasTickets()) return;
  // The slot belongs to this screen, so its popup is separate from the lobby's duel popup.
  FriendlyMatchingPopup::ShowInSlot(CooperationFriendlyMatchingPopup, NT::BattleZoneType_Coop_Friendly,
                                    LobbyScreens::Instance().CooperationUICanvas.get());
}

void CooperationUI::OnClickLobby() { UIManager::Instance()->UIChange({}, LeaveForLobby); }

void CooperationUI::ShowCooperationMatchingUI(NT::BattleZoneType zoneType) {
  // The zone type is captured by value, since the callback may run after this call has returned.
  UIManager::Instance()->UIChange({}, LeaveForLobby, [zoneType] {
    if (auto* hub = LobbyScreens::Instance().Hub()) hub->StartMatchingEffect(zoneType);
  });
}

void CooperationUI::SetCreateFriendlyMatchingRoomID(int32_t RoomID) {
  auto* popup = CooperationFriendlyMatchingPopup.get();
  // The popup hangs under the screen's canvas, so this test also fails when the popup is active
  // but the screen is hidden.
  if (popup && popup->GetObject().ActiveInHierarchy())
    popup->SetCreateMatchRoom(RoomID);
  else
    NetworkManager::Instance()->SendBattleMatchingExit();  // nobody would show the room
}

void CooperationUI::SetFriendlyMatchingExit() {
  if (auto* popup = CooperationFriendlyMatchingPopup.get()) popup->RecvCancelMatching();
}

void CooperationUI::SetFriendlyMatchingComplete() {
  if (auto* popup = CooperationFriendlyMatchingPopup.get()) popup->SetMatchingComplete();
}

}  // namespace tavoril
