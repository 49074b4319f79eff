/*
 * Plays a scripted game server over real loopback sockets. The building methods only append steps;
 * Start launches a thread on which Run executes them in order and stops at the first that returns
 * false. Steps read through ReadFrame, which cuts frames out of a byte buffer, records them and
 * answers time syncs on the way, and write through WriteAll. The connection and its buffer belong
 * to the server thread and have no lock, while the records and the outbox are shared with the test
 * under one mutex.
 */
#include "testing/loopback_game_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "protocol/payload_verifier.h"

namespace tavoril::loopback {

namespace {

using Clock = std::chrono::steady_clock;

// Gives poll its timeout: 10 s left gives 50 ms, 30 ms left gives 30, a passed deadline gives 0.
// The cap of 50 makes waiting loops come back often enough to notice stop_.
int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(std::min<long long>(left, 50));
}

// Low byte first, whatever the host's order: bytes 0x0A 0x01 read as 10 + 256 = 266.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kTimeSyncRequest = MessageTraits<NetworkTavoril::C2S_Time_Sync>::id;

// An answer's frames go out in one write, so that they arrive together: a client holding its
// clock still until the answer is in then finds all of it there.
std::vector<uint8_t> Joined(const std::vector<std::vector<uint8_t>>& frames) {
  std::vector<uint8_t> out;
  for (const auto& frame : frames) out.insert(out.end(), frame.begin(), frame.end());
  return out;
}

}  // namespace

std::vector<uint8_t> HeaderOf(uint16_t lengthField, uint16_t id) {
  // The length field is written as given, with no check, so a test can state a wrong one.
  // ReadFrame skips the first two bytes and takes the length at offset 2 and the id at offset 4.
  return {0, 0, static_cast<uint8_t>(lengthField), static_cast<uint8_t>(lengthField >> 8), static_cast<uint8_t>(id),
          static_cast<uint8_t>(id >> 8)};
}

std::vector<uint8_t> FrameOf(uint16_t id, std::span<const uint8_t> payload) {
  // The length counts the 6 header bytes too, so an 8-byte payload is announced as 14. The field
  // has 16 bits, which limits a payload to 65529 bytes.
  const std::vector<uint8_t> header = HeaderOf(static_cast<uint16_t>(payload.size() + 6), id);
  std::vector<uint8_t> frame(header.size() + payload.size());
  std::copy(header.begin(), header.end(), frame.begin());
  if (!payload.empty()) std::memcpy(frame.data() + header.size(), payload.data(), payload.size());
  return frame;
}

GameServer::GameServer() { AddListener(); }

GameServer::~GameServer() {
  // The thread must be joined before the sockets are closed, because its steps use them without a
  // lock. It sees stop_ within one short poll.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  CloseConnection();
  for (int fd : listeners_)
    if (fd >= 0) ::close(fd);
}

std::size_t GameServer::AddListener() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("loopback server: no socket");
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, so servers running side by side do not collide;
  // getsockname then reads back which one it was.
  addr.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    // The descriptor is closed before the throw because it is not in listeners_ yet, so nothing
    // else would release it.
    throw std::runtime_error("loopback server: cannot listen");
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  listeners_.push_back(fd);
  ports_.push_back(ntohs(addr.sin_port));
  return listeners_.size() - 1;
}

uint16_t GameServer::Port(std::size_t listener) const { return ports_.at(listener); }

void GameServer::CloseListener(std::size_t listener) {
  if (listeners_.at(listener) >= 0) ::close(listeners_[listener]);
  // The slot stays, marked -1, so the indexes of the other listeners and their ports do not shift,
  // and the destructor does not close the descriptor twice.
  listeners_[listener] = -1;
}

GameServer& GameServer::Add(std::string what, std::function<bool(GameServer&)> run) {
  steps_.push_back({std::move(what), std::move(run)});
  return *this;
}

GameServer& GameServer::ExpectConnect(std::size_t listener) {
  return Add("accept on listener " + std::to_string(listener), [listener](GameServer& s) { return s.AcceptOn(listener); });
}

GameServer& GameServer::Expect(uint16_t id, Check check) {
  return Add("expect packet " + std::to_string(id), [id, check](GameServer& s) {
    ReceivedFrame frame;
    // The deadline is taken when the step runs, not when the script is built, so each step has the
    // full timeout.
    if (!s.ReadFrame(frame, Clock::now() + s.stepTimeout_)) {
      s.Fail("no frame arrived while waiting for packet " + std::to_string(id));
      return false;
    }
    if (frame.id != id) {
      s.Fail("expected packet " + std::to_string(id) + ", got " + std::to_string(frame.id));
      return false;
    }
    if (!VerifyPayload(frame.id, frame.payload)) {
      s.Fail("packet " + std::to_string(id) + " does not verify as its table");
      return false;
    }
    // The check runs on the server thread, after the payload has been verified, so it can read the
    // table's fields.
    if (check) check(frame);
    return true;
  });
}

GameServer& GameServer::Send(std::vector<uint8_t> bytes) {
  return Add("send", [bytes = std::move(bytes)](GameServer& s) { return s.WriteAll(bytes); });
}

GameServer& GameServer::SendChunks(std::vector<std::vector<uint8_t>> chunks) {
  return Add("send chunks", [chunks = std::move(chunks)](GameServer& s) {
    for (const auto& chunk : chunks)
      if (!s.WriteAll(chunk)) return false;
    return true;
  });
}

GameServer& GameServer::SendRawBytes(const std::vector<uint8_t>& bytes, std::size_t chunk) {
  std::vector<std::vector<uint8_t>> chunks;
  // With 10 bytes and chunk 4 the writes are 4, 4 and 2 bytes. The chunk size must be at least 1,
  // since the loop advances by it.
  for (std::size_t at = 0; at < bytes.size(); at += chunk)
    chunks.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), at + chunk)));
  return SendChunks(std::move(chunks));
}

GameServer& GameServer::Close() {
  return Add("close", [](GameServer& s) {
    s.CloseConnection();
    return true;
  });
}

GameServer& GameServer::ExpectClosedByPeer() {
  return Add("expect the client to close", [](GameServer& s) {
    ReceivedFrame frame;
    const auto deadline = Clock::now() + s.stepTimeout_;
    // ReadFrame sets connection_ to -1 when the peer closes, and that is what ends this wait. A
    // connection that is already gone passes at once.
    while (s.connection_ >= 0 && Clock::now() < deadline) {
      if (s.ReadFrame(frame, deadline)) continue;  // frames before the close are recorded
    }
    if (s.connection_ >= 0) {
      s.Fail("the client did not close the connection");
      return false;
    }
    return true;
  });
}

GameServer& GameServer::Do(std::function<void()> step) {
  return Add("step", [step = std::move(step)](GameServer&) {
    step();
    return true;
  });
}

GameServer& GameServer::ServeUntil(Serve serve) {
  return Add("serve", [serve = std::move(serve)](GameServer& s) {
    // Pushed and received frames both renew this limit. Time syncs do not, since ReadFrame
    // consumes them without returning.
    auto idleUntil = Clock::now() + s.stepTimeout_;
    bool done = false;
    while (!done && !s.stop_) {
      std::vector<std::vector<uint8_t>> pushed;
      {
        // The swap keeps the lock short: the writing happens after it is released, so Push never
        // waits for the socket.
        std::lock_guard lock(s.mutex_);
        pushed.swap(s.outbox_);
      }
      if (!pushed.empty() && !s.WriteAll(Joined(pushed))) return false;
      if (!pushed.empty()) idleUntil = Clock::now() + s.stepTimeout_;
      ReceivedFrame frame;
      // The short read limit bounds how long a pushed frame waits while the client is silent.
      if (!s.ReadFrame(frame, Clock::now() + std::chrono::milliseconds(5))) {
        if (s.connection_ < 0) {
          s.Fail("the connection closed while serving");
          return false;
        }
        if (Clock::now() >= idleUntil) {
          s.Fail("nothing arrived while serving");
          return false;
        }
        continue;
      }
      idleUntil = Clock::now() + s.stepTimeout_;
      if (!VerifyPayload(frame.id, frame.payload)) {
        s.Fail("packet " + std::to_string(frame.id) + " does not verify as its table");
        return false;
      }
      // The answer is written before the loop tests done, so the reply that ends the step still
      // goes out.
      if (const auto replies = serve(frame, done); !replies.empty() && !s.WriteAll(Joined(replies))) return false;
    }
    return true;
  });
}

void GameServer::Push(std::vector<uint8_t> frame) {
  // The frame only waits here: ServeUntil alone empties the outbox, so one pushed during another
  // step stays until a serving step runs.
  std::lock_guard lock(mutex_);
  outbox_.push_back(std::move(frame));
}

void GameServer::Start() {
  // The thread walks steps_ without a lock, so the script must be complete by now. Call this once
  // per server: assigning over a joinable thread terminates the process.
  thread_ = std::thread([this] { Run(); });
}

void GameServer::Run() {
  for (auto& step : steps_) {
    if (stop_) break;
    if (!step.run(*this)) break;
  }
  // Set after a failed step as well, so a test must also look at Failures to know that the script
  // passed.
  done_ = true;
  // After the script: keep answering time syncs and recording frames until stopped.
  while (!stop_) {
    ReceivedFrame frame;
    if (connection_ < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    ReadFrame(frame, Clock::now() + std::chrono::milliseconds(50));
  }
}

bool GameServer::AcceptOn(std::size_t listener) {
  const int fd = listeners_.at(listener);
  const auto deadline = Clock::now() + stepTimeout_;
  while (!stop_ && Clock::now() < deadline) {
    // A closed listener has descriptor -1, which poll ignores, so the step runs to its deadline
    // and then records a failure.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, RemainingMs(deadline)) <= 0) continue;
    const int accepted = ::accept(fd, nullptr, nullptr);
    if (accepted < 0) continue;
    // Without the delay algorithm, small writes leave at once instead of being held back and
    // merged, which matters to the chunked sends.
    int on = 1;
    ::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // A new connection replaces the old one. The buffer is cleared with it, or half a frame from
    // the old stream would be read as the start of the new one.
    CloseConnection();
    connection_ = accepted;
    inbound_.clear();
    ++accepted_;
    return true;
  }
  Fail("no connection arrived on listener " + std::to_string(listener));
  return false;
}

bool GameServer::ReadFrame(ReceivedFrame& out, Clock::time_point deadline) {
  while (!stop_) {
    // Buffered bytes are looked at before the deadline, so a frame that has already arrived whole
    // is returned even when time is up.
    if (inbound_.size() >= 6) {
      const uint16_t length = ReadU16(inbound_.data() + 2);
      // A length below 6 could not even cover the header, and a length of 0 would remove nothing
      // and loop forever, so the stream is given up.
      if (length < 6) {
        Fail("the client sent a frame length below the header");
        CloseConnection();
        return false;
      }
      if (inbound_.size() >= length) {
        // With 20 bytes buffered and a length of 14, the frame gets 8 payload bytes and the last 6
        // stay as the next header.
        ReceivedFrame frame{ReadU16(inbound_.data() + 4), std::vector<uint8_t>(inbound_.begin() + 6, inbound_.begin() + length)};
        inbound_.erase(inbound_.begin(), inbound_.begin() + length);
        {
          std::lock_guard lock(mutex_);
          received_.push_back(frame);
        }
        // Time syncs are recorded but never returned, so a script need not expect them at the
        // points where they happen to arrive.
        if (frame.id == kTimeSyncRequest) {
          ServeTimeSync(frame);
          continue;
        }
        out = std::move(frame);
        return true;
      }
    }
    if (connection_ < 0 || Clock::now() >= deadline) return false;
    pollfd p{connection_, POLLIN, 0};
    if (::poll(&p, 1, RemainingMs(deadline)) <= 0) continue;
    uint8_t buffer[4096];
    const ssize_t n = ::recv(connection_, buffer, sizeof buffer, 0);
    // Zero means the peer has closed. An error is treated alike, and callers tell both from a
    // timeout by connection_ being negative.
    if (n <= 0) {
      CloseConnection();
      return false;
    }
    inbound_.insert(inbound_.end(), buffer, buffer + n);
  }
  return false;
}

void GameServer::ServeTimeSync(const ReceivedFrame& frame) {
  if (!VerifyPayload(frame.id, frame.payload)) {
    Fail("a time-sync request does not verify");
    ++timeSyncRequests_;
    return;
  }
  const auto* request = flatbuffers::GetRoot<NetworkTavoril::C2S_Time_Sync>(frame.payload.data());
  {
    std::lock_guard lock(mutex_);
    timeSyncTimestamps_.push_back(request->Timestamp());
  }
  // Counted once recorded: a test that sees the count reads the timestamp.
  ++timeSyncRequests_;
  // The test thread may change the allowance meanwhile, so one answer is taken by
  // compare-and-exchange. A failed exchange reloads left and the zero check runs again; the
  // "every" value is never counted down.
  std::size_t left = timeSyncAnswersLeft_;
  do {
    if (left == 0) return;
  } while (left != kEveryTimeSync && !timeSyncAnswersLeft_.compare_exchange_weak(left, left - 1));
  const int64_t echoed = request->Timestamp();
  // The server's clock runs with the client's: it read the set time when the client's stopwatch
  // read zero, so a later sync does not set the session's clock back to it.
  const int64_t now = serverTime_ + std::max<int64_t>(echoed, 0) / 1000;
  WriteAll(FrameOf(BuildMessage<NetworkTavoril::S2C_Time_Sync>([&](flatbuffers::FlatBufferBuilder& b) {
    return NetworkTavoril::CreateS2C_Time_Sync(b, 0, echoed, now);
  })));
}

bool GameServer::WriteAll(std::span<const uint8_t> bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (connection_ < 0) {
      Fail("no connection to send on");
      return false;
    }
    // One send may take only part of the bytes, so the loop goes on from at. MSG_NOSIGNAL turns a
    // write to a closed peer into an error instead of a signal that would end the test process.
    const ssize_t n = ::send(connection_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) {
      Fail("send failed");
      CloseConnection();
      return false;
    }
    at += static_cast<std::size_t>(n);
  }
  return true;
}

void GameServer::CloseConnection() {
  if (connection_ >= 0) ::close(connection_);
  // The -1 marks "no connection" for the other methods and makes a second call harmless.
  connection_ = -1;
}

void GameServer::Fail(std::string why) {
  // Takes mutex_, which is not recursive, so it must not be called with the lock held.
  std::lock_guard lock(mutex_);
  failures_.push_back(std::move(why));
}

std::vector<std::string> GameServer::Failures() const {
  // The copy is made under the lock, so a test can read it while the server thread goes on adding
  // entries.
  std::lock_guard lock(mutex_);
  return failures_;
}

std::vector<ReceivedFrame> GameServer::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::vector<int64_t> GameServer::TimeSyncTimestamps() const {
  std::lock_guard lock(mutex_);
  return timeSyncTimestamps_;
}

}  // namespace tavoril::loopback
