#pragma once
// Audio without output: clips are named lengths, sources keep a record of what they were told to
// play, stop, at which volume and with which clip (the latest records, with a total count).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/record_history.h"
#include "engine/core/object.h"

namespace engine::anim {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds; 0 for a clip of unknown length
};

class AudioSource final : public Component {
 public:
  struct Record {
    enum class Kind { Play, OneShot, Stop, Volume, Mute, Clip, Loop };
    Kind kind;
    std::string clip;   // the clip concerned, empty for none
    float volume = 0;   // the source's volume then (times the scale for a one-shot)
    bool flag = false;  // mute or loop state for those kinds
    double time = 0;    // scaled game time
  };

  void Play();
  void Stop();
  // Plays over whatever the source is playing, without changing its clip.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
  // Playing its own clip: looping, or within the clip's length (a clip of unknown length plays on
  // until stopped).
  bool IsPlaying() const;

  void SetClip(std::shared_ptr<AudioClip> clip);
  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  void SetLoop(bool loop);
  bool Loop() const { return loop_; }
  void SetMute(bool mute);
  bool Mute() const { return mute_; }
  float spatialBlend = 0;  // 0 = non-positional
  bool playOnAwake = false;

  static constexpr size_t kDefaultHistoryLimit = RecordHistory<Record>::kDefaultLimit;

  // The latest records, oldest first.
  const RecordHistory<Record>& History() const { return history_.All(); }
  // The kept records of one kind, in order.
  std::vector<Record> HistoryOf(Record::Kind kind) const { return history_.Of(kind); }
  void ClearHistory() { history_.Clear(); }
  // How many records are kept; the oldest go first. At least one.
  void SetHistoryLimit(size_t limit) { history_.SetLimit(limit); }
  size_t HistoryLimit() const { return history_.Limit(); }
  // Every record made since the source was created, the dropped ones included.
  uint64_t TotalRecords() const { return history_.Total(); }

 private:
  void Add(Record::Kind kind, const std::shared_ptr<AudioClip>& clip, float volume, bool flag = false);

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playing_ = false;
  double startedAt_ = 0;
  RecordHistory<Record> history_;
};

// The listener's master volume, shared by every source.
class AudioListener {
 public:
  static float Volume();
  static void SetVolume(float volume);
};

}  // namespace engine::anim
