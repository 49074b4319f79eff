#pragma once
// The battle zone's receive handlers of the card phase: the answers to the card requests, card
// creation, the co-op partner's board, traps and utility placements. Each hands its message to
// the BattleManager operation that applies it, at once (held only while the battle scene loads).
namespace tavoril {

class PacketTable;

struct BattleCardHandlers {
  static void Register(PacketTable& table);
};

}  // namespace tavoril
