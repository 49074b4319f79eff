#pragma once
// A loopback server that serves a recorded round in step with the client, and the connection to it.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "net/packet_handler.h"
#include "testing/battle_recording.h"
#include "tests/net/net_fixture.h"

namespace tavoril {

// Serves a recording in step with the client: each frame is written only when the client is about
// to run the frame it was recorded for, and the client's virtual time stands still until the frame
// has arrived in its receive queue.
class LockstepServer {
  // Before the server: its thread may wait on them until the server has gone.
  static constexpr std::chrono::seconds kReleaseWait{300};
  std::mutex mutex_;
  std::condition_variable released_;
  int32_t releasedUpTo_ = -1;

 public:
  explicit LockstepServer(const replay::Recording& recording) {
    server.AnswerTimeSync(false);
    // A slow client (a long recording at a small step, under the sanitizers) may take minutes to
    // reach a frame; a frame sent before its release would arrive early.
    server.SetStepTimeout(kReleaseWait);
    server.ExpectConnect();
    for (const replay::RecordedFrame& f : recording.received) {
      server.Do([this, frame = f.frame] {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, kReleaseWait, [&] { return releasedUpTo_ >= frame; });
      });
      server.Send(loopback::FrameOf(f.message));
    }
    server.Start();
  }
  ~LockstepServer() { Release(INT_MAX); }

  void Feed(const std::vector<const replay::RecordedFrame*>& frames) {
    Release(frames.back()->frame);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ReceiveQueue().size_approx() < frames.size() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    ASSERT_EQ(ReceiveQueue().size_approx(), frames.size()) << "frames of frame " << frames.back()->frame;
  }

  loopback::GameServer server;

 private:
  void Release(int32_t frame) {
    {
      std::lock_guard lock(mutex_);
      releasedUpTo_ = frame;
    }
    released_.notify_all();
  }
};

// A client signed on to `server` (no sign-in: the battle needs only the connection).
inline void Connect(NetClient& client, loopback::GameServer& server) {
  bool connected = false;
  client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { connected = true; });
  ASSERT_TRUE(client.Pump([&] { return connected; }));
}

}  // namespace tavoril
