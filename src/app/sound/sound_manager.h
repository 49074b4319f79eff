#pragma once
// Plays sounds by their id in the sound table on three channels: background music (looping, with
// a cross-fade between tracks), interface sounds and effect sounds. Volumes come from the
// player's options as percentages.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/csingleton_mono.h"
#include "engine/anim/audio_source.h"
#include "engine/core/routine.h"

namespace tavoril {

namespace TBL {
struct SOUNDDATA;
}

// One cached sound: its clip and its table row.
struct SoundInfo {
  std::shared_ptr<engine::anim::AudioClip> audioClip;
  std::shared_ptr<const TBL::SOUNDDATA> SoundData;
};

class SoundManager : public CSingletonMono<SoundManager> {
 public:
  static constexpr float kBGMFadeSeconds = 1.0f;

  engine::Handle<engine::anim::AudioSource> BGMAudioSource;
  engine::Handle<engine::anim::AudioSource> UIAudioSource;
  engine::Handle<engine::anim::AudioSource> EffectAudioSource;
  std::map<int32_t, SoundInfo> dicSound;
  std::vector<int32_t> UISoundList;
  std::vector<int32_t> EffectSoundList;
  bool MuteUISound = false;
  float DefaultBGMSoundVolume = 0.18f;
  float DefaultUISoundVolume = 1.0f;
  float DefaultEffectSoundVolume = 0.18f;
  float OriginBGMSoundVolume = 0;

  // Loads a clip by its resource path; none when it is missing. The resource side sets it; by
  // default a clip is named after its path.
  std::function<std::shared_ptr<engine::anim::AudioClip>(const std::string& path)> ClipLoader;

  // Adds the channels that do not exist yet; a second call changes nothing.
  void InitSoundManager();
  // Nothing for an id the table lacks, a clip that does not load or another sound type.
  void PlaySound(int32_t soundID);
  // Cross-fades the background channel to the clip: 1 s out, 1 s in.
  void PlayBGMSound(const std::shared_ptr<engine::anim::AudioClip>& clip);
  void PlayUISound(const std::shared_ptr<engine::anim::AudioClip>& clip);
  void SoundOneShot(const std::shared_ptr<engine::anim::AudioClip>& clip);
  // Stops the interface and effect channels; the music goes on.
  void StopSound();
  // iVolume: a percentage.
  void SetBGMSoundVolume(int iVolume);
  void SetEffectSoundVolume(int iVolume);
  // Drops the cached effect clips.
  void Clear() override;
  bool IsFading() const { return fade_.IsRunning(); }

 private:
  engine::Routine FadeSound(engine::Handle<engine::anim::AudioSource> source,
                            std::shared_ptr<engine::anim::AudioClip> changeClip, float fadeTime);
  engine::anim::AudioSource* Channel(engine::Handle<engine::anim::AudioSource>& slot, float volume,
                                     bool loop);

  engine::RoutineHandle fade_;
  float fadeVolume_ = 0;  // the volume the running fade returns to
};

}  // namespace tavoril
