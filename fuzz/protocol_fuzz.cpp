// Random payloads under random packet ids. Verification must refuse what is malformed, and
// whatever it accepts must read field by field, through every record and vector, cleanly.
// Input: two bytes of packet id (little-endian), then the payload.
#include <flatbuffers/minireflect.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "protocol/nickname.h"
#include "protocol/payload_verifier.h"
#include "protocol/received_message.h"
#include "protocol/registry.h"

using namespace tavoril;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const PacketId raw = static_cast<PacketId>(data[0] | data[1] << 8);
  const std::span<const std::uint8_t> payload(data + 2, size - 2);

  std::optional<CommandEntry> packet = FindPacket(raw);
  if (!packet) {
    if (VerifyPayload(raw, payload)) std::abort();  // an unlisted id never verifies
    // Give the bytes to a real table rather than stopping at the id.
    const std::span<const CommandEntry> packets = AllPackets();
    packet = packets[raw % packets.size()];
  }

  const bool verified = VerifyPayload(packet->id, payload);
  const std::optional<ReceivedMessage> received = ReceivedMessage::Open(packet->id, payload);
  if (verified != received.has_value()) std::abort();
  if (received) {
    const std::string text =
        flatbuffers::FlatBufferToString(received->Payload().data(), packet->table->typeTable());
    if (text.empty()) std::abort();
  }

  // The nickname conversion takes any code units and any bytes.
  std::vector<std::uint16_t> units(payload.size() / 2);
  if (!units.empty()) std::memcpy(units.data(), payload.data(), units.size() * 2);
  const std::string utf8 = NicknameToUtf8(units);
  if (NicknameFromUtf8(utf8).size() != units.size()) std::abort();  // a pair or a unit each way
  NicknameFromUtf8(std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
  return 0;
}
