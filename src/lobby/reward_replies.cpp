/*
 * Converts the lists of a reward reply into the client's own records and queues rewards for
 * display. ItemsOf and PackContents copy entries as they come, OwnedCards filters them by the
 * player's cards, and ShowRewards picks a display by each item's type.
 */
#include "lobby/reward_replies.h"

#include "data/tbl.h"
#include "lobby/lobby_screens.h"
#include "protocol/field_reads.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"
#include "user/user_item_type.h"

namespace tavoril::reward_replies {

namespace NT = NetworkTavoril;

std::vector<UserItemInfo> ItemsOf(const ItemList* items) {
  std::vector<UserItemInfo> list;
  for (const NT::ItemInfo& item : ReadRecords(items)) list.emplace_back(item.ItemID(), item.ItemCount());
  return list;
}

std::vector<UserItemInfo> PackContents(const ItemList* items, const CardList* cards) {
  std::vector<UserItemInfo> contents = ItemsOf(items);
  for (const NT::st_card_info& card : ReadRecords(cards)) contents.emplace_back(card.Index(), card.Count());
  return contents;
}

// Cards are looked up in CardDataDic, so a newly won card has to be in the player's records before
// this call or it is left out.
std::vector<RewardCardInfo> OwnedCards(const CardList* cards) {
  const UserInfoManager& user = *UserInfoManager::Instance();
  std::vector<RewardCardInfo> owned;
  for (const NT::st_card_info& card : ReadRecords(cards))
    if (user.CardDataDic.contains(card.Index())) owned.push_back({card.Index(), card.Count(), card.Level()});
  return owned;
}

void ShowRewards(const std::vector<UserItemInfo>& rewards, engine::Vec3 from) {
  UIManager& ui = *UIManager::Instance();
  for (const UserItemInfo& reward : rewards) {
    auto row = TBL::ITEMDATA_TABLE::FindById(reward.ItemID);
    if (!row) continue;
    switch (static_cast<UserItemType>(row->ItemType)) {
      case UserItemType::Gold:
      case UserItemType::Cash:
        ui.SetRewardUI(reward.ItemID, reward.ItemCount, [] { LobbyScreens::Instance().RewardAction(); });
        // The flight's data is stored right away, while RewardAction runs later from the display's
        // callback and needs it by then.
        LobbyScreens::Instance().AddRewardActionData(reward, from);
        break;
      case UserItemType::Card:
        ui.SetRewardUI(reward.ItemID, reward.ItemCount, {});
        break;
      default:
        break;
    }
  }
}

}  // namespace tavoril::reward_replies
