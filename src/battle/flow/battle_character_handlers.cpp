// The battle zone's receive handlers that hand their message straight to BattleManager's
// population side: load complete, participants entering and leaving, created characters, the
// re-entry's round information and the gender counts.
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "engine/core/log.h"
#include "net/packet_handler.h"
#include "protocol/messages.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

// The manager's operation for the message, once the manager exists; `accept` may refuse it first.
template <typename T>
FunctionPtr Forward(void (BattleManager::*apply)(const T&), bool (*accept)(const T&) = nullptr) {
  return [apply, accept](const ReceivedMessage& message) {
    auto view = message.As<T>();
    if (!view) {
      engine::log::Warn("packet {:#06x} is not the handler's message", message.Id());
      return;
    }
    if (accept && !accept(**view)) return;
    BattleZoneHandlers::WithBattleManager(message.Id(),
                                          [apply, view = *view](BattleManager& bm) { (bm.*apply)(*view); });
  };
}

template <typename T>
void Add(PacketTable& table, FunctionPtr handler) {
  PacketId id = MessageTraits<T>::id;
  table.AddAction(static_cast<uint8_t>(MainOf(id)), static_cast<uint8_t>(SubOf(id)), std::move(handler));
}

void Register(PacketTable& table) {
  Add<NT::S2C_Battle_Zone_Load_Complete>(
      table, Forward<NT::S2C_Battle_Zone_Load_Complete>(
                 &BattleManager::RecvBattleZoneLoadComplete,
                 [](const NT::S2C_Battle_Zone_Load_Complete& m) { return m.Result() == 0; }));
  Add<NT::S2C_Battle_Zone_User_Enter>(table, Forward(&BattleManager::RecvBattleZoneUserEnter));
  Add<NT::S2C_Battle_Zone_User_Exit>(table, Forward(&BattleManager::RecvBattleZoneUserExit));
  Add<NT::S2C_Battle_Zone_Create_Character>(table, Forward(&BattleManager::RecvCreateCharacter));
  Add<NT::S2C_Battle_Zone_Round_Info>(table, Forward(&BattleManager::RecvRoundInfo));
  using Gender = const NT::S2C_Battle_Zone_Character_GenderInfo&;
  Add<NT::S2C_Battle_Zone_Character_GenderInfo>(
      table, Forward(static_cast<void (BattleManager::*)(Gender)>(&BattleManager::SetBattleZoneCharacterGenderInfo)));
}

const bool registered = PacketHandler::AddRegistrar(&Register);

}  // namespace

}  // namespace tavoril
