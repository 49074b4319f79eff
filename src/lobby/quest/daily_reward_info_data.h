#pragma once
// One daily reward as the quest screen holds it. Times are the server's on the UTC+9 wall clock;
// the zero Unix time (a date in 1970) means "not yet".
#include <cstdint>

#include "app/system_def.h"

namespace tavoril {

// Earlier than any server time: a reward waiting for it is claimable at once.
inline DateTime EarliestDate() { return DateTime::From(1, 1, 1); }

// Whether a server time is the unset zero Unix time (a date in 1970).
inline bool IsUnsetDate(const DateTime& date) { return date.Year() == 1970; }

struct DailyRewardInfoData {
  bool complete = false;
  int32_t SlotID = 0;
  int32_t ItemID = 0;  // the DAILYREWARDDATA key
  DateTime openTime;
  DateTime NextWaitTime;
  // When this reward becomes claimable: the previous reward's NextWaitTime.
  DateTime WaitTime = EarliestDate();
};

}  // namespace tavoril
