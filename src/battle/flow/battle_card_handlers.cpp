#include "battle/flow/battle_card_handlers.h"

#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "engine/core/log.h"
#include "net/packet_handler.h"
#include "protocol/messages.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

// The message goes to `Apply` on the battle's manager; it stays alive while it is held.
template <typename T, void (BattleManager::*Apply)(const T&)>
void Forward(const ReceivedMessage& message) {
  if (!message.As<T>()) {
    engine::log::Warn("packet {:#06x} is not the handler's message", message.Id());
    return;
  }
  BattleZoneHandlers::WithBattleManager(message.Id(), [message](BattleManager& bm) {
    if (auto view = message.As<T>()) (bm.*Apply)(**view);
  });
}

template <typename T, void (BattleManager::*Apply)(const T&)>
void AddForward(PacketTable& table) {
  PacketId id = MessageTraits<T>::id;
  table.AddAction(static_cast<uint8_t>(MainOf(id)), static_cast<uint8_t>(SubOf(id)), Forward<T, Apply>);
}

const bool registered = PacketHandler::AddRegistrar(&BattleCardHandlers::Register);

}  // namespace

void BattleCardHandlers::Register(PacketTable& table) {
  (void)registered;
  using BM = BattleManager;
  AddForward<NT::S2C_Battle_Zone_Card_Swap, &BM::RecvCardSwap>(table);
  AddForward<NT::S2C_Battle_Zone_Card_AddSupport, &BM::RecvCardAddSupport>(table);
  AddForward<NT::S2C_Battle_Zone_Card_Combine, &BM::RecvCardCombine>(table);
  AddForward<NT::S2C_Battle_Zone_Card_Delete, &BM::RecvCardDelete>(table);
  AddForward<NT::S2C_Battle_Zone_Placement_BattleTrap, &BM::RecvBattleZonePlacementBattleTrap>(table);
  AddForward<NT::S2C_Battle_Zone_Create_BattleTrap, &BM::RecvBattleZoneCreateBattleTrap>(table);
  AddForward<NT::S2C_Battle_Zone_Placement_UtilCard, &BM::RecvBattleZonePlacementUtilResult>(table);
  AddForward<NT::S2C_Battle_Zone_Card_Create, &BM::OnRecvCardCreateResult>(table);
  AddForward<NT::S2C_Battle_Zone_Card_Changed, &BM::OnRecvBattleZoneCardChanged>(table);
}

}  // namespace tavoril
