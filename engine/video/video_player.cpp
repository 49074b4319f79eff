/*
 * Tracks playback as flags: Play requests preparation unless the current url is already prepared,
 * and the next Update completes it.
 */
#include "engine/video/video_player.h"

namespace engine::video {

void VideoPlayer::Play() {
  Note(Call::Play);
  if (!prepared_ || preparedUrl_ != url) {
    prepared_ = false;
    preparing_ = true;
  }
  playing_ = true;
  paused_ = false;
}

void VideoPlayer::Pause() {
  Note(Call::Pause);
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  Note(Call::Stop);
  playing_ = paused_ = preparing_ = prepared_ = false;
}

void VideoPlayer::Update() {
  if (!preparing_) return;
  // Cleared before the callback, so a Play for another url made inside it stays pending.
  preparing_ = false;
  prepared_ = true;
  preparedUrl_ = url;
  Note(Call::Prepared);
  if (prepareCompleted) prepareCompleted();
}

}  // namespace engine::video
