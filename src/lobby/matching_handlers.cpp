/*
 * Takes the server's replies on matchmaking and steers the lobby view that waits for them. An
 * accepted enter stores the matching id in NetworkManager, and its battle type picks the view to
 * update; an accepted exit stops those views and clears the id. A completed match goes to the
 * friendly popup if it is open, then to the cooperation friendly matching, and otherwise closes
 * the waiting UI. A nonzero result shows a message and ends the handler before any of this.
 */
#include "lobby/matching_handlers.h"

#include "data/string_util.h"
#include "net/handler_rows.h"
#include "lobby/cooperation/cooperation_ui.h"
#include "lobby/cooperation/friendly_matching_popup.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "ui/popup/system_popup.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

const bool registered = PacketHandler::AddRegistrar(&MatchingHandlers::Register);

// Null also when the popup exists but is hidden, so callers treat a hidden popup as gone.
FriendlyMatchingPopup* OpenFriendlyPopup() {
  auto* popup = LobbyScreens::Instance().friendlyMatchingPopup.get();
  return popup && popup->GetObject().ActiveInHierarchy() ? popup : nullptr;
}

}  // namespace

void MatchingHandlers::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_Matching_Enter>(table, OnRecvBattleMatchingEnter);
  AddHandler<NT::S2C_Matching_Exit>(table, OnRecvBattleMatchingExit);
  AddHandler<NT::S2C_Matching_Complete>(table, OnRecvBattleMatchingComplete);
}

void MatchingHandlers::OnRecvBattleMatchingEnter(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_Matching_Enter>();
  if (!view) return;
  NetworkManager& net = *NetworkManager::Instance();
  // Done before the result is looked at, so it is reported for a refused request as well.
  net.SetPacketResponseInfo(NT::MAIN_COMMAND_MATCHING, NT::SUB_CMD_MATCHING_C2S_MATCHING_ENTER, true);
  const NT::S2C_Matching_Enter& m = **view;
  if (m.Result() != 0) {
    SystemPopup::ShowPopup(StringUtil::Format("Matching Request Fail - [{0}]", m.Result()));
    return;
  }
  LobbyScreens& screens = LobbyScreens::Instance();
  // The id is stored inside the four known cases, not ahead of the switch, so an unknown type
  // leaves the earlier id in place.
  switch (static_cast<NT::BattleZoneType>(m.Type())) {
    case NT::BattleZoneType_PVP_Friendly:
      net.SetBattleMatchingID(m.NID());
      if (auto* popup = OpenFriendlyPopup())
        popup->SetCreateMatchRoom(m.NID());
      else
        net.SendBattleMatchingExit();  // the popup went before the room came: nobody would show it
      break;
    case NT::BattleZoneType_PVP_Matching:
      net.SetBattleMatchingID(m.NID());
      if (auto* hub = screens.Hub()) hub->StartMatchingEffect(NT::BattleZoneType_PVP_Matching);
      break;
    case NT::BattleZoneType_Coop_Friendly:
      net.SetBattleMatchingID(m.NID());
      screens.SetCooperationFriendlyMatchingCreateRoomID(m.NID());
      break;
    case NT::BattleZoneType_Coop_Matching:
      net.SetBattleMatchingID(m.NID());
      if (auto* screen = screens.CooperationModeUI.get())
        screen->ShowCooperationMatchingUI(NT::BattleZoneType_Coop_Matching);
      break;
    default:
      break;
  }
}

void MatchingHandlers::OnRecvBattleMatchingExit(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_Matching_Exit>();
  if (!view) return;
  NetworkManager& net = *NetworkManager::Instance();
  net.SetPacketResponseInfo(NT::MAIN_COMMAND_MATCHING, NT::SUB_CMD_MATCHING_C2S_MATCHING_EXIT, true);
  // A refused cancel returns with the id and the waiting views untouched, so the wait stays on
  // screen.
  if ((*view)->Result() != 0) {
    SystemPopup::ShowPopup(StringUtil::Format("Matching Request Cancel Fail - [{0}]", (*view)->Result()));
    return;
  }
  LobbyScreens& screens = LobbyScreens::Instance();
  // The type of the matching is not looked up here, so each view that could be waiting is told to
  // stop.
  if (auto* popup = OpenFriendlyPopup()) popup->RecvCancelMatching();
  screens.SetCooperationFriendlyMatchingExit();
  screens.CloseMatchingWaitUI();
  net.SetBattleMatchingID(0);
}

void MatchingHandlers::OnRecvBattleMatchingComplete(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_Matching_Complete>();
  if (!view) return;
  if ((*view)->Result() != 0) {
    SystemPopup::ShowPopup(StringUtil::Format("Matching Complete Fail - [{0}]", (*view)->Result()));
    return;
  }
  LobbyScreens& screens = LobbyScreens::Instance();
  // The order matters: an open friendly popup takes the completion and the rest is skipped.
  if (auto* popup = OpenFriendlyPopup()) {
    popup->SetMatchingComplete();
    return;
  }
  // True means the cooperation side took the completion, and the general waiting UI is then left
  // alone.
  if (screens.SetCooperationFriendlyMatchingComplete()) return;
  screens.CloseMatchingWaitUI();
}

}  // namespace tavoril
