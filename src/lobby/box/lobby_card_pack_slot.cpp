#include "lobby/box/lobby_card_pack_slot.h"

#include "app/system_def.h"

namespace tavoril {

void LobbyCardPackSlot::SetCardPack(const CardPackInfo& record) {
  info = record;
  if (info.Id <= 0)
    CurState = CaraPackState::None;
  else if (info.LReserveTime > 0)
    CurState = CaraPackState::Reserve;
  else if (info.LOpenTime <= 0)
    CurState = CaraPackState::NeedOpen;
  else if (info.LWaitTime <= SystemDef::UnixNow())
    CurState = CaraPackState::CompleteOpen;
  else
    CurState = CaraPackState::WaitTime;
}

}  // namespace tavoril
