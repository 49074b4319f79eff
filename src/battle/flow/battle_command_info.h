#pragma once
// One queued timed battle command of the server. It keeps the received message alive until it is
// replayed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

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

// The queued commands in arrival order, read from a front that moves on: the storage is kept once
// the queue has been read empty, so a replay in steady use queues without allocating.
class BattleCommandQueue {
 public:
  bool empty() const { return head_ == items_.size(); }
  std::size_t size() const { return items_.size() - head_; }
  BattleCommandInfo& front() { return items_[head_]; }
  void push_back(BattleCommandInfo command) { items_.push_back(std::move(command)); }
  void pop_front() {
    if (++head_ == items_.size()) {
      items_.clear();
      head_ = 0;
    } else if (head_ >= 64 && head_ * 2 >= items_.size()) {
      // Never read empty: drop what was read so the storage does not grow without end.
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
  }
  void clear() {
    items_.clear();
    head_ = 0;
  }

 private:
  std::vector<BattleCommandInfo> items_;
  std::size_t head_ = 0;
};

}  // namespace tavoril
