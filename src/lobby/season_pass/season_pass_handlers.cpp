/*
 * Turns the server's season pass and season start messages into changes of the user record, the
 * screen and the popups. Register ties each message type to its handler. A handler reads the
 * message as its own type and gives up when that yields nothing; changed items go into
 * UserInfoManager before the screen is redrawn, because the screen reads its state from there. The
 * screen is reached through LobbyScreens and may be gone by the time a reply arrives, so the reply
 * handlers test it for null.
 */
#include "lobby/season_pass/season_pass_handlers.h"

#include <vector>

#include "app/services/analytics_event_manager.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "lobby/box/card_pack_handlers.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/reward_replies.h"
#include "lobby/season_pass/season_open_popup.h"
#include "lobby/season_pass/season_pass_popups.h"
#include "lobby/season_pass/season_pass_ui.h"
#include "net/handler_rows.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "protocol/field_reads.h"
#include "scene/scene_change_manager.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"
#include "user/user_item_type.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using reward_replies::ItemsOf;

// Initialising this constant hands Register to PacketHandler, so nothing here calls Register
// directly. The cast to void inside Register counts as a use of the constant.
const bool registered = PacketHandler::AddRegistrar(&SeasonPassHandlers::Register);

SeasonPassUI* Screen() { return LobbyScreens::Instance().seasonPassUI.get(); }

void RefreshScreen() {
  if (auto* screen = Screen()) screen->Refresh();
}

// The reward a claim reply answers, from the flag it turned on its tier: two claims in flight
// cannot swap their rewards. The last claim sent stands in when the reply names no known tier or
// turned nothing.
int32_t ClaimedItem(const SeasonPassItem* row, bool pass, bool free) {
  // Works by comparing the reply with the row's old flags, so it has to run before the row is
  // updated. With isReceive false and isReceiveFree true, a reply of pass and free both true gives
  // BuyRewardID, since the pass flag is the one that changed.
  if (row && pass && !row->isReceive) return row->data.BuyRewardID;
  if (row && free && !row->isReceiveFree) return row->data.FreeRewardID;
  return UIManager::Instance()->SendItemIndex;
}

}  // namespace

void SeasonPassHandlers::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_User_Season_Notice>(table, OnRecvSeasonNotice);
  AddHandler<NT::S2C_User_SeasonPass_Load>(table, OnRecvSeasonPassLoad);
  AddHandler<NT::S2C_User_SeasonPass_Unlock>(table, OnRecvSeasonPassUnlock);
  AddHandler<NT::S2C_User_SeasonPass_Get>(table, OnRecvSeasonPassGet);
  AddHandler<NT::S2C_User_SeasonPass_GetGold>(table, OnRecvSeasonPassGetGold);
  AddHandler<NT::S2C_User_SeasonPass_Notice>(table, OnRecvSeasonPassNotice);
}

// While a scene loads, the data is parked in openData in place of a popup. In the lobby the popup
// opens at once; on other screens the notice is neither kept nor shown here.
void SeasonPassHandlers::OnRecvSeasonNotice(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Season_Notice>();
  if (!view) return;
  const NT::S2C_User_Season_Notice& m = **view;
  const SeasonOpenData data{m.NJoined() != 0, m.NPrevClass(), m.NPrevTrophy(), m.NClass(), m.NTrophy()};
  if (SceneChangeManager::Instance()->IsLoading()) {
    LobbyScreens::Instance().openData = data;
  } else if (UIManager::Instance()->currentUI == CurrentUIType::Lobby) {
    SeasonOpenPopup::ShowSeasonOpenPopup(data);
  }
}

void SeasonPassHandlers::OnRecvSeasonPassLoad(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_SeasonPass_Load>();
  if (!view) return;
  // The list lives until this handler returns. That is enough, because the screen copies the flags
  // into its rows during the call and its deferred step does not capture the list.
  std::vector<SeasonPassRewardInfo> list;
  for (const NT::SeasonPassInfo& info : ReadRecords((*view)->StSeasonPassInfoList()))
    list.push_back({info.NTier(), info.NGetCharge() != 0, info.NGetFree() != 0});
  LobbyScreens::Instance().SetSeasonPassUI(list);
}

void SeasonPassHandlers::OnRecvSeasonPassUnlock(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_SeasonPass_Unlock>();
  if (!view) return;
  const NT::S2C_User_SeasonPass_Unlock& m = **view;
  // Result 3 has a popup of its own, whose text says there are not enough gems. The other non-zero
  // results show their number in a system popup, and neither path touches the user record.
  if (m.NResult() == 3) {
    SeasonPassUnLockFailPopup::ShowSeasonPassUnLockFailPopup();
    return;
  }
  if (m.NResult() != 0) {
    SystemPopup::ShowPopup(StringUtil::Format("OnRecvSeasonPassUnlock error result Num : {0}", m.NResult()));
    return;
  }
  UserInfoManager::Instance()->AddReward(ItemsOf(m.StChangedItemInfoList()));
  UIManager::Instance()->UpdateUserData();
  SeasonPassUnLockCompletePopup::ShowSeasonPassUnLockCompletePopup();
  if (auto* screen = Screen()) {
    screen->Refresh();
    // Refresh does not move the marker of the current tier, so it is placed separately after an
    // unlock.
    screen->SetNowTier();
  }
  SeasonPassLockedOpen::SeasonPassLockedOpenPopup();
}

void SeasonPassHandlers::OnRecvSeasonPassGet(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_SeasonPass_Get>();
  if (!view) return;
  const NT::S2C_User_SeasonPass_Get& m = **view;
  if (m.NResult() != 0) {
    SystemPopup::ShowPopup(StringUtil::Format("OnRecvSeasonPassGet error result Num : {0}", m.NResult()));
    RefreshScreen();
    return;
  }
  const NT::SeasonPassInfo* changed = m.StChangedSeasonPassInfo();
  // A reply without tier info gives -1, for which Row returns null. The claimed item then comes
  // from SendItemIndex and no row flags are written.
  const int32_t tier = changed ? changed->NTier() : -1;
  // Both flags give the tier's whole state after the claim, not just the reward taken now:
  // claiming the free reward of a tier whose pass reward was taken earlier arrives with both set.
  const bool pass = changed && changed->NGetCharge() != 0;
  const bool free = changed && changed->NGetFree() != 0;
  SeasonPassUI* screen = Screen();
  SeasonPassItem* row = screen ? screen->Row(tier) : nullptr;
  const int32_t claimed = ClaimedItem(row, pass, free);
  UserInfoManager& user = *UserInfoManager::Instance();

  // An id without a table row takes the ordinary path below, as does an item that is not a card
  // pack.
  auto item = TBL::ITEMDATA_TABLE::FindById(claimed);
  if (item && item->ItemType == static_cast<int32_t>(UserItemType::CardPack)) {
    // The opening screen adds the pack's contents itself.
    auto contents = reward_replies::PackContents(m.StChangedItemInfoList(), m.StChangedCardInfoList());
    UIManager::Instance()->StartRoutine(CardPackHandlers::ConsecutiveCardPack({{claimed, std::move(contents)}}));
  } else {
    const auto rewards =
        user.AddReward(ItemsOf(m.StChangedItemInfoList()), reward_replies::OwnedCards(m.StChangedCardInfoList()));
    // GetRewardEffectPos also compares with the row's old flag, so it is called before the flags
    // are stored. Without a screen the effect starts at the zero vector.
    reward_replies::ShowRewards(rewards, screen ? screen->GetRewardEffectPos(tier, pass) : engine::Vec3{});
  }
  if (row) {
    // Stored only after ClaimedItem and GetRewardEffectPos have used the old values, and before
    // RefreshScreen turns them into marks.
    row->isReceive = pass;
    row->isReceiveFree = free;
  }
  AnalyticsEventManager::Instance()->SendAE_SeasonPassReward(user.m_iClass, user.m_level, user.m_curSeasonPassTier);
  RefreshScreen();
}

void SeasonPassHandlers::OnRecvSeasonPassGetGold(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_SeasonPass_GetGold>();
  // Released whatever the reply says.
  constexpr PacketId request = MessageTraits<NT::C2S_User_SeasonPass_GetGold>::id;
  // The request's packet id is split into its main and sub parts to name the entry. This stands
  // before the null test so that a reply that cannot be read also reaches it.
  NetworkManager::Instance()->SetPacketResponseInfo(static_cast<uint8_t>(MainOf(request)),
                                                    static_cast<uint8_t>(SubOf(request)), true);
  if (!view) return;
  // A non-zero result adds nothing and shows no message, but the screen is still refreshed below.
  if ((*view)->NResult() == 0) {
    UserInfoManager::Instance()->AddReward(ItemsOf((*view)->StChangedItemInfoList()));
    UIManager::Instance()->UpdateUserData();
  }
  RefreshScreen();
}

void SeasonPassHandlers::OnRecvSeasonPassNotice(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_SeasonPass_Notice>();
  if (!view) return;
  UIManager& ui = *UIManager::Instance();
  // The two flags are stored on any screen; the hub is told to update only while the lobby is the
  // current one.
  ui.SeasonPassReward = (*view)->NGetReward() != 0;
  ui.SeasonPassGold = (*view)->NGetGold() != 0;
  if (ui.currentUI == CurrentUIType::Lobby)
    if (auto* hub = LobbyScreens::Instance().Hub()) hub->SeasonPassUpdate();
}

}  // namespace tavoril
