// What the protocol knows of every packet id and every table: the message table an id carries,
// its direction, and what the client does with it.
#pragma once

#include <flatbuffers/minireflect.h>

#include <array>
#include <atomic>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "protocol/messages.h"
#include "protocol/packet_id.h"
#include "protocol/packet_list.h"

namespace tavoril {

enum class Direction : std::uint8_t { ClientToServer, ServerToClient };

// What the client does with the messages of one id.
enum class ClientUse : std::uint8_t {
  Sent,                // a request operation builds and sends it
  SenderHasNoCaller,   // the operation that builds it exists, nothing calls it
  NotSent,             // the client never builds it
  Handled,             // a handler is registered and reads the table
  HandlerIgnoresBody,  // a handler is registered and reads nothing
  NotHandled,          // no handler: the receiver drops it
  NoMessage,           // the schema has no table for the id: dropped
};

// Runs the FlatBuffers verifier of one table over a payload whose start is 4-byte aligned.
using TableVerifier = bool (*)(const std::uint8_t* data, std::size_t size);

// Whether a table verifier may read a payload where it lies. The verifier checks each offset's
// alignment relative to the payload's start and reads nothing wider than four bytes, so from a
// start on a 4-byte boundary every read it makes is aligned.
inline bool VerifiesInPlace(const std::uint8_t* data) {
  return reinterpret_cast<std::uintptr_t>(data) % alignof(std::uint32_t) == 0;
}

using TypeTableFunction = const flatbuffers::TypeTable* (*)();

struct TableInfo {
  std::string_view name;
  bool record = false;                 // travels only inside messages
  std::optional<PacketId> id;          // none for records and for the two unassigned messages
  std::optional<Direction> direction;  // none for records
  TableVerifier verify = nullptr;
  TypeTableFunction typeTable = nullptr;
};

struct CommandEntry {
  PacketId id = 0;
  NetworkTavoril::MAIN_COMMAND main = NetworkTavoril::MAIN_COMMAND_NULL;
  std::int8_t sub = 0;
  std::string_view member;  // the SUB_CMD_* member
  Direction direction = Direction::ClientToServer;
  ClientUse use = ClientUse::NoMessage;
  const TableInfo* table = nullptr;  // null: no message in the schema

  bool ClientSends() const { return use == ClientUse::Sent; }
  bool ClientHandles() const { return use == ClientUse::Handled || use == ClientUse::HandlerIgnoresBody; }
  bool ClientDrops() const { return direction == Direction::ServerToClient && !ClientHandles(); }
};

// Every id of the command tables, in command-table order.
std::span<const CommandEntry> AllPackets();
// Ids outside the command tables (0, 127, any unlisted pair) answer none.
std::optional<CommandEntry> FindPacket(PacketId id);
// The same look-up without a copy; the entry lives as long as the program.
namespace command_index {
// Main commands run from 1 to 5 and sub-commands from 1 to 126; everything else is unlisted.
inline constexpr int kMainSlots = 6;
inline constexpr int kSubSlots = 128;
// Filled once, on first use from any thread; read inline by the receive path.
extern std::atomic<bool> ready;
extern const CommandEntry* slots[kMainSlots * kSubSlots];
void Fill();

// The verifier of every id that carries a table, indexed by main command * 256 + sub-command,
// and null elsewhere. Set when the program is compiled, so the receive path reads it with no
// first-use check.
inline constexpr std::size_t kVerifierSlots = kMainSlots * 256;
extern const std::array<TableVerifier, kVerifierSlots> verifiers;
}  // namespace command_index

// The verifier of the table an id carries; null for ids without one.
inline TableVerifier FindVerifier(PacketId id) {
  const std::size_t slot = std::rotl(id, 8);  // main command * 256 + sub-command
  return slot < command_index::kVerifierSlots ? command_index::verifiers[slot] : nullptr;
}

inline const CommandEntry* FindCommand(PacketId id) {
  const int main = MainOf(id);
  const int sub = SubOf(id);
  if (main >= command_index::kMainSlots || sub >= command_index::kSubSlots) return nullptr;
  if (!command_index::ready.load(std::memory_order_acquire)) [[unlikely]] command_index::Fill();
  return command_index::slots[main * command_index::kSubSlots + sub];
}

// Every table of the schema: the messages with an id, the unassigned messages, then the records.
std::span<const TableInfo> AllTables();
std::optional<TableInfo> FindTable(std::string_view name);

// Compile-time facts of a message table that travels under an id.
template <class T>
struct MessageTraits;

template <class T>
concept Message = requires {
  { MessageTraits<T>::id } -> std::convertible_to<PacketId>;
};

#define TAVORIL_MESSAGE_TRAITS(main, member, table, dir, use)                                         \
  template <>                                                                                         \
  struct MessageTraits<NetworkTavoril::table> {                                                       \
    static constexpr std::string_view name = #table;                                                  \
    static constexpr PacketId id =                                                                    \
        MakePacketId(NetworkTavoril::MAIN_COMMAND_##main, NetworkTavoril::SUB_CMD_##main##_##member); \
    static constexpr Direction direction = Direction::dir;                                            \
  };
#define TAVORIL_NO_TRAITS(main, member, dir)
TAVORIL_PACKETS(TAVORIL_MESSAGE_TRAITS, TAVORIL_NO_TRAITS)
#undef TAVORIL_MESSAGE_TRAITS
#undef TAVORIL_NO_TRAITS

}  // namespace tavoril
