#pragma once
// The player's option values. These defaults hold until the device preferences are read.
#include <cstdint>

namespace tavoril {

class GameOptionInfo {
 public:
  int32_t Game_FixedFrame = 0;  // frames per second
  bool Game_ScreenShake = true;
  bool Game_ShowFPS = false;
  int32_t Game_EffectSoundVolume = 80;  // 0..100
  int32_t Game_BGMSoundVolume = 60;     // 0..100
  bool Push_All = false;
  bool Push_Event = false;
  bool Push_Night = false;
  bool Push_Game = false;
  bool Push_CardPackUnLock = false;
  bool Push_Season = false;
  bool Push_DailyGift = false;

  void Initialize() { *this = GameOptionInfo{}; }
  // True when any of the twelve values differs.
  bool IsDifferentInfo(const GameOptionInfo& other) const { return !(*this == other); }
  bool operator==(const GameOptionInfo&) const = default;
};

}  // namespace tavoril
