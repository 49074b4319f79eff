/*
 * Applies the server's mail replies to the player's mail list and to the lobby's mail screens. A
 * list reply refills UserPostInfoList and opens the mailbox; a read reply marks one mail and opens
 * it; a take reply adds the rewards, shows them, and then erases the mail and redraws the box.
 * Replies name a mail by its id, while slots and popup hold positions in the list, so an id is
 * looked up anew for each reply and the box is refreshed after an erase. The screens are reached
 * through handles in LobbyScreens, which can be empty.
 */
#include "lobby/mail/mail_handlers.h"

#include <algorithm>
#include <vector>

#include "app/coroutine_ex.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "lobby/box/card_pack_handlers.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/mail/mail_popup.h"
#include "lobby/mail/mail_slot.h"
#include "lobby/mail/mail_ui.h"
#include "net/handler_rows.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "protocol/field_reads.h"
#include "protocol/registry.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"
#include "user/user_item_type.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

// Initialising this constant is what hands Register to the packet handler; Register mentions it so
// that it counts as used.
const bool registered = PacketHandler::AddRegistrar(&MailHandlers::Register);

// The id of the take request, not of its reply: ReleaseTakeGuard opens the guard under the
// request's main and sub numbers.
constexpr PacketId kTake = MessageTraits<NT::C2S_User_Post_Get>::id;

// Callers store the new count first. Outside the lobby nothing is redrawn.
void RedrawMailDot() {
  if (UIManager::Instance()->currentUI != CurrentUIType::Lobby) return;
  if (auto* hub = LobbyScreens::Instance().Hub()) hub->RedDotUpdate(RedDotContentsType::Mail);
}

void ShowError(const char* format, int32_t result) { SystemPopup::ShowPopup(StringUtil::Format(format, result)); }

// Opens the take guard a little after the reply, so the take button cannot send again at once.
void ReleaseTakeGuard() {
  // An error result and an unknown mail come here as well as a successful take, since a guard left
  // shut would hold back the next request.
  CoroutineEx::StartWaitThenCallback(MailHandlers::kTakeGuardSeconds, [] {
    NetworkManager::Instance()->SetPacketResponseInfo(static_cast<uint8_t>(MainOf(kTake)),
                                                      static_cast<uint8_t>(SubOf(kTake)), true);
  });
}

// The position holds only until the list next changes. With ids 40, 41 and 57 in the list, 57
// gives 2 and 99 gives -1.
int32_t IndexOf(int32_t postId) {
  const auto& mails = UserInfoManager::Instance()->UserPostInfoList;
  auto it = std::find_if(mails.begin(), mails.end(), [postId](const UserPostInfo& m) { return m.PostID == postId; });
  return it == mails.end() ? -1 : static_cast<int32_t>(it - mails.begin());
}

// Card packs by open id in the order first given, each with what it held; a later pack of the
// same id replaces the earlier contents.
CardPackHandlers::CardPackList PacksOf(const NT::S2C_User_Post_Get& m) {
  CardPackHandlers::CardPackList packs;
  for (const NT::PostGetCardPackInfo& pack : ReadRecords(m.StPostGetCardPackInfoList())) {
    // Items come first, then cards, flattened into one list of id and count; a card's level is not
    // carried over.
    std::vector<UserItemInfo> contents;
    for (const NT::ItemInfo& item : ReadRecords(pack.StChangedItemInfoList()))
      contents.emplace_back(item.ItemID(), item.ItemCount());
    for (const NT::st_card_info& card : ReadRecords(pack.StChangedCardInfoList()))
      contents.emplace_back(card.Index(), card.Count());
    // Packs 7, 9, 7 come out as 7, 9, with 7 holding the contents of the third record.
    auto same = std::find_if(packs.begin(), packs.end(),
                             [id = pack.NCardPackOpenID()](const auto& p) { return p.first == id; });
    if (same != packs.end())
      same->second = std::move(contents);
    else
      packs.emplace_back(pack.NCardPackOpenID(), std::move(contents));
  }
  return packs;
}

// Gold and cash fly from the taken mail's picture once the reward window closes; cards are only
// shown.
void ShowTaken(const std::vector<UserItemInfo>& shown, int32_t postId) {
  UIManager& ui = *UIManager::Instance();
  LobbyScreens& screens = LobbyScreens::Instance();
  MailUI* box = screens.mailUI.get();
  // SlotOf matches the slot's own copy of the mail, so this has to run before the mail is erased
  // and the box refreshed. Without a slot the rewards are still shown, only from a default
  // position.
  MailSlot* slot = box ? box->SlotOf(postId) : nullptr;
  engine::Vec3 from{};
  if (slot && slot->MainItemImage)
    from = slot->MainItemImage->GetObject().Position();
  else
    engine::log::Warn("mail {}: no mailbox slot to fly its rewards from", postId);
  for (const UserItemInfo& item : shown) {
    auto row = TBL::ITEMDATA_TABLE::FindById(item.ItemID);
    if (!row) {
      engine::log::Warn("mail reward: item {} has no row; not shown", item.ItemID);
      continue;
    }
    switch (static_cast<UserItemType>(row->ItemType)) {
      case UserItemType::Gold:
      case UserItemType::Cash:
        ui.SetRewardUI(item.ItemID, item.ItemCount, [] { LobbyScreens::Instance().RewardAction(); });
        screens.AddRewardActionData(item, from);
        break;
      case UserItemType::Card:
        ui.SetRewardUI(item.ItemID, item.ItemCount, {});
        break;
      // Other item types open no window here, though AddReward has already been given them.
      default:
        break;
    }
  }
}

}  // namespace

void MailHandlers::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_User_Post_Data>(table, OnUserPostData);
  AddHandler<NT::S2C_User_Post_Read>(table, OnUserPostRead);
  AddHandler<NT::S2C_User_Post_Get>(table, OnUserPostGet);
  AddHandler<NT::S2C_User_Post_Notice>(table, OnUserPostNotice);
}

void MailHandlers::OnUserPostData(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Post_Data>();
  if (!view) return;
  const NT::S2C_User_Post_Data& m = **view;
  UserInfoManager& user = *UserInfoManager::Instance();
  // Cleared before the result is checked, so a failed reply leaves an empty list and not the old
  // one.
  user.UserPostInfoList.clear();
  if (m.Result() != 0) {
    ShowError("OnUserPostData error result Num : {0}", m.Result());
    return;
  }
  // The list must be full before SetMailUI, because the box draws its slots from it while opening.
  for (const NT::PostInfo& post : ReadRecords(m.PostInfoList())) user.AddPostInfo(&post);
  LobbyScreens::Instance().SetMailUI();
}

void MailHandlers::OnUserPostRead(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Post_Read>();
  if (!view) return;
  const NT::S2C_User_Post_Read& m = **view;
  if (m.Result() != 0) {
    ShowError("OnUserPostRead error result Num : {0}", m.Result());
    return;
  }
  const int32_t index = IndexOf(m.PostID());
  if (index < 0) {
    engine::log::Warn("mail read: mail {} is not in the list; skipped", m.PostID());
    return;
  }
  UserInfoManager& user = *UserInfoManager::Instance();
  UserPostInfo& mail = user.UserPostInfoList[static_cast<size_t>(index)];
  // Taken before the flag is set; it decides below whether the unread count drops.
  const bool wasUnread = !mail.Read;
  mail.Read = true;
  LobbyScreens& screens = LobbyScreens::Instance();
  if (MailUI* box = screens.mailUI.get())
    if (MailSlot* slot = box->SlotAt(index)) slot->HideRedDot();
  MailPopup* popup = MailPopup::ShowMailPopup(index);
  // Overwritten even when no popup opened, so that a later take reply does not act on an earlier
  // popup.
  screens.mailPopup = popup ? popup->GetHandle<MailPopup>() : engine::Handle<MailPopup>{};
  // A repeated reply for the same mail lowers the count only once.
  if (wasUnread) --user.m_iUnReadPostCount;
  RedrawMailDot();
}

void MailHandlers::OnUserPostGet(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Post_Get>();
  if (!view) return;
  const NT::S2C_User_Post_Get& m = **view;
  if (m.Result() != 0) {
    ShowError("OnUserPostGet error result Num : {0}", m.Result());
    ReleaseTakeGuard();
    return;
  }
  // A repeated reply for a mail already erased stops here, so its rewards are not added a second
  // time.
  if (IndexOf(m.PostID()) < 0) {
    engine::log::Warn("mail take: mail {} is not in the list; skipped", m.PostID());
    ReleaseTakeGuard();
    return;
  }
  UserInfoManager& user = *UserInfoManager::Instance();
  std::vector<UserItemInfo> items;
  for (const NT::ItemInfo& item : ReadRecords(m.ChangedItemInfoList())) items.emplace_back(item.ItemID(), item.ItemCount());
  std::vector<RewardCardInfo> cards;
  for (const NT::st_card_info& card : ReadRecords(m.ChangedCardInfoList())) {
    if (user.CardDataDic.contains(card.Index()))
      cards.push_back({card.Index(), card.Count(), card.Level()});
    else
      engine::log::Warn("mail take: card {} is not in the collection; skipped", card.Index());
  }
  // The windows show what AddReward returns, not the raw lists of the message.
  const std::vector<UserItemInfo> shown = user.AddReward(items, cards);

  UIManager& ui = *UIManager::Instance();
  CardPackHandlers::CardPackList packs = PacksOf(m);
  // A mail with card packs runs the pack opening in place of the reward windows. The routine is
  // started on UIManager, not on the mail popup that closes below.
  if (packs.empty())
    ShowTaken(shown, m.PostID());
  else
    ui.StartRoutine(CardPackHandlers::ConsecutiveCardPack(std::move(packs)));

  auto& mails = user.UserPostInfoList;
  // Erasing shifts the later mails: with 40, 41, 57, taking 41 moves 57 from position 2 to 1. The
  // popup and slots hold the old positions, hence the close and the refresh that follow.
  std::erase_if(mails, [id = m.PostID()](const UserPostInfo& mail) { return mail.PostID == id; });
  LobbyScreens& screens = LobbyScreens::Instance();
  if (MailPopup* popup = screens.mailPopup.get(); popup && popup->GetObject().ActiveSelf()) popup->OnClick_Close();
  if (MailUI* box = screens.mailUI.get()) box->Refresh();
  ReleaseTakeGuard();
}

void MailHandlers::OnUserPostNotice(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Post_Notice>();
  if (!view) return;
  UserInfoManager::Instance()->SetPostCount((*view)->PostCount(), (*view)->UnReadPostCount());
  RedrawMailDot();
}

}  // namespace tavoril
