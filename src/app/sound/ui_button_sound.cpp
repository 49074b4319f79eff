/*
 * Ties a button's click to the sound manager; the listener keeps a handle, not `this`, so a click
 * after the component is gone does nothing.
 */
#include "app/sound/ui_button_sound.h"

#include "app/sound/sound_manager.h"
#include "engine/ui/selectable.h"

namespace tavoril {

void UIButtonSound::Awake() {
  auto* button = GetObject().GetComponent<engine::ui::Button>();
  if (!button) return;
  engine::Handle<UIButtonSound> self = GetHandle<UIButtonSound>();
  button->onClick.AddListener([self] {
    if (auto* s = self.get()) s->PlaySound();
  });
}

void UIButtonSound::PlaySound() {
  if (SoundID != 0) SoundManager::Instance()->PlaySound(SoundID);
}

}  // namespace tavoril
