/*
 * Copies the server's box fields into a slot record and turns the session clock's millisecond
 * count into seconds.
 */
#include "lobby/box/card_pack_info.h"

#include "net/session_manager.h"

namespace tavoril {

CardPackInfo CardPackInfoOf(const NetworkTavoril::st_cardpack_info& box) {
  CardPackInfo info;
  info.SlotId = box.NSlot();
  info.Id = box.NID();
  info.Class = box.NClass();
  SetCardPackTimes(info, box);
  return info;
}

void SetCardPackTimes(CardPackInfo& info, const NetworkTavoril::st_cardpack_info& box) {
  info.openTime(box.TOpenTime());
  info.waitTime(box.TWaitTime());
  info.reserveTime(box.TReserveTime());
}

double CardPackServerNow() {
  const auto ms = SessionManager::Instance()->TimeInSession().time_since_epoch().count();
  // Dividing as double keeps the fraction: 1500 ms gives 1.5.
  return static_cast<double>(ms) / 1000.0;
}

}  // namespace tavoril
