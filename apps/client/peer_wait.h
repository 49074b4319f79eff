#pragma once
// On the virtual clock a battle job holds its time still before each frame until the loopback
// peers have done their part: every connect has completed, and each request asked since the last
// frame (by the frame or by a tap after it) has had its answer handed to its session, where the
// frame's message handling takes it. One seed then gives the same frames whatever the machine's
// load; the caps only bound a request the peer leaves unanswered.
#include <chrono>
#include <cstdint>

namespace client {

class PeerWait {
 public:
  PeerWait(std::chrono::milliseconds answerCap, std::chrono::milliseconds connectCap);
  // A request went out.
  void Sent() { ++requests_; }
  // Before a frame.
  void Wait();

 private:
  std::chrono::milliseconds answerCap_, connectCap_;
  std::uint64_t handedOver_;  // receives handed over as of the last wait
  std::uint64_t requests_ = 0;
};

}  // namespace client
