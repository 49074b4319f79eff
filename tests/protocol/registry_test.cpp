/*
 * Holds the packet registry, the table catalogue and the schema's enumerations against ids and
 * totals written out by hand. AllPackets gives the command entries, FindPacket and FindCommand
 * look one up by id, and an entry's table pointer leads to the TableInfo that AllTables and
 * FindTable serve by name. The tests only read these tables, so they can run in any order. The
 * totals hang together: 194 commands are 187 with a table and 7 without, and those 187 are the
 * catalogue's 189 messages less the 2 that have no id. A schema change therefore tends to move
 * several numbers at once.
 */
#include "protocol/registry.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <type_traits>

namespace tavoril {
namespace {

// The sub-command is the high byte of an id and the main command the low byte, so main 5 with sub
// 3 is 0x0305. The first loop proves that every listed id is found, the sweep that every found id
// is listed.
TEST(PacketRegistry, AnswersEveryCommandTableIdAndNothingElse) {
  std::set<PacketId> listed;
  for (const CommandEntry& packet : AllPackets()) {
    SCOPED_TRACE(packet.member);
    EXPECT_TRUE(listed.insert(packet.id).second) << "id listed twice";
    EXPECT_EQ(packet.id, MakePacketId(packet.main, packet.sub));
    EXPECT_LT(SubOf(packet.id), 127);  // sub-commands are signed bytes below MAX_END
    const std::optional<CommandEntry> found = FindPacket(packet.id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->member, packet.member);
  }
  EXPECT_EQ(listed.size(), 194u);

  int answered = 0;
  // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and the loop would
  // never end.
  for (int id = 0; id <= 0xFFFF; ++id) {
    if (FindPacket(static_cast<PacketId>(id))) {
      ++answered;
      EXPECT_TRUE(listed.count(static_cast<PacketId>(id))) << std::hex << id;
    }
  }
  EXPECT_EQ(answered, 194);
  // Near misses: 0x7F05 is main 5 with sub 127, the end marker itself, 0x8005 has a sub byte of
  // 128, which is negative as a signed byte, and 0x0006 has a sub of 0.
  for (PacketId unlisted : {0x0000, 0x007F, 0x7F05, 0x0006, 0x0B03, 0x0A03, 0x4605, 0x8005, 0x0107}) {
    EXPECT_FALSE(FindPacket(unlisted)) << std::hex << unlisted;
  }
}

// The receive path's verifier table is set apart from the registry, at compile time: over every
// 16-bit id it must give exactly the verifier of the id's table, and nothing for the rest.
TEST(PacketRegistry, TheReceiveVerifierOfEveryIdIsItsTablesVerifier) {
  for (int id = 0; id <= 0xFFFF; ++id) {
    const CommandEntry* entry = FindCommand(static_cast<PacketId>(id));
    // An unknown id and a known command without a table both expect a null verifier.
    const TableVerifier expected = entry && entry->table ? entry->table->verify : nullptr;
    ASSERT_EQ(FindVerifier(static_cast<PacketId>(id)), expected) << std::hex << id;
  }
}

// The first three uses add up to the 70 client-to-server tables (64 + 2 + 4), the next three to
// the 117 server-to-client ones (105 + 3 + 9).
TEST(PacketRegistry, CountsOfTheCommandTables) {
  std::map<ClientUse, int> uses;
  std::map<Direction, int> tablesByDirection;
  for (const CommandEntry& packet : AllPackets()) {
    // operator[] starts a missing use at zero, so a use that no entry has fails its count below
    // instead of going unnoticed.
    ++uses[packet.use];
    if (packet.table) ++tablesByDirection[packet.direction];
  }
  EXPECT_EQ(uses[ClientUse::Sent], 64);
  EXPECT_EQ(uses[ClientUse::SenderHasNoCaller], 2);
  EXPECT_EQ(uses[ClientUse::NotSent], 4);
  EXPECT_EQ(uses[ClientUse::Handled], 105);
  EXPECT_EQ(uses[ClientUse::HandlerIgnoresBody], 3);
  EXPECT_EQ(uses[ClientUse::NotHandled], 9);
  EXPECT_EQ(uses[ClientUse::NoMessage], 7);
  EXPECT_EQ(tablesByDirection[Direction::ClientToServer], 70);
  EXPECT_EQ(tablesByDirection[Direction::ServerToClient], 117);
}

TEST(PacketRegistry, TableNamesAgreeWithDirection) {
  for (const CommandEntry& packet : AllPackets()) {
    SCOPED_TRACE(packet.member);
    // Command and table carry separate strings, such as C2S_BATTLE_ZONE_ENTER and
    // C2S_Battle_Zone_Enter, so both are held against the prefix.
    const std::string_view prefix = packet.direction == Direction::ClientToServer ? "C2S_" : "S2C_";
    EXPECT_TRUE(packet.member.starts_with(prefix));
    if (!packet.table) {
      EXPECT_EQ(packet.use, ClientUse::NoMessage);
      continue;
    }
    EXPECT_TRUE(packet.table->name.starts_with(prefix));
    EXPECT_EQ(packet.table->id, packet.id);
    EXPECT_EQ(packet.table->direction, packet.direction);
    EXPECT_EQ(packet.table->typeTable()->st, flatbuffers::ST_TABLE);
  }
}

// One row of expected values. In 0x5605, for example, the low byte gives main 5 and the high byte
// 0x56 gives sub 86.
struct IdCase {
  PacketId id;
  int main;
  int sub;
  std::string_view member;
  std::string_view table;
};

TEST(PacketRegistry, ExampleIdsOfTheCommandTables) {
  for (const IdCase& c : std::initializer_list<IdCase>{
           {0x0305, 5, 3, "C2S_BATTLE_ZONE_ENTER", "C2S_Battle_Zone_Enter"},
           {0x5605, 5, 86, "S2C_BATTLE_ZONE_EMOTICON_USE", "S2C_Battle_Zone_Emoticon_Use"},
           {0x7503, 3, 117, "S2C_USER_GM_NOTICE", "S2C_User_GM_Notice"},
           {0x3605, 5, 54, "C2S_BATTLE_ZONE_REENTER", "C2S_Battle_Zone_ReEnter"},
           {0x3705, 5, 55, "S2C_BATTLE_ZONE_REENTER", "S2C_Battle_Zone_ReEnter"},
           {0x4905, 5, 73, "C2S_BATTLE_ZONE_GIVEUP", "C2S_Battle_Zone_Giveup"},
           {0x0104, 4, 1, "C2S_MATCHING_ENTER", "C2S_Matching_Enter"},
           {0x0101, 1, 1, "C2S_KeepAlive", "C2S_KeepAlive"},
           {0x1002, 2, 16, "S2C_Guest_Link", "S2C_Guest_Link"},
           {0x1003, 3, 16, "S2C_USER_CARD_UPDATE", "S2C_User_Card_Update"},
       }) {
    SCOPED_TRACE(c.member);
    EXPECT_EQ(MakePacketId(c.main, c.sub), c.id);
    const std::optional<CommandEntry> packet = FindPacket(c.id);
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->main, c.main);
    EXPECT_EQ(packet->sub, c.sub);
    EXPECT_EQ(packet->member, c.member);
    ASSERT_TRUE(packet->table);
    EXPECT_EQ(packet->table->name, c.table);
  }
  // Checked while compiling, so the traits cannot drift from the ids above. ItemInfo and the
  // id-less ReEnter_Check must not satisfy Message.
  static_assert(MessageTraits<NetworkTavoril::C2S_Battle_Zone_Enter>::id == 0x0305);
  static_assert(MessageTraits<NetworkTavoril::S2C_Battle_Zone_Emoticon_Use>::id == 0x5605);
  static_assert(MessageTraits<NetworkTavoril::S2C_User_GM_Notice>::id == 0x7503);
  static_assert(MessageTraits<NetworkTavoril::S2C_Login>::direction == Direction::ServerToClient);
  static_assert(!Message<NetworkTavoril::ItemInfo>);
  static_assert(!Message<NetworkTavoril::C2S_Battle_Zone_ReEnter_Check>);
}

TEST(PacketRegistry, WhatTheClientDoesWithAnId) {
  // At most one flag is set in a row. A client-to-server command that is not sent has all three
  // false; drops is for server-to-client commands that nothing handles, with or without a table.
  struct UseCase {
    PacketId id;
    bool sends, handles, drops;
  };
  for (const UseCase& c : std::initializer_list<UseCase>{
           {0x0102, true, false, false},   // C2S_Login
           {0x0101, false, false, false},  // C2S_KeepAlive, never built
           {0x0602, false, false, false},  // C2S_CreateGuest, sender has no caller
           {0x0202, false, true, false},   // S2C_Login
           {0x0702, false, true, false},   // S2C_CreateGuest, handler ignores the body
           {0x0201, false, false, true},   // S2C_KeepAlive, not handled
           {0x0B02, false, false, true},   // S2C_Transfer_Set, no table
           {0x0D02, false, false, true},   // S2C_Transfer_Get, no table
           {0x5405, false, false, true},   // S2C_BATTLE_ZONE_SOULPOINT_CHARGE, no table
           {0x0903, false, false, false},  // C2S_USER_CARD_UPDATE, no table
       }) {
    // The id is traced in decimal, so 0x0102 shows up as 258.
    SCOPED_TRACE(c.id);
    const std::optional<CommandEntry> packet = FindPacket(c.id);
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->ClientSends(), c.sends);
    EXPECT_EQ(packet->ClientHandles(), c.handles);
    EXPECT_EQ(packet->ClientDrops(), c.drops);
  }
  // The seven NoMessage commands: their ids are known, so FindPacket answers, but with a null
  // table.
  for (PacketId noTable : {0x0A02, 0x0B02, 0x0C02, 0x0D02, 0x0E02, 0x0903, 0x5405}) {
    EXPECT_EQ(FindPacket(noTable)->table, nullptr) << std::hex << noTable;
  }
}

TEST(TableCatalogue, KnowsEveryTableOfTheSchema) {
  int records = 0, messages = 0, withoutId = 0, fields = 0;
  std::set<std::string_view> names;
  for (const TableInfo& table : AllTables()) {
    EXPECT_TRUE(names.insert(table.name).second) << table.name;
    // Summed over all 221 tables, records included.
    fields += static_cast<int>(table.typeTable()->num_elems);
    if (table.record) {
      ++records;
      EXPECT_FALSE(table.id);
      EXPECT_FALSE(table.direction);
    } else {
      ++messages;
      if (!table.id) ++withoutId;
    }
  }
  EXPECT_EQ(records, 32);
  EXPECT_EQ(messages, 189);
  EXPECT_EQ(withoutId, 2);
  EXPECT_EQ(fields, 699);

  // Messages that no command id refers to, so they can be reached by name only.
  for (std::string_view name : {"C2S_Battle_Zone_ReEnter_Check", "S2C_Battle_Zone_MasterySkill_Info"}) {
    const std::optional<TableInfo> table = FindTable(name);
    ASSERT_TRUE(table) << name;
    EXPECT_FALSE(table->record);
    EXPECT_FALSE(table->id);
  }
  EXPECT_EQ(FindTable("S2C_Battle_Zone_MasterySkill_Info")->direction, Direction::ServerToClient);
  ASSERT_TRUE(FindTable("CardInfo"));
  EXPECT_TRUE(FindTable("CardInfo")->record);
  EXPECT_FALSE(FindTable("TutorialID"));
}

TEST(ProtocolEnumerations, UnderlyingTypesAndEdgeValues) {
  using namespace NetworkTavoril;
  // Width and sign decide how a value is laid out and read back, so a changed underlying type
  // would alter the format while every name still compiled.
  static_assert(std::is_same_v<std::underlying_type_t<MAIN_COMMAND>, int8_t>);
  static_assert(std::is_same_v<std::underlying_type_t<SUB_CMD_BATTLE>, int8_t>);
  static_assert(std::is_same_v<std::underlying_type_t<ItemType>, uint8_t>);
  static_assert(std::is_same_v<std::underlying_type_t<ProtocolVersion>, uint32_t>);
  static_assert(std::is_same_v<std::underlying_type_t<SERVER_ERROR>, int32_t>);
  static_assert(std::is_same_v<std::underlying_type_t<TextShowType>, int8_t>);
  EXPECT_EQ(MAIN_COMMAND_NULL, 0);
  EXPECT_EQ(MAIN_COMMAND_MAX_END, 127);
  EXPECT_EQ(SUB_CMD_USER_MAX_END, 127);
  EXPECT_EQ(ItemType_SeasonPassGold, 207);
  EXPECT_EQ(SERVER_ERROR_FAILED_MATCHING_FULL_MATCHING_ID, 14003);
  EXPECT_EQ(TextShowType_Debug, 2);
  EXPECT_EQ(BattlePhaseState_BattleResultPhase_Close, 16);
  // Results and teams are different enumerations that share their numbers for red and blue; the
  // casts allow comparing them as plain integers.
  EXPECT_EQ(static_cast<int>(BattleResultType_RedWin), static_cast<int>(BattleTeamType_Red));
  EXPECT_EQ(static_cast<int>(BattleResultType_BlueWin), static_cast<int>(BattleTeamType_Blue));
  EXPECT_STREQ(EnumNameMAIN_COMMAND(MAIN_COMMAND_NULL), "NULL");
  EXPECT_STREQ(EnumNameOSType(OSType_editor), "editor");
}

}  // namespace
}  // namespace tavoril
