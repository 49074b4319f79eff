#pragma once
// What the card phase asks of the battle's rules kept elsewhere: the room for another character
// on the board, soul points and the camera shake. Unset ones answer yes or do nothing.
#include <cstdint>
#include <functional>

namespace tavoril {

struct CardPhaseHooks {
  static inline std::function<bool()> CheckArrangement;
  static inline std::function<void(int32_t uaid, int32_t points, bool fromUser)> AddBattleUserSoulPoint;
  static inline std::function<void(int32_t shakeModeType)> PlayCameraShake;
};

}  // namespace tavoril
