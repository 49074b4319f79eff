#pragma once
// What the reward replies of the lobby's screens share: the item and card lists of a reply, and
// the display of rewards just applied, gold and cash then flying to the top bar.
#include <vector>

#include "engine/core/math.h"
#include "protocol/messages.h"
#include "user/user_records.h"

namespace tavoril::reward_replies {

using ItemList = flatbuffers::Vector<flatbuffers::Offset<NetworkTavoril::ItemInfo>>;
using CardList = flatbuffers::Vector<flatbuffers::Offset<NetworkTavoril::st_card_info>>;

std::vector<UserItemInfo> ItemsOf(const ItemList* items);
// A box's contents for its opening screen: the items, then the cards as (card id, count).
std::vector<UserItemInfo> PackContents(const ItemList* items, const CardList* cards);
// The cards the player's records hold; the others are skipped.
std::vector<RewardCardInfo> OwnedCards(const CardList* cards);
// Each gold or cash reward shows in the single-reward display and flies from `from` once it
// closes; a card shows without a flight; other items are not shown.
void ShowRewards(const std::vector<UserItemInfo>& rewards, engine::Vec3 from);

}  // namespace tavoril::reward_replies
