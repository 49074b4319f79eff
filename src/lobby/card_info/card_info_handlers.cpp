/*
 * Applies the server's replies to a card level-up and to a change of the preferred card. Register
 * adds both handlers and a hook that frees the level-up request's guard when the session drops. An
 * accepted level-up goes into the user's items and card record first; its experience, levels and
 * mastery then go to the level-up screen, or straight into the user's totals when no experience
 * came. The popup, the deck page and the hub are refreshed last, so they draw from data already
 * updated.
 */
#include "lobby/card_info/card_info_handlers.h"

#include <vector>

#include "app/services/analytics_event_manager.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "lobby/card_info/new_card_info_popup.h"
#include "lobby/deck/lobby_card.h"
#include "lobby/deck/lobby_deck_info.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "net/handler_rows.h"
#include "net/network_manager.h"
#include "net/network_validator.h"
#include "net/packet_handler.h"
#include "net/session_manager.h"
#include "ui/popup/popup_manager.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

// Initialising this constant is what hands Register to the packet handler; the value itself
// carries nothing.
const bool registered = PacketHandler::AddRegistrar(&CardInfoHandlers::Register);

// The level-up is paid: its guard holds until the reply, or until the connection is lost.
void ReleaseCardUpgradeGuard() {
  // The guard is keyed by the request's id, not the reply's, split into its main and sub parts.
  const PacketId request = MessageTraits<NT::C2S_User_Card_Upgrade>::id;
  NetworkManager::Instance()->SetPacketResponseInfo(static_cast<uint8_t>(MainOf(request)),
                                                    static_cast<uint8_t>(SubOf(request)), true);
}

// Null for a popup that exists but is hidden, so callers touch it only while it is on screen.
NewCardInfoPopup* OpenPopup() {
  auto* popup = UIManager::IsInstancing() ? UIManager::Instance()->cardInfoPopup.get() : nullptr;
  return popup && popup->GetObject().ActiveInHierarchy() ? popup : nullptr;
}

}  // namespace

void CardInfoHandlers::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_User_Card_Upgrade>(table, OnRecvCardUpgrade);
  AddHandler<NT::S2C_User_PreferCard_Change>(table, OnRecvPreferCardChange);
  // Runs on the thread that saw the loss; the guard table takes its own lock.
  if (SessionManager::IsInstancing())
    SessionManager::Instance()->OnSessionDisconnected.push_back([] {
      if (NetworkManager::IsInstancing()) ReleaseCardUpgradeGuard();
    });
}

void CardInfoHandlers::OnRecvCardUpgrade(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Card_Upgrade>();
  if (!view) return;
  // Freed before the result is read, so a refused level-up can be asked for again.
  ReleaseCardUpgradeGuard();
  if (auto* validator = NetworkManager::Instance()->Validator) validator->ValidateSign(ValidateEnum::USER_DECK_UPDATE);
  const NT::S2C_User_Card_Upgrade& m = **view;
  UserInfoManager& user = *UserInfoManager::Instance();
  if (m.NResult() != 0) {
    PopupManager::Instance().ShowTicker(StringUtil::Format("Card Upgrade Error : {0}", m.NResult()));
  } else {
    int32_t exp = 0, mastery = 0;
    std::vector<UserItemInfo> items;
    if (const auto* list = m.StChangedItemInfoList())
      for (const NT::ItemInfo* item : *list) {
        if (!item) continue;
        auto row = TBL::ITEMDATA_TABLE::FindById(item->ItemID());
        // An item without a table row counts as type None and is stored like an ordinary item.
        const auto type = row ? static_cast<UserItemType>(row->ItemType) : UserItemType::None;
        // Experience and mastery are held back from the item list. Each is assigned, not summed,
        // so a second entry of the same type replaces the first.
        if (type == UserItemType::Exp)
          exp = item->ItemCount();
        else if (type == UserItemType::MasteryPoint)
          mastery = item->ItemCount();
        else
          items.push_back(UserItemInfo{item->ItemID(), item->ItemCount()});
      }
    user.AddUserItemInfo(items);
    const NT::st_card_info* changed = m.StChangedCardInfo();
    // Without a changed card the id is 0, and that 0 is also what the level-up screen receives
    // below.
    const int32_t cardId = changed ? changed->Index() : 0;
    if (auto found = user.CardDataDic.find(cardId); changed && found != user.CardDataDic.end() && found->second) {
      CardDataInfo& record = *found->second;
      // The reply carries changes, not totals: a record at level 4 with a Level of 1 in the reply
      // becomes level 5.
      record.CardCount += changed->Count();
      record.Level += changed->Level();
      // Must follow both additions and precede the cell's redraw, which should find the record up
      // to date.
      record.CardDataRefresh();
      if (auto* page = LobbyDeckInfo::Current())
        if (auto cell = page->LobbyCardDic.find(cardId); cell != page->LobbyCardDic.end() && cell->second)
          cell->second->RefreshCard();
      AnalyticsEventManager::Instance()->SendAE_CardLevelUP(user.m_iClass, user.m_level, cardId, record.Level);
    }
    const int32_t levels = m.NUserLevel();
    if (exp > 0) {
      // The user's level and mastery are left alone here; the screen is given the amounts instead.
      UIManager::Instance()->SetCardLevelUpUI(cardId, exp, levels, mastery);
      if (auto* popup = OpenPopup()) popup->SetVideoPause(true);
    } else {
      // No screen and no flight come for these: they count at once.
      user.m_iMasteryPoint += mastery;
      user.m_level += levels;
      UIManager::Instance()->UpdateUserData();
    }
  }
  // Reached after a refused level-up too, so the popup and deck page are redrawn in either case.
  if (auto* popup = OpenPopup()) popup->Refresh(false);
  if (auto* page = LobbyDeckInfo::Current()) page->SetLobbyCardPosition();
  if (UIManager::Instance()->currentUI == CurrentUIType::Lobby)
    if (auto* hub = LobbyScreens::Instance().Hub()) hub->RedDotUpdate(RedDotContentsType::Card);
}

void CardInfoHandlers::OnRecvPreferCardChange(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_PreferCard_Change>();
  if (!view || (*view)->NResult() != 0) return;
  // Stored before the two refreshes below; a refused change returned above and leaves the old id.
  UserInfoManager::Instance()->PreferCardID = (*view)->NCardID();
  if (auto* popup = OpenPopup()) popup->Refresh(true);
  if (auto* hub = LobbyScreens::Instance().Hub()) hub->SetPreferCard();
}

}  // namespace tavoril
