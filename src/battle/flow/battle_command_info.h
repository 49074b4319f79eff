#pragma once
// One queued timed battle command of the server. It keeps the received message alive until it is
// replayed.
#include <cstdint>
#include <optional>

#include "protocol/received_message.h"

namespace tavoril {

enum class BattleCommand : int32_t {
  WAIT = 0, MOVE = 1, ATTACK = 2, DIE = 3, TAKEDAMAGE = 4, TAKEHP = 5, SETSP = 6, TAKEBUFF = 7,
  SHOTPROJECTTILE = 8, TAKESKILLDAMAGE = 9, SKILLCANCEL = 10, SKILLPLAY = 11, JUMP = 12, BATTLESTART = 13,
  BATTLEEND = 14, SKILLAPPLYCELLLIST = 15, COMA = 16, SHIELD = 17, SKILLSHOTPROJECTTILE = 18,
  BATTLETRAPCHANGESTATE = 19, DASH = 20, SKILLACTIONCELL = 21, NONE = 22,
};

struct BattleCommandInfo {
  BattleCommand m_eBattleCommand = BattleCommand::NONE;
  float m_fPlayTime = 0;
  std::optional<ReceivedMessage> m_BattleCommandPacketInfo;
};

}  // namespace tavoril
