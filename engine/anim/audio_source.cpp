/*
 * Tracks what a sound source was told to do, without making any sound. The setters return early
 * when nothing changes; otherwise they update the field first and then record through Add, so a
 * record shows the new state. No step runs per frame: whether a clip has ended is worked out from
 * its start time when asked.
 */
#include "engine/anim/audio_source.h"

#include <algorithm>

#include "engine/anim/world_service.h"
#include "engine/core/world.h"

namespace engine::anim {

namespace {
struct ListenerState {
  float volume = 1;
};
}  // namespace

void AudioSource::Add(Record::Kind kind, const std::shared_ptr<AudioClip>& clip, float volume, bool flag) {
  history_.Add({kind, clip ? clip->name : std::string{}, volume, flag, Time().time});
}

void AudioSource::Play() {
  playing_ = true;
  startedAt_ = Time().time;
  Add(Record::Kind::Play, clip_, volume_);
}

void AudioSource::Stop() {
  playing_ = false;
  Add(Record::Kind::Stop, clip_, volume_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) return;
  Add(Record::Kind::OneShot, clip, volume_ * volumeScale);
}

// The playing flag stays set when a clip runs out. A clip of length 2 started at time 10 still
// plays at 11.9 but not at 12.
bool AudioSource::IsPlaying() const {
  if (!playing_ || !clip_) return false;
  if (loop_ || clip_->length <= 0) return true;
  return Time().time - startedAt_ < clip_->length;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  Add(Record::Kind::Clip, clip_, volume_);
}

void AudioSource::SetVolume(float volume) {
  // Clamping comes before the comparison, so asking for 3 at volume 1 adds no record.
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (volume == volume_) return;
  volume_ = volume;
  Add(Record::Kind::Volume, clip_, volume_);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  Add(Record::Kind::Loop, clip_, volume_, loop);
}

void AudioSource::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  Add(Record::Kind::Mute, clip_, volume_, mute);
}

float AudioListener::Volume() {
  auto* s = WorldServices::Find<ListenerState>();
  return s ? s->volume : 1.0f;
}

void AudioListener::SetVolume(float volume) {
  WorldServices::Get<ListenerState>().volume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine::anim
