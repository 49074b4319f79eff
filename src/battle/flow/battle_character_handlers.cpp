// The battle zone's receive handlers that hand their message straight to BattleManager's
// population side: load complete, participants entering and leaving, created characters, the
// re-entry's round information and the gender counts.
#include "battle/flow/battle_handler_support.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using namespace battle_handlers;

void Register(PacketTable& table) {
  using LoadComplete = NT::S2C_Battle_Zone_Load_Complete;
  // A refused load report changes nothing.
  AddHandler<LoadComplete>(table, [](const ReceivedMessage& message) {
    auto view = Read<LoadComplete>(message);
    if (!view || (**view).Result() != 0) return;
    Forward<LoadComplete>(message, [](BattleManager& bm, const MessageView<LoadComplete>& m) {
      bm.RecvBattleZoneLoadComplete(*m);
    });
  });
  AddHandler<NT::S2C_Battle_Zone_User_Enter>(table, ForwardTo(&BattleManager::RecvBattleZoneUserEnter));
  AddHandler<NT::S2C_Battle_Zone_User_Exit>(table, ForwardTo(&BattleManager::RecvBattleZoneUserExit));
  AddHandler<NT::S2C_Battle_Zone_Create_Character>(table, ForwardTo(&BattleManager::RecvCreateCharacter));
  AddHandler<NT::S2C_Battle_Zone_Round_Info>(table, ForwardTo(&BattleManager::RecvRoundInfo));
  using Gender = const NT::S2C_Battle_Zone_Character_GenderInfo&;
  AddHandler<NT::S2C_Battle_Zone_Character_GenderInfo>(
      table, ForwardTo(static_cast<void (BattleManager::*)(Gender)>(&BattleManager::SetBattleZoneCharacterGenderInfo)));
}

const bool registered = PacketHandler::AddRegistrar(&Register);

}  // namespace

}  // namespace tavoril
