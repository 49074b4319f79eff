// The check every received payload passes before anything reads it.
#pragma once

#include <cstdint>
#include <span>

#include "protocol/packet_id.h"

namespace tavoril {

// True when the payload is a well-formed buffer of the table that travels under the id. Ids
// without a table, and ids outside the command tables, never verify.
bool VerifyPayload(PacketId id, std::span<const std::uint8_t> payload);

}  // namespace tavoril
