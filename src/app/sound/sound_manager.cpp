/*
 * Plays sounds by table id over three audio sources: music, interface and effects.
 * InitSoundManager makes the sources and the clip loader, so it has to run before PlaySound can be
 * heard. PlaySound loads a clip once, caches it in dicSound and sends it to the source for its
 * type. Music goes through a fade routine that shares fadeVolume_ with the volume option, so a
 * change made during a fade takes hold.
 */
#include "app/sound/sound_manager.h"

#include <algorithm>
#include <charconv>

#include "app/assets/resource_manager.h"
#include "data/tbl.h"
#include "engine/core/world.h"

namespace tavoril {

namespace {
using engine::anim::AudioClip;
using engine::anim::AudioSource;

// An option of 50 with a default volume of 0.8 gives 50 * 0.01 * 0.8 = 0.4; results outside 0 to 1
// are clamped.
float ChannelVolume(int iVolume, float defaultVolume) {
  return std::clamp(static_cast<float>(iVolume) * 0.01f * defaultVolume, 0.0f, 1.0f);
}

// Muted at 0 or less, and heard again once the volume rises.
void ApplyVolume(AudioSource& source, float volume) {
  source.SetVolume(volume);
  source.SetMute(volume <= 0);
}
}  // namespace

AudioSource* SoundManager::Channel(engine::Handle<AudioSource>& slot, float volume, bool loop) {
  // A live source is returned untouched, so a second InitSoundManager does not reset its volume or
  // loop.
  if (auto* existing = slot.get()) return existing;
  auto* source = GetObject().AddComponent<AudioSource>();
  source->Stop();
  source->SetClip(nullptr);
  source->SetVolume(volume);
  source->SetLoop(loop);
  source->spatialBlend = 0;
  source->SetMute(MuteUISound);
  slot = source->GetHandle<AudioSource>();
  return source;
}

void SoundManager::InitSoundManager() {
  // A loader set beforehand is kept.
  if (!ClipLoader)
    ClipLoader = [](const std::string& path) -> std::shared_ptr<AudioClip> {
      auto asset = ResourceManager::Instance().LoadAsset(path, AssetKind::Audio);
      if (!asset) return nullptr;
      float length = 0;
      // The asset's bytes are read as text holding the clip's length; if they do not start with a
      // number, length stays 0.
      std::from_chars(asset->bytes.data(), asset->bytes.data() + asset->bytes.size(), length);
      return std::make_shared<AudioClip>(AudioClip{path, length});
    };
  Channel(BGMAudioSource, DefaultBGMSoundVolume, true);
  Channel(UIAudioSource, DefaultUISoundVolume, false);
  Channel(EffectAudioSource, DefaultEffectSoundVolume, false);
  engine::anim::AudioListener::SetVolume(1);
}

void SoundManager::PlaySound(int32_t soundID) {
  auto row = TBL::SOUNDDATA_TABLE::FindById(soundID);
  if (!row) return;
  std::shared_ptr<AudioClip> clip;
  if (auto it = dicSound.find(soundID); it != dicSound.end()) {
    clip = it->second.audioClip;
  } else {
    clip = ClipLoader ? ClipLoader(row->Path) : nullptr;
    // A failed load is not cached, so the next call tries again.
    if (!clip) return;
    dicSound[soundID] = {clip, row};
    if (row->SoundType == TBL::E_SOUNDTYPE::GUI) UISoundList.push_back(soundID);
    if (row->SoundType == TBL::E_SOUNDTYPE::SFX) EffectSoundList.push_back(soundID);
  }
  switch (row->SoundType) {
    case TBL::E_SOUNDTYPE::GUI:
      if (auto* ui = UIAudioSource.get()) {
        ui->PlayOneShot(clip);
        ui->SetLoop(row->Loop);
      }
      break;
    case TBL::E_SOUNDTYPE::BGM:
      PlayBGMSound(clip);
      break;
    case TBL::E_SOUNDTYPE::SFX:
      if (auto* fx = EffectAudioSource.get()) fx->PlayOneShot(clip);
      break;
    default:
      break;
  }
}

void SoundManager::PlayBGMSound(const std::shared_ptr<AudioClip>& clip) {
  auto* bgm = BGMAudioSource.get();
  if (!bgm) return;
  // A fade under way ends first and gives the music its volume back, so two fades never fight.
  if (fade_.IsRunning()) {
    fade_.Stop();
    bgm->SetVolume(fadeVolume_);
  }
  // FadeSound takes the source's current volume as the level to return to, so it must be right
  // before the fade starts. A negative OriginBGMSoundVolume leaves the source's own volume in
  // place.
  if (bgm->Volume() != OriginBGMSoundVolume && OriginBGMSoundVolume >= 0)
    bgm->SetVolume(OriginBGMSoundVolume);
  fade_ = StartRoutine(FadeSound(BGMAudioSource, clip, kBGMFadeSeconds));
}

// Fades the old clip out, swaps at silence and fades the new one in, taking twice fadeTime. With
// volume 0.8 and fadeTime 1, a quarter second in gives 0.6 on the way out and 0.2 on the way in.
// The handle is tested again after each wait, because the source may be gone by the next frame.
engine::Routine SoundManager::FadeSound(engine::Handle<AudioSource> source,
                                        std::shared_ptr<AudioClip> changeClip, float fadeTime) {
  if (!source) co_return;
  fadeVolume_ = source->Volume();  // options may change it while the fade runs
  float elapsed = 0;
  while (elapsed < fadeTime) {
    if (!source) co_return;
    source->SetVolume(fadeVolume_ * (1 - elapsed / fadeTime));
    co_await engine::NextFrame();
    elapsed += engine::Time().deltaTime;
  }
  if (!source) co_return;
  source->Stop();
  source->SetClip(changeClip);
  source->SetVolume(0);
  source->Play();
  elapsed = 0;
  while (elapsed < fadeTime) {
    if (!source) co_return;
    source->SetVolume(fadeVolume_ * elapsed / fadeTime);
    co_await engine::NextFrame();
    elapsed += engine::Time().deltaTime;
  }
  // The loop can end without a step at full volume, so the exact level is set here.
  if (source) source->SetVolume(fadeVolume_);
}

void SoundManager::PlayUISound(const std::shared_ptr<AudioClip>& clip) {
  if (clip) SoundOneShot(clip);
}

void SoundManager::SoundOneShot(const std::shared_ptr<AudioClip>& clip) {
  if (auto* ui = UIAudioSource.get()) ui->PlayOneShot(clip);
}

// Stops effects and interface sounds; music plays on.
void SoundManager::StopSound() {
  if (auto* fx = EffectAudioSource.get()) fx->Stop();
  if (auto* ui = UIAudioSource.get()) ui->Stop();
}

void SoundManager::SetBGMSoundVolume(int iVolume) {
  auto* bgm = BGMAudioSource.get();
  if (!bgm) return;
  float volume = ChannelVolume(iVolume, DefaultBGMSoundVolume);
  ApplyVolume(*bgm, volume);
  OriginBGMSoundVolume = volume;
  // The running fade sets the volume anew each frame, so it needs the new target or it would bring
  // the old level back.
  if (fade_.IsRunning()) fadeVolume_ = volume;
}

// One option drives both sources, each scaled by its own default.
void SoundManager::SetEffectSoundVolume(int iVolume) {
  if (auto* ui = UIAudioSource.get()) ApplyVolume(*ui, ChannelVolume(iVolume, DefaultUISoundVolume));
  if (auto* fx = EffectAudioSource.get()) ApplyVolume(*fx, ChannelVolume(iVolume, DefaultEffectSoundVolume));
}

void SoundManager::Clear() {
  // Only effect clips leave the cache; PlaySound loads them again when next needed.
  for (int32_t id : EffectSoundList) dicSound.erase(id);
}

}  // namespace tavoril
