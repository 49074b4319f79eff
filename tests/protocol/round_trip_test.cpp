// Every table of the schema, built with every field set and with none, read back field by field.
#include <gtest/gtest.h>

#include "protocol/field_reads.h"
#include "protocol/payload_verifier.h"
#include "protocol/received_message.h"
#include "protocol/registry.h"
#include "tests/protocol/table_filler.h"

namespace tavoril {
namespace {

// A view, not a copy: it holds only while the builder lives and is not written again. The builder
// must be finished first, which GetBufferPointer asserts.
std::span<const std::uint8_t> BytesOf(const flatbuffers::FlatBufferBuilder& builder) {
  return {builder.GetBufferPointer(), builder.GetSize()};
}

TEST(SchemaRoundTrip, EveryTableFullySetReadsBackEveryValue) {
  for (const TableInfo& table : AllTables()) {
    SCOPED_TRACE(table.name);
    // Starting from one byte makes the buffer grow while it is being filled, so offsets taken
    // before a reallocation are tested too.
    flatbuffers::FlatBufferBuilder builder(1);
    protocol_test::TableFiller filler(builder);
    filler.FillRoot(table.typeTable());

    // Verification comes before the walk, because the walk follows offsets without checking
    // bounds. A failure here ends the whole test, so later tables are not tried.
    ASSERT_TRUE(table.verify(builder.GetBufferPointer(), builder.GetSize()));
    // No count can be -1, so a result that was never written cannot pass for 0.
    int absent = -1;
    EXPECT_EQ(protocol_test::CollectFields(builder.GetBufferPointer(), table.typeTable(), &absent),
              filler.Expected());
    EXPECT_EQ(absent, 0);
    // Records and the two id-less messages stop here, since both calls below need an id.
    if (table.id) {
      EXPECT_TRUE(VerifyPayload(*table.id, BytesOf(builder)));
      EXPECT_TRUE(ReceivedMessage::Open(*table.id, BytesOf(builder)));
    }
  }
}

TEST(SchemaRoundTrip, EveryTableWithNoFieldSetIsAnEmptyTableThatReadsAsDefaults) {
  for (const TableInfo& table : AllTables()) {
    SCOPED_TRACE(table.name);
    flatbuffers::FlatBufferBuilder builder(1);
    // Ending the table right after starting it leaves a vtable with its header and no slots.
    builder.Finish(flatbuffers::Offset<void>(builder.EndTable(builder.StartTable())));

    ASSERT_TRUE(table.verify(builder.GetBufferPointer(), builder.GetSize()));
    int absent = -1;
    EXPECT_TRUE(protocol_test::CollectFields(builder.GetBufferPointer(), table.typeTable(), &absent).empty());
    // The walk reports a missing field too, with a null value, so every field of the table is
    // counted.
    EXPECT_EQ(absent, static_cast<int>(table.typeTable()->num_elems));
  }
}

// The generic walk and the generated accessors must agree on where each field lives.
TEST(SchemaRoundTrip, GeneratedAccessorsReadTheSlotsTheFillerWrote) {
  // The filler and the collector walk the same type tables and could share a mistake; the
  // accessors are an independent reading. The picks cover scalars, text, vector elements and a
  // vector inside a record.
  flatbuffers::FlatBufferBuilder builder(1);
  protocol_test::TableFiller filler(builder);
  filler.FillRoot(NetworkTavoril::S2C_User_Load_DataTypeTable());
  const auto* data = flatbuffers::GetRoot<NetworkTavoril::S2C_User_Load_Data>(builder.GetBufferPointer());
  const protocol_test::FieldValues& expected = filler.Expected();

  EXPECT_EQ(std::to_string(data->Result()), expected.at("Result"));
  EXPECT_EQ(ReadText(data->NickName()), expected.at("NickName"));
  EXPECT_EQ(std::to_string(data->Cash()), expected.at("Cash"));
  EXPECT_EQ(std::to_string(data->CardInfos()->Get(1)->Count()), expected.at("CardInfos[1].Count"));
  EXPECT_EQ(std::to_string(data->DeckInfos()->Get(0)->Deck()->Get(1)), expected.at("DeckInfos[0].Deck[1]"));
  EXPECT_EQ(std::to_string(data->NQuestChanged()), expected.at("NQuestChanged"));
  EXPECT_EQ(std::to_string(data->CardpackInfos()->Get(0)->TReserveTime()),
            expected.at("CardpackInfos[0].TReserveTime"));
  EXPECT_EQ(std::to_string(data->StTicketInfoList()->Get(1)->TNextResetTime()),
            expected.at("StTicketInfoList[1].TNextResetTime"));
  EXPECT_EQ(ReadText(data->SUID()), expected.at("SUID"));
  EXPECT_EQ(std::to_string(data->JoinSeason()), expected.at("JoinSeason"));

  // The first builder is finished, and a filler never forgets its expected paths, so the second
  // message gets its own pair.
  flatbuffers::FlatBufferBuilder healBuilder(1);
  protocol_test::TableFiller healFiller(healBuilder);
  healFiller.FillRoot(NetworkTavoril::S2C_Battle_Zone_Character_TakeHPTypeTable());
  const auto* heal =
      flatbuffers::GetRoot<NetworkTavoril::S2C_Battle_Zone_Character_TakeHP>(healBuilder.GetBufferPointer());
  EXPECT_EQ(std::to_string(heal->PlayTime()), healFiller.Expected().at("PlayTime"));
  EXPECT_EQ(std::to_string(heal->HealType()), healFiller.Expected().at("HealType"));
  EXPECT_EQ(std::to_string(heal->CharID()), healFiller.Expected().at("CharID"));
}

}  // namespace
}  // namespace tavoril
