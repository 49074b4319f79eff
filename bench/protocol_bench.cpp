// Verify-and-read speed of the messages that arrive most often: the timed battle commands of a
// fight and the user data load after sign-in. Each iteration takes one payload through the
// owning handle (one aligned copy, the verifier) and reads every field of it. The Time column
// is nanoseconds per message; bytes_per_second is payload throughput.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "protocol/field_reads.h"
#include "protocol/message_builder.h"
#include "protocol/received_message.h"
#include "protocol/registry.h"
#include "tests/protocol/table_filler.h"

namespace {

using namespace NetworkTavoril;
using tavoril::ReadRecords;
using tavoril::ReadText;
using tavoril::ReadValues;
using tavoril::ReceivedMessage;

// A player well into the game: a full collection, five decks, boxes, tickets and cleared mazes.
std::vector<std::uint8_t> RealisticUserLoadData() {
  return tavoril::BuildMessage<S2C_User_Load_Data>([](flatbuffers::FlatBufferBuilder& b) {
           auto nickname = b.CreateString("\xEB\x8F\x84\xEC\xA1\xB0\xEC\x9D\x98\xEC\x9A\xA9\xEC\x82\xAC");
           std::vector<flatbuffers::Offset<st_card_info>> cards;
           for (int i = 0; i < 120; ++i)
             cards.push_back(Createst_card_info(b, 1006000 + i * 1000, 1 + i % 12, i % 40));
           auto cardList = b.CreateVector(cards);
           std::vector<flatbuffers::Offset<st_deck_info>> decks;
           for (int d = 0; d < 5; ++d) {
             std::vector<int32_t> ids;
             for (int p = 0; p < 8; ++p) ids.push_back(1006000 + (d * 8 + p) * 1000);
             decks.push_back(Createst_deck_infoDirect(b, d, &ids));
           }
           auto deckList = b.CreateVector(decks);
           std::vector<flatbuffers::Offset<ItemInfo>> items;
           for (int i = 0; i < 30; ++i) items.push_back(CreateItemInfo(b, i + 1, 1000 * i));
           auto itemList = b.CreateVector(items);
           std::vector<flatbuffers::Offset<st_cardpack_info>> boxes;
           for (int s = 0; s < 4; ++s) {
             boxes.push_back(
                 Createst_cardpack_info(b, static_cast<uint8_t>(s), 5000 + s, 2, 1766800000, 1766810000, 0));
           }
           auto boxList = b.CreateVector(boxes);
           std::vector<int32_t> mazes;
           for (int m = 0; m < 50; ++m) mazes.push_back(201 + m);
           auto mazeList = b.CreateVector(mazes);
           std::vector<flatbuffers::Offset<TicketInfo>> tickets;
           for (int t = 0; t < 4; ++t) tickets.push_back(CreateTicketInfo(b, 201 + t, 3, 5, 1766880000));
           auto ticketList = b.CreateVector(tickets);
           auto suid = b.CreateString("u-000123456789");
           return CreateS2C_User_Load_Data(b, 0, nickname, 120, 80, 15000, 300, cardList, deckList, 0, 0, 7,
                                           1450, itemList, 12, 3, boxList, 2, 3, mazeList, 1, 31, 1006000,
                                           102001, 300, ticketList, 14, suid, 127, 1);
         })
      .payload;
}

int64_t ReadUserLoadData(const S2C_User_Load_Data& data) {
  int64_t sum = data.Result() + data.Win() + data.Lose() + data.Gold() + data.Cash() + data.UniqueMapID() +
                data.KeyNumber() + data.Userclass() + data.Usertrophy() + data.Postcount() +
                data.Unreadpostcount() + data.NQuestChanged() + data.NMazeThemeID() + data.NUseDeckID() +
                data.NUserLevel() + data.NPreferCardID() + data.NQuestCardPackID() +
                data.NQuestNeedQuestPoint() + data.NMaxCoopRound() + data.NTutorial() + data.JoinSeason();
  sum += static_cast<int64_t>(ReadText(data.NickName()).size() + ReadText(data.SUID()).size());
  for (const st_card_info& card : ReadRecords(data.CardInfos()))
    sum += card.Index() + card.Level() + card.Count();
  for (const st_deck_info& deck : ReadRecords(data.DeckInfos())) {
    sum += deck.Slot();
    for (int32_t id : ReadValues(deck.Deck())) sum += id;
  }
  for (const ItemInfo& item : ReadRecords(data.Iteminfos())) sum += item.ItemID() + item.ItemCount();
  for (const st_cardpack_info& box : ReadRecords(data.CardpackInfos())) {
    sum += box.NSlot() + box.NID() + box.NClass() + box.TOpenTime() + box.TWaitTime() + box.TReserveTime();
  }
  for (int32_t maze : ReadValues(data.NClearedMazeIDList())) sum += maze;
  for (const TicketInfo& ticket : ReadRecords(data.StTicketInfoList())) {
    sum += ticket.NID() + ticket.NCount() + ticket.NMaxCount() + ticket.TNextResetTime();
  }
  return sum;
}

void UserLoadData(benchmark::State& state) {
  const std::vector<std::uint8_t> payload = RealisticUserLoadData();
  const tavoril::PacketId id = tavoril::MessageTraits<S2C_User_Load_Data>::id;
  for (auto _ : state) {
    const std::optional<ReceivedMessage> received = ReceivedMessage::Open(id, payload);
    benchmark::DoNotOptimize(ReadUserLoadData(**received->As<S2C_User_Load_Data>()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload.size()));
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(payload.size()) + " bytes");
}

// The battle commands are read through their generated type tables, every field and element.
class SumVisitor : public flatbuffers::IterationVisitor {
 public:
  int64_t sum = 0;
  void Bool(bool v) override { sum += v; }
  void Char(int8_t v, const char*) override { sum += v; }
  void UChar(uint8_t v, const char*) override { sum += v; }
  void Int(int32_t v, const char*) override { sum += v; }
  void Long(int64_t v) override { sum += v; }
  void Float(float v) override { sum += static_cast<int64_t>(v); }
};

void BattleCommand(benchmark::State& state, tavoril::TableInfo table) {
  flatbuffers::FlatBufferBuilder builder(1);
  protocol_test::TableFiller filler(builder);
  filler.FillRoot(table.typeTable());
  const std::vector<std::uint8_t> payload(builder.GetBufferPointer(),
                                          builder.GetBufferPointer() + builder.GetSize());
  for (auto _ : state) {
    const std::optional<ReceivedMessage> received = ReceivedMessage::Open(*table.id, payload);
    SumVisitor visitor;
    flatbuffers::IterateFlatBuffer(received->Payload().data(), table.typeTable(), &visitor);
    benchmark::DoNotOptimize(visitor.sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload.size()));
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(payload.size()) + " bytes");
}

// The timed battle commands and the two character messages applied on arrival.
constexpr const char* kBattleCommands[] = {
    "S2C_Battle_Zone_Character_Wait",        "S2C_Battle_Zone_Character_Move",
    "S2C_Battle_Zone_Character_Jump",        "S2C_Battle_Zone_Character_Dash",
    "S2C_Battle_Zone_Character_Attack",      "S2C_Battle_Zone_Character_ShotProjectTile",
    "S2C_Battle_Zone_Character_Damage",      "S2C_Battle_Zone_Character_TakeHP",
    "S2C_Battle_Zone_Character_SetSP",       "S2C_Battle_Zone_Character_Shield",
    "S2C_Battle_Zone_Character_SkillPlay",   "S2C_Battle_Zone_Character_SkillCancel",
    "S2C_Battle_Zone_Character_SkillDamage", "S2C_Battle_Zone_Character_SkillShotProjectTile",
    "S2C_Battle_Zone_Skill_ApplyCell_List",  "S2C_Battle_Zone_Character_Skill_Action_Cell",
    "S2C_Battle_Zone_Character_TakeBuff",    "S2C_Battle_Zone_Character_Coma",
    "S2C_Battle_Zone_Character_Die",         "S2C_Battle_Zone_Character_WinPose",
    "S2C_Battle_Zone_Character_GenderInfo",
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("UserLoadData", UserLoadData)->Unit(benchmark::kNanosecond);
  for (const char* name : kBattleCommands) {
    const std::optional<tavoril::TableInfo> table = tavoril::FindTable(name);
    if (!table || !table->id) return 1;
    benchmark::RegisterBenchmark(name, BattleCommand, *table)->Unit(benchmark::kNanosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
