#include "protocol/payload_verifier.h"

#include "protocol/aligned_copy.h"
#include "protocol/registry.h"

namespace tavoril {

bool VerifyPayload(PacketId id, std::span<const std::uint8_t> payload) {
  const TableVerifier verify = FindVerifier(id);
  if (verify == nullptr) return false;  // an empty payload fails the verifier
  // A payload off a 4-byte boundary would make the verifier's reads misaligned: it is checked on an
  // aligned copy.
  if (VerifiesInPlace(payload.data())) return verify(payload.data(), payload.size());
  const std::vector<std::uint64_t> aligned = AlignedCopy(payload);
  return verify(BytesOf(aligned), payload.size());
}

}  // namespace tavoril
