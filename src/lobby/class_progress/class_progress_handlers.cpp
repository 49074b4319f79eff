/*
 * Turns the two collection replies into changes on the trophy road. The load reply gathers the
 * collected ids and opens the screen with them; the get reply credits and shows the reward, then
 * marks its card as collected. The get handler takes the reward id from UIManager's SendItemIndex,
 * which the tapped card set, so that value must not change between the request and its reply.
 */
#include "lobby/class_progress/class_progress_handlers.h"

#include <vector>

#include "data/string_util.h"
#include "data/tbl.h"
#include "lobby/box/card_pack_handlers.h"
#include "lobby/class_progress/class_progress_ui.h"
#include "lobby/lobby_screens.h"
#include "lobby/reward_replies.h"
#include "net/handler_rows.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "protocol/field_reads.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"
#include "user/user_item_type.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

// Initialized for its side effect: Register joins the packet handler's registrars during static
// initialization, so no other code has to call it by name.
const bool registered = PacketHandler::AddRegistrar(&ClassProgressHandlers::Register);

void Collected(const NT::S2C_User_CollectReward_Get& m, ClassProgressUI* screen) {
  UIManager& ui = *UIManager::Instance();
  const int32_t rewardId = ui.SendItemIndex;
  auto reward = TBL::TROPHYCOLLECTREWARD_TABLE::FindById(rewardId);
  auto item = reward ? TBL::ITEMDATA_TABLE::FindById(reward->RewardID) : nullptr;
  // A non-null item implies a non-null reward, which is why the branch reads reward->RewardID
  // without a check.
  if (item && item->ItemType == static_cast<int32_t>(UserItemType::CardPack)) {
    // The opening screen adds the pack's contents itself.
    auto contents = reward_replies::PackContents(m.StChangedItemInfoList(), m.StChangedCardInfoList());
    ui.StartRoutine(CardPackHandlers::ConsecutiveCardPack({{reward->RewardID, std::move(contents)}}));
    return;
  }
  const auto rewards = UserInfoManager::Instance()->AddReward(reward_replies::ItemsOf(m.StChangedItemInfoList()),
                                                              reward_replies::OwnedCards(m.StChangedCardInfoList()));
  reward_replies::ShowRewards(rewards, screen ? screen->GetRewardEffectPos(rewardId) : engine::Vec3{});
}

}  // namespace

void ClassProgressHandlers::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_User_CollectReward_Load>(table, OnRecvCollectRewardLoad);
  AddHandler<NT::S2C_User_CollectReward_Get>(table, OnRecvCollectRewardGet);
}

void ClassProgressHandlers::OnRecvCollectRewardLoad(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_CollectReward_Load>();
  if (!view) return;
  std::vector<int32_t> list;
  for (const NT::CollectRewardInfo& info : ReadRecords((*view)->StCollectRewardInfoList())) list.push_back(info.NID());
  // The lambda carries its own copy of the ids, so it does not depend on this function's local
  // list.
  UIManager::Instance()->UIChangeEffect([list] { LobbyScreens::Instance().SetClassProgressUI(list); });
}

void ClassProgressHandlers::OnRecvCollectRewardGet(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_CollectReward_Get>();
  constexpr PacketId request = MessageTraits<NT::C2S_User_CollectReward_Get>::id;
  // Done before the null check, so a reply that cannot be read still marks the request as answered
  // and the next collection can be sent.
  NetworkManager::Instance()->SetPacketResponseInfo(static_cast<uint8_t>(MainOf(request)),
                                                    static_cast<uint8_t>(SubOf(request)), true);
  if (!view) return;
  const NT::S2C_User_CollectReward_Get& m = **view;
  ClassProgressUI* screen = LobbyScreens::Instance().classProgressUI.get();
  if (m.NResult() != 0) {
    SystemPopup::ShowPopup(StringUtil::Format("OnCollectRewardGet error result Num : {0}", m.NResult()));
  } else {
    Collected(m, screen);
    // Runs for card packs too, since Collected's early return skips only the direct credit and
    // display. The id must be in the list before Refresh, where each card looks itself up.
    if (screen) screen->ReceiveCompleteList.push_back(UIManager::Instance()->SendItemIndex);
  }
  if (screen) screen->Refresh();
}

}  // namespace tavoril
