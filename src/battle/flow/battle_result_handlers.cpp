/*
 * Passes seven server messages about scoring and results to the battle's manager. A registrar
 * added during static initialization points the packet handler at Register, which ties each
 * message type to its handler. Each handler names its type to Forward along with a lambda that
 * makes one BattleManager call. Five lambdas hand over the message itself; the two battle results
 * hand over the view, because their processing goes on after the call has returned.
 */
#include "battle/flow/battle_result_handlers.h"

#include "battle/flow/battle_handler_support.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using namespace battle_handlers;

// Initializing this constant is what adds the registrar; its value is used for nothing but the
// void cast in Register.
const bool registered = PacketHandler::AddRegistrar(&BattleResultHandlers::Register);

}  // namespace

void BattleResultHandlers::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_Battle_Zone_Round_Result>(table, OnRecvBattleZoneRoundResult);
  AddHandler<NT::S2C_Battle_Zone_Battle_Result>(table, OnRecvBattleZoneBattleResult);
  AddHandler<NT::S2C_Battle_Zone_Error_Notify>(table, OnRecvBattleZoneErrorNotify);
  AddHandler<NT::S2C_Battle_Zone_Update_SoulPoint>(table, OnRecvBattleZoneUpdateSoulPoint);
  AddHandler<NT::S2C_Battle_Zone_PVPBattle_Result>(table, OnRecvBattleZonePVPBattleResult);
  AddHandler<NT::S2C_Battle_Zone_Giveup>(table, OnRecvBattleZoneGiveup);
  AddHandler<NT::S2C_Battle_Zone_RewardBattleRound>(table, OnRecvBattleZoneRoundReward);
}

void BattleResultHandlers::OnRecvBattleZoneRoundResult(const ReceivedMessage& message) {
  Forward<NT::S2C_Battle_Zone_Round_Result>(
      message, [](BattleManager& bm, const auto& m) { bm.RecvBattleZoneRoundResult(*m); });
}

// The manager takes this view by value and moves it into a routine that still reads the message
// after waiting for the end effect, so a bare reference would not do.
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

// Hands over the view for the same reason as the maze and co-op result: the routine reads it after
// a wait.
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
