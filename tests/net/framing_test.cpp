// The frame splitter and the session's receive path, over one table of byte streams: each case
// runs through the splitter with exact chunk boundaries, and through a real connection from the
// loopback server (where the network may join chunks; the outcome must be the same).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "net/packet_handler.h"
#include "net/session.h"
#include "testing/loopback_game_server.h"
#include "testing/net_pump.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using Bytes = std::vector<uint8_t>;
using loopback::FrameOf;
using loopback::HeaderOf;

// The ids come from the message traits, and RecordingTable registers handlers for kA and kB alone.
constexpr PacketId kA = MessageTraits<NT::S2C_Time_Sync>::id;
constexpr PacketId kB = MessageTraits<NT::S2C_Login>::id;
// The id of a real message that the recorder has no handler for. Together with kUnlisted it checks
// that a frame without a handler is skipped and the frames behind it still arrive.
constexpr PacketId kUnregistered = MessageTraits<NT::S2C_KeyLogin>::id;
constexpr PacketId kUnlisted = 0x7F7F;

// The field values are never compared, since the recorder keeps ids only. The payload still has to
// be a well-formed message, because one that fails verification is dropped before its handler.
Bytes PayloadA() {
  return BuildMessage<NT::S2C_Time_Sync>([](flatbuffers::FlatBufferBuilder& b) {
           return NT::CreateS2C_Time_Sync(b, 0, 1234, 1'700'000'000);
         })
      .payload;
}
Bytes PayloadB() {
  return BuildMessage<NT::S2C_Login>([](flatbuffers::FlatBufferBuilder& b) {
           auto ip = b.CreateString("");
           return NT::CreateS2C_Login(b, 0, 77, ip);
         })
      .payload;
}
Bytes FrameA() { return FrameOf(kA, PayloadA()); }
Bytes FrameB() { return FrameOf(kB, PayloadB()); }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
// Copies the half-open range from..to without a range check, so callers keep from <= to <=
// b.size(). Slice(f, 0, 9) and Slice(f, 9, f.size()) together give back f with no byte lost or
// doubled.
Bytes Slice(const Bytes& b, std::size_t from, std::size_t to) {
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to));
}

// How the stream leaves the connection. ProtocolError means Split returned false and the session
// dropped the connection itself. PeerClosed is played by the loopback server alone; for the
// splitter such a case ends like Open, with its bytes held.
enum class Ends { Open, ProtocolError, PeerClosed };

struct FramingCase {
  std::string name;
  std::vector<Bytes> chunks;
  // The ids the handlers must see, in stream order. Frames that are consumed but dropped (id 0, no
  // handler, failed verification) do not appear here.
  std::vector<PacketId> delivered;
  Ends ends = Ends::Open;
  std::size_t held = 0;       // bytes left waiting for the rest of their frame
  std::string log = {};       // a fragment the log must show
  std::size_t capacity = 0;   // a smaller receive buffer: splitter only
};

std::vector<FramingCase> Cases() {
  // A frame is a six-byte header and its payload, and the header's length counts both, so
  // HeaderOf(6, kA) is already a whole frame with 0 payload bytes. In the case with capacity 64, a
  // header announcing 100 bytes can never be completed and must be refused at once instead of
  // waiting.
  std::vector<FramingCase> cases = {
      {"two frames in one chunk", {Cat({FrameA(), FrameB()})}, {kA, kB}},
      {"empty payload completes at six bytes and fails verification",
       {HeaderOf(6, kA), FrameB()}, {kB}, Ends::Open, 0, "0 payload bytes fail verification"},
      {"an empty payload alone is split at once", {HeaderOf(6, kA)}, {}, Ends::Open, 0, "0 payload bytes fail verification"},
      {"leftover bytes wait for the rest", {Cat({FrameA(), Slice(FrameB(), 0, 3)})}, {kA}, Ends::Open, 3},
      {"leftover joined by the next chunk", {Cat({FrameA(), Slice(FrameB(), 0, 9)}), Slice(FrameB(), 9, FrameB().size())},
       {kA, kB}},
      {"id 0 is consumed and dropped", {Cat({FrameA(), FrameOf(0, PayloadA()), FrameB()})}, {kA, kB}, Ends::Open, 0,
       "packet id 0"},
      {"unknown ids among known ones", {Cat({FrameA(), FrameOf(kUnregistered, PayloadA()), FrameOf(kUnlisted, PayloadB()), FrameB()})},
       {kA, kB}},
      {"a payload that fails verification is dropped",
       {Cat({FrameOf(kA, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}), FrameB()})}, {kB}, Ends::Open, 0, "9 payload bytes fail verification"},
      {"close in the middle of a frame", {Cat({FrameA(), Slice(FrameB(), 0, 4)})}, {kA}, Ends::PeerClosed, 4},
      {"a length beyond the buffer", {FrameA(), HeaderOf(100, kB)}, {kA}, Ends::ProtocolError, 0,
       "protocol error", 64},
  };
  const Bytes a = FrameA();
  // Starts at 1 and stops before a.size(), so neither chunk is empty. Up to byte 5 the cut falls
  // inside the header, at 6 it falls between header and payload, and after that inside the
  // payload.
  for (std::size_t at = 1; at < a.size(); ++at)
    cases.push_back({"split at byte " + std::to_string(at), {Slice(a, 0, at), Slice(a, at, a.size())}, {kA}});
  // Lengths 0 to 5 are shorter than the header they stand in, so the start of the next frame
  // cannot be found. FrameB follows in the same chunk to show that nothing after the bad header is
  // delivered.
  for (uint16_t length = 0; length < 6; ++length)
    cases.push_back({"length " + std::to_string(length), {Cat({FrameA(), HeaderOf(length, kB), FrameB()})}, {kA},
                     Ends::ProtocolError, 0, "protocol error"});
  return cases;
}

// A handler table that records the ids its handlers see.
struct RecordingTable {
  PacketTable table;
  std::mutex mutex;
  std::vector<PacketId> seen;

  RecordingTable() {
    // The table is keyed by the two halves of the id. The handlers capture this, so the recorder
    // has to stay where it was built; its mutex already rules out copying and moving it.
    for (PacketId id : {kA, kB})
      table.AddAction(static_cast<uint8_t>(MainOf(id)), static_cast<uint8_t>(SubOf(id)),
                      [this](const ReceivedMessage& m) {
                        std::lock_guard lock(mutex);
                        seen.push_back(m.Id());
                      });
    table.InitHandler();
    // The receive queue is shared beyond this object, so messages left by an earlier case are
    // thrown away here, before they can be counted as this case's.
    DiscardReceiveQueue();
  }
  // Messages still queued must not reach handlers whose captured recorder is gone.
  ~RecordingTable() { DiscardReceiveQueue(); }
  std::vector<PacketId> Seen() {
    // Drain before locking: a handler run by the drain takes the same mutex, which is not
    // recursive, and would block forever if it were already held here.
    DrainReceiveQueue();
    std::lock_guard lock(mutex);
    return seen;
  }
};

TEST(Framing, SplitterHandsOnExactlyTheCompleteFrames) {
  for (const FramingCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    engine::log::Capture log;
    RecordingTable recorder;
    // Capacity 0 in the table means the splitter's normal buffer size.
    FrameSplitter splitter(c.capacity ? c.capacity : FrameSplitter::BuffSize);
    bool ok = true;
    for (const Bytes& chunk : c.chunks) {
      // After a protocol error the stream has no known frame boundary, so the remaining chunks are
      // not fed.
      if (!ok) break;
      // Ask for the free space again for each chunk, since the previous Split changed what is
      // held. The assertion below keeps the copy from running past the buffer.
      auto space = splitter.FreeSpace();
      ASSERT_LE(chunk.size(), space.size());
      std::copy(chunk.begin(), chunk.end(), space.begin());
      ok = Session::Split(splitter, chunk.size(), recorder.table, "Test");
    }
    EXPECT_EQ(recorder.Seen(), c.delivered);
    EXPECT_EQ(!ok, c.ends == Ends::ProtocolError);
    // The table gives no held count for a refused stream, so the count is compared only while the
    // splitter still accepts bytes.
    if (ok) {
      EXPECT_EQ(splitter.Held(), c.held);
    }
    if (!c.log.empty()) {
      EXPECT_TRUE(log.Contains(c.log)) << log.All();
    }
  }
}

TEST(Framing, SessionOverLoopbackGivesTheSameOutcome) {
  for (const FramingCase& c : Cases()) {
    if (c.capacity) continue;  // the session's buffer is fixed
    SCOPED_TRACE(c.name);
    engine::log::Capture log;
    engine::TestWorld world;
    auto host = world.Spawn("host");
    RecordingTable recorder;
    // The session gets a plain pointer to the recorder's table, so the recorder is declared first
    // and outlives it.
    auto session = std::make_shared<LoginSession>(&recorder.table);
    std::atomic<int> connects{0}, losses{0};
    session->OnConnectionChanged = [&](Session&, ClientConnectionEvent type) {
      (type == ClientConnectionEvent::Connect ? connects : losses)++;
    };
    loopback::GameServer server;
    server.ExpectConnect().SendChunks(c.chunks);
    // Only this case has the server close. For a protocol error the script just ends, and the loss
    // has to come from the session itself.
    if (c.ends == Ends::PeerClosed) server.Close();
    server.Start();
    host->StartRoutine(session->Connect(server.Port(), "127.0.0.1"));

    const bool lost = c.ends != Ends::Open;
    std::vector<PacketId> seen;
    // Waits for the whole outcome, as bytes, events and log lines may arrive in different frames.
    // The count is compared with >= so that a surplus message ends the wait and then fails the
    // exact comparison below. The held bytes count only while the connection lives.
    const bool settled = loopback::PumpUntil(world, [&] {
      seen = recorder.Seen();
      return server.Done() && seen.size() >= c.delivered.size() && (losses > 0) == lost &&
             (lost || session->RecvSize() == c.held) && (c.log.empty() || log.Contains(c.log));
    });
    EXPECT_TRUE(settled) << log.All();
    EXPECT_EQ(seen, c.delivered);
    EXPECT_EQ(connects.load(), 1);
    EXPECT_EQ(losses.load(), lost ? 1 : 0);
    EXPECT_EQ(session->IsConnected.load(), lost ? Connection::DISCONNECT : Connection::CONNECT);
    EXPECT_TRUE(server.Failures().empty());
    // The callback refers to the counters, which are declared after the session and so destroyed
    // before it. The connection has to end while they still exist.
    session->Disconnect();
  }
}

TEST(Framing, ARefusedConnectReportsTheLossOnce) {
  engine::TestWorld world;
  auto host = world.Spawn("host");
  RecordingTable recorder;
  loopback::GameServer server;
  // Read the port while the listener is open. Closing it then leaves a known port that nobody
  // listens on, so the connect is refused.
  const uint16_t port = server.Port();
  server.CloseListener(0);
  auto session = std::make_shared<LoginSession>(&recorder.table);
  std::atomic<int> connects{0}, losses{0};
  session->OnConnectionChanged = [&](Session&, ClientConnectionEvent type) {
    (type == ClientConnectionEvent::Connect ? connects : losses)++;
  };
  auto attempt = host->StartRoutine(session->Connect(port, "127.0.0.1"));
  EXPECT_TRUE(loopback::PumpUntil(world, [&] { return !attempt.IsRunning(); }));
  // A refusal is reported as a loss although no Connect event came before it. A connect that runs
  // into its deadline, in the next test, reports nothing.
  EXPECT_EQ(losses.load(), 1);
  EXPECT_EQ(connects.load(), 0);
  EXPECT_EQ(session->IsConnected.load(), Connection::DISCONNECT);
  EXPECT_FALSE(session->SendToServer(kA, 0, PayloadA()));
}

TEST(Framing, AConnectWithoutAnswerIsAbandonedAtItsDeadlineWithoutAnEvent) {
  engine::TestWorld world;
  auto host = world.Spawn("host");
  RecordingTable recorder;
  auto session = std::make_shared<LoginSession>(&recorder.table);
  std::function<void(std::error_code)> heldBack;
  // Replaces the real connect and keeps its completion, so the attempt stays pending until the
  // test chooses to finish it.
  session->connector = [&](engine::net::TcpConnection&, std::string_view, uint16_t,
                           std::function<void(std::error_code)> done) { heldBack = std::move(done); };
  int events = 0;
  session->OnConnectionChanged = [&](Session&, ClientConnectionEvent) { ++events; };
  auto attempt = host->StartRoutine(session->Connect(4000, "127.0.0.1"));

  // The deadline lies between 4.9 and 5.1 seconds of virtual time: the attempt still runs at the
  // first point and has been given up at the second.
  world.Advance(4.9);
  EXPECT_TRUE(attempt.IsRunning());
  EXPECT_EQ(session->IsConnected.load(), Connection::REQUEST);
  world.Advance(0.2);
  EXPECT_FALSE(attempt.IsRunning());
  EXPECT_EQ(session->IsConnected.load(), Connection::DISCONNECT);

  // Calling an empty std::function throws, so the test stops here if the connector was never used.
  // The default error_code passed next stands for success, the completion most likely to revive
  // the abandoned attempt.
  ASSERT_TRUE(heldBack);
  heldBack(std::error_code());  // the late completion changes nothing
  world.Advance(0.1);
  EXPECT_EQ(session->IsConnected.load(), Connection::DISCONNECT);
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(session->SendToServer(kA, 0, PayloadA()));
}

TEST(Framing, AnUnfinishedFrameOfAnOldConnectionNeverReachesTheNextOne) {
  engine::TestWorld world;
  auto host = world.Spawn("host");
  RecordingTable recorder;
  auto session = std::make_shared<LoginSession>(&recorder.table);
  int losses = 0;
  session->OnConnectionChanged = [&](Session&, ClientConnectionEvent type) {
    if (type == ClientConnectionEvent::Disconnect) ++losses;
  };
  loopback::GameServer server;
  // Nine bytes are the six of FrameB's header and three of its payload. The script then waits for
  // the client to close before it accepts the second connection.
  server.ExpectConnect().SendChunks({Slice(FrameB(), 0, 9)}).ExpectClosedByPeer();
  server.ExpectConnect().Send(FrameA());
  server.Start();
  host->StartRoutine(session->Connect(server.Port(), "127.0.0.1"));
  ASSERT_TRUE(loopback::PumpUntil(world, [&] { return session->RecvSize() == 9; }));
  session->Disconnect(true);
  // If the nine bytes stayed, the start of FrameA would be taken as the rest of FrameB's payload
  // on the new connection.
  EXPECT_EQ(session->RecvSize(), 0u);
  host->StartRoutine(session->Connect(server.Port(), "127.0.0.1"));
  std::vector<PacketId> seen;
  // The condition also stores what it saw, so the comparison below uses the list that ended the
  // wait.
  EXPECT_TRUE(loopback::PumpUntil(world, [&] { return !(seen = recorder.Seen()).empty() && server.Done(); }));
  EXPECT_EQ(seen, std::vector<PacketId>{kA});
  // The one loss is the deliberate Disconnect(true); the second connection is still open.
  EXPECT_EQ(losses, 1);
  EXPECT_TRUE(session->IsSessionConnected());
  EXPECT_TRUE(server.Failures().empty());
  session->Disconnect();
}

// A listener on a loopback port of its own, accepting one connection at a time by hand.
struct HandListener {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  uint16_t port = 0;
  // The zeroed address asks for port 0, which lets the kernel pick a free port; getsockname then
  // reads back the one chosen.
  HandListener() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 1);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  ~HandListener() { ::close(fd); }
  // Blocks until a connection is there. The caller owns the returned descriptor and closes it,
  // with ::close or Reset.
  int Accept() const { return ::accept(fd, nullptr, nullptr); }
  // Closes an accepted connection with a reset instead of a goodbye.
  static void Reset(int peer) {
    // Lingering switched on with a time of zero makes close drop the connection at once instead of
    // sending the normal end of stream.
    const linger abort{1, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(peer);
  }
};

using SystemState = engine::net::TcpConnection::SystemState;

// What the kernel does on its own, bounded by real time.
bool Eventually(const std::function<bool()>& done) {
  // The condition is tried before the clock is looked at, so it runs at least once even on a very
  // slow machine.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(Framing, TheSystemsTableOfConnectionsIsReadByBothEndPointsAndTheState) {
  const std::string table =
      "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
      "   0: 0100007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1\n"
      "   1: 0100007F:C350 0100007F:1F90 01 00000000:00000000 00:00000000 00000000     0        0 2\n"
      "   2: 0100007F:C351 0100007F:1F90 08 00000000:00000000 00:00000000 00000000     0        0 3\n"
      "   0: 00000000000000000000000001000000:C352 00000000000000000000000001000000:1F90 06 0 0\n";
  struct Case {
    std::string_view local, remote;
    SystemState state;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"127.0.0.1:50000", "127.0.0.1:8080", SystemState::Established},
           {"127.0.0.1:50001", "127.0.0.1:8080", SystemState::Other},  // closing on the peer's side
           {"::1:50002", "::1:8080", SystemState::Other},
           {"127.0.0.1:8080", "127.0.0.1:50000", SystemState::NotListed},  // the ends swapped
           {"127.0.0.1:50003", "127.0.0.1:8080", SystemState::NotListed},
       }) {
    SCOPED_TRACE(c.local);
    EXPECT_EQ(engine::net::TcpConnection::FindInSystemTable(table, c.local, c.remote), c.state);
  }
  EXPECT_EQ(engine::net::TcpConnection::FindInSystemTable("", "127.0.0.1:1", "127.0.0.1:2"),
            SystemState::NotListed);
}

TEST(Framing, AConnectionIsEstablishedInTheSystemsTableUntilThePeerSaysGoodbye) {
  HandListener listener;
  auto tcp = engine::net::TcpConnection::Create();
  std::atomic<bool> connected{false};
  tcp->AsyncConnect("127.0.0.1", listener.port, [&](std::error_code e) { connected = !e; });
  const int peer = listener.Accept();
  // Accept can return before the client's completion has run, so the flag is waited for
  // separately.
  ASSERT_TRUE(Eventually([&] { return connected.load(); }));
  EXPECT_EQ(tcp->SystemTableState(), SystemState::Established);
  ::close(peer);  // nothing reads here, so the goodbye leaves this end waiting to close
  EXPECT_TRUE(Eventually([&] { return tcp->SystemTableState() == SystemState::Other; }));
  EXPECT_FALSE(tcp->CloseAndWait());
}

TEST(Framing, AShutdownRefusedWhileDisconnectingIsLogged) {
  engine::TestWorld world;
  auto host = world.Spawn("host");
  RecordingTable recorder;
  HandListener listener;
  auto session = std::make_shared<LoginSession>(&recorder.table);
  engine::net::TcpConnection* tcp = nullptr;
  std::atomic<bool> connected{false};
  session->connector = [&](engine::net::TcpConnection& c, std::string_view address, uint16_t port,
                           std::function<void(std::error_code)>) {
    tcp = &c;  // the attempt stays unfinished: nothing receives on the socket
    // The session's own completion is dropped and the flag is set instead, so the session still
    // counts the attempt as pending while the socket is really connected.
    c.AsyncConnect(address, port, [&](std::error_code e) { connected = !e; });
  };
  host->StartRoutine(session->Connect(listener.port, "127.0.0.1"));
  const int peer = listener.Accept();
  ASSERT_TRUE(loopback::PumpUntil(world, [&] { return connected.load(); }));
  HandListener::Reset(peer);
  // Wait until the kernel has handled the reset; before that, shutdown could still succeed and
  // there would be no failure to log. The capture starts afterwards, so it holds the lines of the
  // disconnect and not those of the connect.
  ASSERT_TRUE(Eventually([&] { return tcp->SystemTableState() == SystemState::NotListed; }));
  engine::log::Capture log;
  session->Disconnect(true);
  EXPECT_TRUE(log.Contains("Disconnect ~~~~~~~"));
  EXPECT_TRUE(log.Contains("Disconnect: ")) << (log.Lines().empty() ? "" : log.Lines().back().text);
}

TEST(Framing, SentFramesCarryTheirLengthAndIdLittleEndian) {
  const Bytes payload(20, 0xAB);
  const Bytes frame = WriteFrame(MakePacketId(5, 13), payload);
  ASSERT_EQ(frame.size(), 26u);
  // Bytes 2 and 3 hold the length, low byte first: 20 payload bytes and 6 of header give 26, 0.
  // The two parts of the id follow, 5 and then 13.
  EXPECT_EQ(Slice(frame, 0, 6), (Bytes{0, 0, 26, 0, 0x05, 0x0D}));
  // A payload one byte too long gives an empty result, not a shortened frame; the longest allowed
  // one fills a frame of exactly kMaxFrameSize.
  EXPECT_TRUE(WriteFrame(kA, Bytes(kMaxPayloadSize + 1, 0)).empty());
  EXPECT_EQ(WriteFrame(kA, Bytes(kMaxPayloadSize, 0)).size(), kMaxFrameSize);
}

}  // namespace
}  // namespace tavoril
