#pragma once
// Placeholder until the sound table lands.
#include "app/csingleton_mono.h"
namespace tavoril {
class SoundManager : public CSingletonMono<SoundManager> {
 public:
  void PlaySound(int) {}
};
}  // namespace tavoril
