/*
 * Expands the packet, unassigned-message and record lists into two kinds of lookup data. Tables()
 * and Packets() build vectors on first use, with packet rows pointing at their tables, and Fill()
 * lays those rows out in the slot array that FindCommand reads by id. The verifier array is worked
 * out at compile time and depends on neither vector. The vectors are not changed once built, which
 * keeps the row pointers and the returned spans valid.
 */
#include "protocol/registry.h"

#include <array>
#include <mutex>
#include <vector>

namespace tavoril {
namespace {

// Flattened: the verifier's field checks are otherwise left as calls, several a message, and
// every received message passes here.
template <class T>
[[gnu::flatten]] bool VerifyRoot(const std::uint8_t* data, std::size_t size) {
  flatbuffers::Verifier verifier(data, size);
  // A null identifier skips the file-identifier check, so true means the bytes can be read as a T,
  // not that they were sent as one.
  return verifier.VerifyBuffer<T>(nullptr);
}

const std::vector<TableInfo>& Tables() {
  static const std::vector<TableInfo> tables = [] {
    std::vector<TableInfo> t;
#define TAVORIL_MESSAGE_TABLE(main, member, table, dir, use)                            \
  t.push_back({#table, false, MessageTraits<NetworkTavoril::table>::id, Direction::dir, \
               &VerifyRoot<NetworkTavoril::table>, &NetworkTavoril::table##TypeTable});
#define TAVORIL_NO_TABLE(main, member, dir)
#define TAVORIL_UNASSIGNED_TABLE(table, dir)                                                    \
  t.push_back({#table, false, std::nullopt, Direction::dir, &VerifyRoot<NetworkTavoril::table>, \
               &NetworkTavoril::table##TypeTable});
#define TAVORIL_RECORD_TABLE(table)                                                          \
  t.push_back({#table, true, std::nullopt, std::nullopt, &VerifyRoot<NetworkTavoril::table>, \
               &NetworkTavoril::table##TypeTable});
    // Packet tables must stay first, because Packets() counts through them from index 0.
    TAVORIL_PACKETS(TAVORIL_MESSAGE_TABLE, TAVORIL_NO_TABLE)
    TAVORIL_UNASSIGNED_MESSAGES(TAVORIL_UNASSIGNED_TABLE)
    TAVORIL_RECORDS(TAVORIL_RECORD_TABLE)
#undef TAVORIL_MESSAGE_TABLE
#undef TAVORIL_NO_TABLE
#undef TAVORIL_UNASSIGNED_TABLE
#undef TAVORIL_RECORD_TABLE
    return t;
  }();
  return tables;
}

const std::vector<CommandEntry>& Packets() {
  static const std::vector<CommandEntry> packets = [] {
    const std::vector<TableInfo>& tables = Tables();
    std::vector<CommandEntry> p;
    std::size_t nextTable = 0;  // the message tables come first, in command-table order
// Only rows with a table advance nextTable, just as only they added to Tables(). For a list of A
// with a table, B without and C with one, A gets tables[0], B null and C tables[1].
#define TAVORIL_PACKET_ROW(main, member, table, dir, use)                                          \
  p.push_back({MessageTraits<NetworkTavoril::table>::id, NetworkTavoril::MAIN_COMMAND_##main,      \
               NetworkTavoril::SUB_CMD_##main##_##member, #member, Direction::dir, ClientUse::use, \
               &tables[nextTable]});                                                               \
  ++nextTable;
#define TAVORIL_NO_MESSAGE_ROW(main, member, dir)                                                            \
  p.push_back({MakePacketId(NetworkTavoril::MAIN_COMMAND_##main, NetworkTavoril::SUB_CMD_##main##_##member), \
               NetworkTavoril::MAIN_COMMAND_##main, NetworkTavoril::SUB_CMD_##main##_##member, #member,      \
               Direction::dir, ClientUse::NoMessage, nullptr});
    TAVORIL_PACKETS(TAVORIL_PACKET_ROW, TAVORIL_NO_MESSAGE_ROW)
#undef TAVORIL_PACKET_ROW
#undef TAVORIL_NO_MESSAGE_ROW
    return p;
  }();
  return packets;
}

}  // namespace

std::span<const CommandEntry> AllPackets() { return Packets(); }

namespace command_index {
std::atomic<bool> ready{false};
const CommandEntry* slots[kMainSlots * kSubSlots] = {};

void Fill() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Main 2 with sub 3 lands in slot 2 * 128 + 3 = 259; unlisted pairs keep null.
    for (const CommandEntry& packet : Packets()) slots[packet.main * kSubSlots + packet.sub] = &packet;
    // Stored after the loop: the release pairs with the acquire load in FindCommand, so a thread
    // that reads true also sees the filled slots.
    ready.store(true, std::memory_order_release);
  });
}

namespace {
// Messages of both directions get a slot. Main 2 with sub 3 goes to 2 * 256 + 3 = 515; an index
// past the array would stop the build, since this runs as a constant expression.
constexpr std::array<TableVerifier, kVerifierSlots> ReceiveVerifiers() {
  std::array<TableVerifier, kVerifierSlots> v{};
#define TAVORIL_VERIFIER_SLOT(main, member, table, dir, use) \
  v[std::rotl(MessageTraits<NetworkTavoril::table>::id, 8)] = &VerifyRoot<NetworkTavoril::table>;
#define TAVORIL_NO_VERIFIER(main, member, dir)
  TAVORIL_PACKETS(TAVORIL_VERIFIER_SLOT, TAVORIL_NO_VERIFIER)
#undef TAVORIL_VERIFIER_SLOT
#undef TAVORIL_NO_VERIFIER
  return v;
}
}  // namespace

constinit const std::array<TableVerifier, kVerifierSlots> verifiers = ReceiveVerifiers();
}  // namespace command_index

std::optional<CommandEntry> FindPacket(PacketId id) {
  const CommandEntry* entry = FindCommand(id);
  if (!entry) return std::nullopt;
  return *entry;
}

std::span<const TableInfo> AllTables() { return Tables(); }

std::optional<TableInfo> FindTable(std::string_view name) {
  for (const TableInfo& table : Tables()) {
    if (table.name == name) return table;
  }
  return std::nullopt;
}

}  // namespace tavoril
