// Random byte streams through the receive path: split into frames, verified, queued and
// dispatched. Whatever arrives, the splitter never hands on a frame twice or beyond what was
// received, every payload a handler gets has verified, and the queue ends empty.
// Input: a byte of chunk size (1..64), then the stream; the stream is pushed in chunks of that
// size, so the same bytes arrive split at different places.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/packet_handler.h"
#include "net/session.h"
#include "protocol/payload_verifier.h"
#include "protocol/registry.h"

using namespace tavoril;

namespace {

PacketTable& Table() {
  static PacketTable* table = [] {
    auto* t = new PacketTable();
    for (const CommandEntry& entry : AllPackets()) {
      if (entry.direction != Direction::ServerToClient || !entry.ClientHandles()) continue;
      t->AddAction(static_cast<uint8_t>(MainOf(entry.id)), static_cast<uint8_t>(SubOf(entry.id)),
                   [](const ReceivedMessage& m) {
                     if (!VerifyPayload(m.Id(), m.Payload())) std::abort();
                     // Half the handlers fail, to show the drain goes on.
                     if (m.Payload().size() % 2) throw std::runtime_error("handler failed");
                   });
    }
    t->InitHandler();
    return t;
  }();
  return *table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::size_t chunk = 1 + data[0] % 64;
  std::span<const uint8_t> stream(data + 1, size - 1);
  FrameSplitter splitter(512);
  std::size_t pushed = 0;
  for (std::size_t at = 0; at < stream.size(); at += chunk) {
    const std::size_t n = std::min(chunk, stream.size() - at);
    auto space = splitter.FreeSpace();
    if (space.size() < n) std::abort();  // leftovers are always shorter than one frame
    std::copy_n(stream.data() + at, n, space.data());
    pushed += n;
    if (!Session::Split(splitter, n, Table(), "Fuzz")) break;
    if (splitter.Held() > pushed || splitter.Held() >= splitter.Capacity()) std::abort();
  }
  DrainReceiveQueue();
  if (ReceiveQueue().size_approx() != 0) std::abort();
  return 0;
}
