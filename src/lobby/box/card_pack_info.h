#pragma once
// Box records as the server sends them, read into the player's slot records, and the server's
// clock that the countdowns run on.
#include <cstdint>

#include "protocol/messages.h"
#include "user/user_records.h"

namespace tavoril {

// A new record from the server's one; the times go through the record's setters.
CardPackInfo CardPackInfoOf(const NetworkTavoril::st_cardpack_info& box);
// Only the three times, through the setters; id and class stay.
void SetCardPackTimes(CardPackInfo& info, const NetworkTavoril::st_cardpack_info& box);
// The server's Unix time now, in seconds with their fraction, from the session's time sync.
double CardPackServerNow();

}  // namespace tavoril
