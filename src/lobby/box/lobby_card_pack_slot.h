#pragma once
// One of the hub's four box slots: the record it shows and the state read from it.
#include <cstdint>

#include "data/user/user_records.h"
#include "engine/core/object.h"

namespace tavoril {

enum class CaraPackState : int32_t { None = 0, NeedOpen = 1, WaitTime = 2, CompleteOpen = 3, Reserve = 4 };

class LobbyCardPackSlot : public engine::Component {
 public:
  CardPackInfo info;
  CaraPackState CurState = CaraPackState::None;

  // Takes the slot's record and draws the slot.
  virtual void SetCardPack(const CardPackInfo& record);
};

}  // namespace tavoril
