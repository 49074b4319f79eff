#pragma once
// One mastery of the player as the server reports it: closed, open to learn, or learned at a level.
#include <cstdint>
#include <vector>

#include "protocol/messages.h"

namespace tavoril {

struct MasteryInfoData {
  enum class State : int32_t { Close = 0, Open = 1, Get = 2 };

  State state = State::Close;
  int32_t Id = 0;
  int32_t level = 0;

  static MasteryInfoData Of(const NetworkTavoril::MasteryInfo& info) {
    return {static_cast<State>(info.EState()), info.NID(), info.NLevel()};
  }
};

}  // namespace tavoril
