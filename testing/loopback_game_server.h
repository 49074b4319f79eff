#pragma once
// A game server on 127.0.0.1 for tests, driven by a script of steps run in order on its own
// thread: accept a connection, expect a request and check it, reply, send raw byte chunks, close.
// It writes and reads frames with its own code, so a fault in the client's framing cannot hide
// behind the same code. It answers time-sync requests itself, during the script and after it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "protocol/message_builder.h"
#include "protocol/registry.h"

namespace tavoril::loopback {

// The frame of one message, as the server writes it.
std::vector<uint8_t> FrameOf(uint16_t id, std::span<const uint8_t> payload);
inline std::vector<uint8_t> FrameOf(const OutgoingMessage& m) { return FrameOf(m.id, m.payload); }
// A frame header with any length field and id, for malformed streams.
std::vector<uint8_t> HeaderOf(uint16_t lengthField, uint16_t id);

struct ReceivedFrame {
  uint16_t id = 0;
  std::vector<uint8_t> payload;
};

class GameServer {
 public:
  using Check = std::function<void(const ReceivedFrame&)>;
  static constexpr std::chrono::seconds kStepTimeout{10};
  // How long a step waits for the client; a standing server for a whole client run waits longer.
  void SetStepTimeout(std::chrono::seconds timeout) { stepTimeout_ = timeout; }

  GameServer();
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Another listening port, for redirects; returns its index.
  std::size_t AddListener();
  uint16_t Port(std::size_t listener = 0) const;
  // Closes a listener, so that connects to its port are refused.
  void CloseListener(std::size_t listener);

  // Script building; call before Start.
  GameServer& ExpectConnect(std::size_t listener = 0);
  // The next frame (time syncs aside) must carry `id` and verify as its table; `check` reads it.
  GameServer& Expect(uint16_t id, Check check = {});
  template <Message T>
  GameServer& Expect(std::function<void(const T&)> check = {}) {
    return Expect(MessageTraits<T>::id, [check](const ReceivedFrame& f) {
      if (check) check(*flatbuffers::GetRoot<T>(f.payload.data()));
    });
  }
  GameServer& Send(std::vector<uint8_t> bytes);
  template <Message T, class Build>
  GameServer& Reply(Build&& build) {
    return Send(FrameOf(BuildMessage<T>(std::forward<Build>(build))));
  }
  // Each chunk is sent by a write of its own.
  GameServer& SendChunks(std::vector<std::vector<uint8_t>> chunks);
  GameServer& SendRawBytes(const std::vector<uint8_t>& bytes, std::size_t chunk);
  // Closes the current connection.
  GameServer& Close();
  // Waits until the client closes the current connection.
  GameServer& ExpectClosedByPeer();
  // Runs `step` on the server thread (a hand-made step).
  GameServer& Do(std::function<void()> step);
  // Answers frames as they come (time syncs aside): `serve` returns the frames to send back and
  // sets `done` to end the step; each answer goes out in one write. Frames pushed meanwhile go out
  // between reads, together. Fails when neither a frame nor a push comes within the step timeout.
  using Serve = std::function<std::vector<std::vector<uint8_t>>(const ReceivedFrame& frame, bool& done)>;
  GameServer& ServeUntil(Serve serve);
  // Any thread: a frame for the serving step to send.
  void Push(std::vector<uint8_t> frame);

  void Start();
  // The script has run to its end or failed.
  bool Done() const { return done_; }
  std::vector<std::string> Failures() const;
  std::vector<ReceivedFrame> Received() const;
  std::size_t Accepted() const { return accepted_; }

  void AnswerTimeSync(bool answer) { timeSyncAnswersLeft_ = answer ? kEveryTimeSync : 0; }
  // Only the next `count` syncs are answered, counted where they are served, so no answer can be
  // on its way once they are spent.
  void AnswerTimeSyncs(std::size_t count) { timeSyncAnswersLeft_ = count; }
  // The server's clock when the client's session stopwatch read zero.
  void SetServerTime(int64_t unixSeconds) { serverTime_ = unixSeconds; }
  std::size_t TimeSyncRequests() const { return timeSyncRequests_; }
  std::vector<int64_t> TimeSyncTimestamps() const;

 private:
  struct Step {
    std::string what;
    std::function<bool(GameServer&)> run;  // false: failed (recorded by the step)
  };
  GameServer& Add(std::string what, std::function<bool(GameServer&)> run);
  void Run();
  bool AcceptOn(std::size_t listener);
  bool ReadFrame(ReceivedFrame& out, std::chrono::steady_clock::time_point deadline);
  bool WriteAll(std::span<const uint8_t> bytes);
  void Fail(std::string why);
  void CloseConnection();
  void ServeTimeSync(const ReceivedFrame& frame);

  std::vector<int> listeners_;
  std::vector<uint16_t> ports_;
  std::vector<Step> steps_;
  int connection_ = -1;
  std::vector<uint8_t> inbound_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::chrono::seconds stepTimeout_{kStepTimeout};
  std::atomic<bool> done_{false};
  static constexpr std::size_t kEveryTimeSync = SIZE_MAX;
  std::atomic<std::size_t> timeSyncAnswersLeft_{kEveryTimeSync};
  std::atomic<int64_t> serverTime_{1'700'000'000};
  std::atomic<std::size_t> timeSyncRequests_{0};
  std::atomic<std::size_t> accepted_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> failures_;
  std::vector<ReceivedFrame> received_;
  std::vector<int64_t> timeSyncTimestamps_;
  std::vector<std::vector<uint8_t>> outbox_;
};

}  // namespace tavoril::loopback
