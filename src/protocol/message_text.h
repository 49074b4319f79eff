// A message as a line of text: its table's name and its fields, read through the table's
// reflection data, for logs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "protocol/packet_id.h"

namespace tavoril {

// "{ NTutorial: 13 }" ("{}" with no field off its default, texts as they stand, a password, token,
// guest id or re-login key as "(hidden)", or "" when empty); none when the id carries no table or
// the payload does not verify as it.
std::optional<std::string> MessageFields(PacketId id, std::span<const std::uint8_t> payload);

// The table's name, or the command member of an id without a table.
std::string MessageName(PacketId id);

// "C2S_User_Tutorial_Update { NTutorial: 13 }"; a payload that does not verify as its table
// reads "(unreadable)", an id without a table is named by its command member.
std::string MessageText(PacketId id, std::span<const std::uint8_t> payload);

}  // namespace tavoril
