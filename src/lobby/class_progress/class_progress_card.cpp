/*
 * Fills a reward card from the item tables, shows one of its three marks and sends the collection
 * request when tapped. SetCard runs first and hides the marks; SetState then picks one from the
 * collected ids and the trophies. OnClick decides by the mark that SetState left showing, not by
 * checking the trophies again.
 */
#include "lobby/class_progress/class_progress_card.h"

#include <algorithm>

#include "data/string_util.h"
#include "data/tbl.h"
#include "lobby/lobby_ui_util.h"
#include "net/network_manager.h"
#include "protocol/messages.h"
#include "ui/screen/ui_manager.h"
#include "user/user_item_type.h"

namespace tavoril {

using namespace lobby_ui;

void ClassProgressCard::SetCard(int32_t id, int32_t ItemID, int32_t ItemCount, int32_t trophy) {
  SetText(CardCount, StringUtil::Format("X{0}", ItemCount));
  ID = id;
  Trophy = trophy;
  auto item = TBL::ITEMDATA_TABLE::FindById(ItemID);
  if (item && item->ItemType == static_cast<int32_t>(UserItemType::Card)) {
    auto card = TBL::CARDDATA_TABLE::FindById(ItemID);
    if (card)
      if (auto frame = TBL::CARDRATINGFRAMEDATA_TABLE::FindById(card->CardRating))
        SetSprite(CardBG, frame->CardRatingBG);
    if (auto* bg = CardBG.get()) bg->GetObject().SetActive(true);
    // Both grade tables are read at ItemID + 1, so card 1000 would take its picture from row 1001.
    // An id without a card row falls through to the character table.
    if (card && card->CardType != TBL::E_CARDTYPE::Character) {
      if (auto grade = TBL::SUPPORTGRADEDATA_TABLE::FindById(ItemID + 1)) SetSprite(CardImage, grade->ImagePathDeck);
    } else if (auto grade = TBL::CHARACTERGRADEDATA_TABLE::FindById(ItemID + 1)) {
      SetSprite(CardImage, grade->ImagePathDeck);
    }
  } else {
    if (auto* bg = CardBG.get()) bg->GetObject().SetActive(false);
    if (auto image = TBL::ITEMIMAGEDATA_TABLE::FindById(ItemID)) SetSprite(CardImage, image->ImagePath);
  }
  for (auto* mark : {&ReceiveObj, &ReceiveComplete, &Lock}) SetShown(*mark, false);
}

void ClassProgressCard::SetState(const std::vector<int32_t>& received, int32_t trophies) {
  const bool collected = std::find(received.begin(), received.end(), ID) != received.end();
  // The comparison is strict: a milestone of 300 stays locked at 300 trophies and opens at 301.
  const bool reached = !collected && Trophy < trophies;
  SetShown(ReceiveComplete, collected);
  SetShown(ReceiveObj, reached);
  SetShown(Lock, !collected && !reached);
}

void ClassProgressCard::OnClick() {
  if (!ReceiveObj || !ReceiveObj->ActiveSelf()) return;
  NetworkManager& net = *NetworkManager::Instance();
  constexpr PacketId id = MessageTraits<NetworkTavoril::C2S_User_CollectReward_Get>::id;
  if (!net.IsEnableSendPacket(static_cast<uint8_t>(MainOf(id)), static_cast<uint8_t>(SubOf(id)))) return;
  // Stored before the send, because the reply handler reads the reward id back from here.
  UIManager::Instance()->SendItemIndex = ID;
  net.SendCollrectRewardGet(ID);
}

}  // namespace tavoril
