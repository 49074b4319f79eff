#pragma once
// The components of the opening screen's animated models: the box model's receiver of its clip
// events, and the sound-only receiver of the other animated objects.
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace tavoril {

class CardPack;

// Plays a sound a clip names; none for an id of 0 or less.
void PlayCardPackSound(int32_t SoundID);

class CardPackBox final : public engine::Component, public engine::anim::AnimationEventReceiver {
 public:
  engine::Handle<CardPack> cardPack;

  // The box's first-open clip reaches its first item.
  void FirstOpen();
  void OnCardPackSound(int32_t SoundID) { PlayCardPackSound(SoundID); }

 protected:
  void Awake() override;
};

class CardPackSound final : public engine::Component, public engine::anim::AnimationEventReceiver {
 public:
  void OnCardPackSound(int32_t SoundID) { PlayCardPackSound(SoundID); }

 protected:
  void Awake() override;
};

}  // namespace tavoril
