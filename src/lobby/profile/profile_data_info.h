#pragma once
// The player's record as the profile reply gives it, with the card totals added from the
// collection.
#include <cstdint>
#include <map>
#include <optional>

#include "app/system_def.h"

namespace tavoril {

struct ProfileDataInfo {
  int32_t CurSeasonWin = 0;
  float CurSeasonWinRate = 0;  // percent
  int32_t CurSeasonPlay = 0;
  int32_t CurSeasonTrophy = 0;
  int32_t PrevSeasonWin = 0;
  float PrevSeasonWinRate = 0;
  int32_t PrevSeasonPlay = 0;
  int32_t PrevSeasonTrophy = 0;
  // The account's creation; none when the server's ticks lie outside the years 1 to 9999.
  std::optional<DateTime> dateTime;
  int32_t PvpWinCount = 0;
  float PvpWinRate = 0;
  int32_t TotalTrophyCount = 0;
  int32_t TotalCardCount = 0;
  int32_t CardCollectionCount = 0;
  std::map<int32_t, int32_t> MazeInfoDic;  // maze theme id -> play count
};

// A time given in 100-nanosecond ticks since 0001-01-01 00:00, as the server keeps it.
std::optional<DateTime> DateTimeFromTicks(int64_t ticks);

}  // namespace tavoril
