/*
 * Binds the events that animation clips fire by name to component methods: the sound event brings
 * its sound id as the int parameter, and the first-open event goes on to the card controller
 * through a handle.
 */
#include "lobby/box/card_pack_box.h"

#include "app/sound/sound_manager.h"
#include "lobby/box/card_pack.h"

namespace tavoril {

void PlayCardPackSound(int32_t SoundID) {
  if (SoundID > 0) SoundManager::Instance()->PlaySound(SoundID);
}

void CardPackBox::Awake() {
  BindAnimationEvent("FirstOpen", [this](const engine::anim::AnimationEvent&) { FirstOpen(); });
  BindAnimationEvent("OnCardPackSound",
                     [this](const engine::anim::AnimationEvent& e) { OnCardPackSound(e.intParameter); });
}

void CardPackBox::FirstOpen() {
  if (auto* pack = cardPack.get()) pack->SetCardData(false);
}

void CardPackSound::Awake() {
  BindAnimationEvent("OnCardPackSound",
                     [this](const engine::anim::AnimationEvent& e) { OnCardPackSound(e.intParameter); });
}

}  // namespace tavoril
