/*
 * Fills the packet table for the card phase, pairing each message type with the BattleManager
 * operation that applies it. ForwardTo reads a message as the type its operation takes, logs and
 * drops one of another type, and otherwise hands it on through BattleZoneHandlers. The operations
 * share the manager's state, so messages held while the scene loads must keep their order.
 */
#include "battle/flow/battle_card_handlers.h"

#include "battle/flow/battle_handler_support.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using namespace battle_handlers;

// Hooks Register into PacketHandler during static initialization, so no other code has to name it.
const bool registered = PacketHandler::AddRegistrar(&BattleCardHandlers::Register);

}  // namespace

void BattleCardHandlers::Register(PacketTable& table) {
  (void)registered;
  using BM = BattleManager;
  AddHandler<NT::S2C_Battle_Zone_Card_Swap>(table, ForwardTo(&BM::RecvCardSwap));
  AddHandler<NT::S2C_Battle_Zone_Card_AddSupport>(table, ForwardTo(&BM::RecvCardAddSupport));
  AddHandler<NT::S2C_Battle_Zone_Card_Combine>(table, ForwardTo(&BM::RecvCardCombine));
  AddHandler<NT::S2C_Battle_Zone_Card_Delete>(table, ForwardTo(&BM::RecvCardDelete));
  AddHandler<NT::S2C_Battle_Zone_Placement_BattleTrap>(table, ForwardTo(&BM::RecvBattleZonePlacementBattleTrap));
  AddHandler<NT::S2C_Battle_Zone_Create_BattleTrap>(table, ForwardTo(&BM::RecvBattleZoneCreateBattleTrap));
  AddHandler<NT::S2C_Battle_Zone_Placement_UtilCard>(table, ForwardTo(&BM::RecvBattleZonePlacementUtilResult));
  AddHandler<NT::S2C_Battle_Zone_Card_Create>(table, ForwardTo(&BM::OnRecvCardCreateResult));
  AddHandler<NT::S2C_Battle_Zone_Card_Changed>(table, ForwardTo(&BM::OnRecvBattleZoneCardChanged));
}

}  // namespace tavoril
