#pragma once
// A maze round that the client fights itself: the zone (an 8 x 5 map of 3.82 x 5.25 cells at
// (-9.55, 0, -20), the player South), the monsters created, the own fighters entered and Play, as
// the server sends them. The own fighters are melee (range 1, damage 40, one cell a second, an
// attack of 1.0 s that hits 0.5 s in), the monsters reach two cells and hit for 10 on the same
// rhythm; nobody has skill points, so nobody casts.
#include <cstdint>
#include <optional>
#include <vector>

#include "testing/battle_recording.h"

namespace tavoril::replay {

struct MazeFighter {
  int32_t id = 0, cell = 0, maxHp = 0;
};

struct MazeCast {
  std::vector<MazeFighter> own, monsters;
  int32_t critical = 0;  // the own fighters' chance in percent, for a damage of 1.5 times
  std::optional<uint64_t> seed;
  int32_t roundFrames = 200;  // frames after the fighters enter
};

inline constexpr int32_t kMazeCreateFrame = kWaitFrame;  // the battle scene has loaded and reported it
inline constexpr int32_t kMazeEnterFrame = kMazeCreateFrame + 4;

Recording MazeRound(const MazeCast& cast);
// `n` own fighters from cell 0 on, `n` monsters from the last cell back, ids 1.. and 101..
MazeCast MazeLines(int32_t n);

}  // namespace tavoril::replay
