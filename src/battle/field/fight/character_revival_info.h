#pragma once
// The timer that brings a comatose character of a client-run fight back to life.
#include <cstdint>

namespace tavoril {

class CharacterRevivalInfo {
 public:
  // On: starts the timer for the character; off: clears everything.
  void SetEnableRevivalProcess(bool enable, int32_t characterId, float time, int32_t hp, int32_t buffId);
  void ProcessCharacterRevival(float step);
  bool IsEnableRevivalProcess() const { return m_bEnableRevivalProcess; }
  void ResetData();

  int32_t m_iCharacterID = -1;
  float m_fRevivalTime = 0;
  float m_fCurrentTime = 0;
  int32_t m_iRevivalHP = 0;
  int32_t m_iRevivalBuffID = 0;
  bool m_bEnableRevivalProcess = false;
};

}  // namespace tavoril
