#include "battle/flow/battle_result_handlers.h"

#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "engine/core/log.h"
#include "net/packet_handler.h"
#include "protocol/messages.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

// Reads the message as T and hands the view to `apply` on the battle's manager.
template <typename T, typename Apply>
void Forward(const ReceivedMessage& message, Apply apply) {
  auto view = message.As<T>();
  if (!view) {
    engine::log::Warn("packet {:#06x} is not the handler's message", message.Id());
    return;
  }
  BattleZoneHandlers::WithBattleManager(message.Id(),
                                        [view = *view, apply](BattleManager& bm) { apply(bm, view); });
}

template <typename T>
void Add(PacketTable& table, FunctionPtr handler) {
  PacketId id = MessageTraits<T>::id;
  table.AddAction(static_cast<uint8_t>(MainOf(id)), static_cast<uint8_t>(SubOf(id)), std::move(handler));
}

const bool registered = PacketHandler::AddRegistrar(&BattleResultHandlers::Register);

}  // namespace

void BattleResultHandlers::Register(PacketTable& table) {
  (void)registered;
  Add<NT::S2C_Battle_Zone_Round_Result>(table, OnRecvBattleZoneRoundResult);
  Add<NT::S2C_Battle_Zone_Battle_Result>(table, OnRecvBattleZoneBattleResult);
  Add<NT::S2C_Battle_Zone_Error_Notify>(table, OnRecvBattleZoneErrorNotify);
  Add<NT::S2C_Battle_Zone_Update_SoulPoint>(table, OnRecvBattleZoneUpdateSoulPoint);
  Add<NT::S2C_Battle_Zone_PVPBattle_Result>(table, OnRecvBattleZonePVPBattleResult);
  Add<NT::S2C_Battle_Zone_Giveup>(table, OnRecvBattleZoneGiveup);
  Add<NT::S2C_Battle_Zone_RewardBattleRound>(table, OnRecvBattleZoneRoundReward);
}

void BattleResultHandlers::OnRecvBattleZoneRoundResult(const ReceivedMessage& message) {
  Forward<NT::S2C_Battle_Zone_Round_Result>(
      message, [](BattleManager& bm, const auto& m) { bm.RecvBattleZoneRoundResult(*m); });
}

void BattleResultHandlers::OnRecvBattleZoneBattleResult(const ReceivedMessage& message) {
  Forward<NT::S2C_Battle_Zone_Battle_Result>(
      message, [](BattleManager& bm, const auto& m) { bm.RecvBattleZoneBattleResult(m); });
}

void BattleResultHandlers::OnRecvBattleZoneErrorNotify(const ReceivedMessage& message) {
  Forward<NT::S2C_Battle_Zone_Error_Notify>(
      message, [](BattleManager& bm, const auto& m) { bm.RecvBattleZoneErrorNotify(*m); });
}

void BattleResultHandlers::OnRecvBattleZoneUpdateSoulPoint(const ReceivedMessage& message) {
  Forward<NT::S2C_Battle_Zone_Update_SoulPoint>(
      message, [](BattleManager& bm, const auto& m) { bm.RecvBattleZoneUpdateSoulPoint(*m); });
}

void BattleResultHandlers::OnRecvBattleZonePVPBattleResult(const ReceivedMessage& message) {
  Forward<NT::S2C_Battle_Zone_PVPBattle_Result>(
      message, [](BattleManager& bm, const auto& m) { bm.RecvBattleZonePVPBattleResult(m); });
}

void BattleResultHandlers::OnRecvBattleZoneGiveup(const ReceivedMessage& message) {
  Forward<NT::S2C_Battle_Zone_Giveup>(message,
                                      [](BattleManager& bm, const auto& m) { bm.RecvBattleZoneGiveup(*m); });
}

void BattleResultHandlers::OnRecvBattleZoneRoundReward(const ReceivedMessage& message) {
  Forward<NT::S2C_Battle_Zone_RewardBattleRound>(
      message, [](BattleManager& bm, const auto& m) { bm.RecvBattleZoneRoundReward(*m); });
}

}  // namespace tavoril
