#include "battle/flow/battle_card_handlers.h"

#include "battle/flow/battle_handler_support.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using namespace battle_handlers;

const bool registered = PacketHandler::AddRegistrar(&BattleCardHandlers::Register);

}  // namespace

void BattleCardHandlers::Register(PacketTable& table) {
  (void)registered;
  using BM = BattleManager;
  Add<NT::S2C_Battle_Zone_Card_Swap>(table, ForwardTo(&BM::RecvCardSwap));
  Add<NT::S2C_Battle_Zone_Card_AddSupport>(table, ForwardTo(&BM::RecvCardAddSupport));
  Add<NT::S2C_Battle_Zone_Card_Combine>(table, ForwardTo(&BM::RecvCardCombine));
  Add<NT::S2C_Battle_Zone_Card_Delete>(table, ForwardTo(&BM::RecvCardDelete));
  Add<NT::S2C_Battle_Zone_Placement_BattleTrap>(table, ForwardTo(&BM::RecvBattleZonePlacementBattleTrap));
  Add<NT::S2C_Battle_Zone_Create_BattleTrap>(table, ForwardTo(&BM::RecvBattleZoneCreateBattleTrap));
  Add<NT::S2C_Battle_Zone_Placement_UtilCard>(table, ForwardTo(&BM::RecvBattleZonePlacementUtilResult));
  Add<NT::S2C_Battle_Zone_Card_Create>(table, ForwardTo(&BM::OnRecvCardCreateResult));
  Add<NT::S2C_Battle_Zone_Card_Changed>(table, ForwardTo(&BM::OnRecvBattleZoneCardChanged));
}

}  // namespace tavoril
