#pragma once
// The video player stand-in: nothing is decoded or drawn. It keeps the address and the target it is
// given, prepares a clip on the frame after it is asked to play, and records every call, so a
// screen's use of it can be read back.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine::video {

// The picture a player draws into.
struct RenderTexture {
  int width = 0;
  int height = 0;
  int depth = 0;
  int antiAliasing = 1;
};

class VideoPlayer final : public Component {
 public:
  enum class Call { Play, Pause, Stop, Prepared };

  std::string url;
  std::shared_ptr<RenderTexture> targetTexture;
  // Runs once the clip asked for is prepared.
  std::function<void()> prepareCompleted;

  void Play();
  void Pause();
  void Stop();
  bool IsPlaying() const { return playing_; }
  bool IsPaused() const { return paused_; }
  bool IsPrepared() const { return prepared_; }

  struct Record {
    Call call;
    std::string url;
  };
  const std::vector<Record>& Calls() const { return calls_; }

 protected:
  void Update() override;

 private:
  void Note(Call call) { calls_.push_back({call, url}); }

  std::vector<Record> calls_;
  std::string preparedUrl_;
  bool preparing_ = false;
  bool prepared_ = false;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace engine::video
