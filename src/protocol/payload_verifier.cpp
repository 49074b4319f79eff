#include "protocol/payload_verifier.h"

#include "protocol/aligned_copy.h"
#include "protocol/registry.h"

namespace tavoril {

bool VerifyPayload(PacketId id, std::span<const std::uint8_t> payload) {
  const TableVerifier verify = FindVerifier(id);
  if (verify == nullptr) return false;  // an empty payload fails the verifier
  // The verifier checks alignment relative to the buffer's start and then reads in place, so
  // a payload that starts off an 8-byte boundary is checked on an aligned copy.
  if (reinterpret_cast<std::uintptr_t>(payload.data()) % alignof(std::uint64_t) == 0) {
    return verify(payload.data(), payload.size());
  }
  const std::vector<std::uint64_t> aligned = AlignedCopy(payload);
  return verify(BytesOf(aligned), payload.size());
}

}  // namespace tavoril
