// Verify-and-read speed of the messages that arrive most often: the timed battle commands of a
// fight and the user data load after sign-in. Open/ takes one payload through the owning handle
// (the verifier and the aligned copy into the handle) from bytes on an 8-byte boundary, and
// OpenShifted/ from bytes two past a 4-byte boundary: in the received stream every other frame's
// payload lies so (a 6-byte header before payloads whose lengths are multiples of four), and
// there the verifier reads the copy instead of the bytes where they lie. Verify/ runs the plain
// FlatBuffers verifier over the same bytes, OpenAndRead/ opens and reads every field through the
// generated accessors. The Time column is nanoseconds per message; allocs/msg counts heap
// allocations per open. Each benchmark stands for the median of its repetitions; the ratios of
// both opens to Verify, and of open and As to open alone, are judged as goals at the end of the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bench/bench_goals.h"
#include "protocol/aligned_copy.h"
#include "protocol/field_reads.h"
#include "protocol/message_builder.h"
#include "protocol/received_message.h"
#include "protocol/registry.h"
#include "tests/protocol/table_filler.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

// Counts every heap allocation of the program, for the allocs/msg counter. GCC takes the
// replaced pair for a mismatch once it inlines them; they are the program's one pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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

// The battle commands are read the way the client reads them: through their generated
// accessors, every field and element.
int64_t Read(const S2C_Battle_Zone_Character_Wait& m) { return int64_t(m.PlayTime()) + m.CharID() + m.PosIndex(); }
int64_t Read(const S2C_Battle_Zone_Character_Move& m) {
  return int64_t(m.PlayTime()) + m.CharID() + m.MoveIndex() + m.StartIndex();
}
int64_t Read(const S2C_Battle_Zone_Character_Jump& m) {
  return int64_t(m.PlayTime() + m.JumpDurationTime()) + m.CharID() + m.JumpIndex() + m.PositionIndex();
}
int64_t Read(const S2C_Battle_Zone_Character_Dash& m) {
  return int64_t(m.PlayTime() + m.DashDurationTime()) + m.CharacterID() + m.DashPositionIndex() +
         m.DashAfterPositionIndex();
}
int64_t Read(const S2C_Battle_Zone_Character_Attack& m) {
  return int64_t(m.PlayTime()) + m.CharID() + m.TargetID() + m.SpecialAttack() + m.PositionIndex();
}
int64_t Read(const S2C_Battle_Zone_Character_ShotProjectTile& m) {
  return int64_t(m.PlayTime() + m.Speed()) + m.CharID() + m.PositionIndex() + m.SpecialAttack();
}
int64_t Read(const S2C_Battle_Zone_Character_Damage& m) {
  return int64_t(m.PlayTime()) + m.CharID() + m.Damage() + m.AttackCharID() + m.Critical() + m.DamageType() +
         m.SP();
}
int64_t Read(const S2C_Battle_Zone_Character_TakeHP& m) {
  return int64_t(m.PlayTime()) + m.HealType() + m.CharID() + m.HP() + m.ActionCharID() + m.ActionID();
}
int64_t Read(const S2C_Battle_Zone_Character_SetSP& m) { return int64_t(m.PlayTime()) + m.CharID() + m.SP(); }
int64_t Read(const S2C_Battle_Zone_Character_Shield& m) {
  return int64_t(m.PlayTime()) + m.CharID() + m.ShieldHP();
}
int64_t Read(const S2C_Battle_Zone_Character_SkillPlay& m) {
  return int64_t(m.PlayTime()) + m.CharID() + m.TargetCharID() + m.PositionIndex();
}
int64_t Read(const S2C_Battle_Zone_Character_SkillCancel& m) {
  return int64_t(m.PlayTime()) + m.CharID() + m.PositionIndex();
}
int64_t Read(const S2C_Battle_Zone_Character_SkillDamage& m) {
  return int64_t(m.PlayTime()) + m.CharID() + m.AttackCharID() + m.Damage() + m.SkillID() + m.DamageType() +
         m.CellSkill() + m.SP();
}
int64_t Read(const S2C_Battle_Zone_Character_SkillShotProjectTile& m) {
  return int64_t(m.PlayTime() + m.Speed()) + m.CharID() + m.PositionIndex();
}
int64_t Read(const S2C_Battle_Zone_Skill_ApplyCell_List& m) {
  int64_t sum = int64_t(m.PlayTime()) + m.CharID();
  for (int32_t cell : ReadValues(m.ApplyCellList())) sum += cell;
  return sum;
}
int64_t Read(const S2C_Battle_Zone_Character_Skill_Action_Cell& m) {
  return int64_t(m.PlayTime()) + m.CharacterID() + m.SkillID() + m.CellIndex();
}
int64_t Read(const S2C_Battle_Zone_Character_TakeBuff& m) {
  return int64_t(m.PlayTime() + m.BuffValue()) + m.CharID() + m.Take() + m.BuffID();
}
int64_t Read(const S2C_Battle_Zone_Character_Coma& m) {
  return int64_t(m.PlayTime() + m.RevivalTime()) + m.CharID() + m.RevivalHP() + m.RevivalBuffID();
}
int64_t Read(const S2C_Battle_Zone_Character_Die& m) {
  return int64_t(m.PlayTime()) + m.CharID() + m.PositionIndex() + m.SuicideBombing() + m.SoulPoint() + m.UAID();
}
int64_t Read(const S2C_Battle_Zone_Character_WinPose& m) {
  int64_t sum = 0;
  for (const WinPoseCharacterInfo& pose : ReadRecords(m.WinPoseInfos()))
    sum += pose.CharID() + pose.PositionIndex() + pose.SetPoseType();
  return sum;
}
int64_t Read(const S2C_Battle_Zone_Character_GenderInfo& m) {
  return int64_t(m.RedTeamManCount()) + m.RedTeamWomanCount() + m.BlueTeamManCount() + m.BlueTeamWomanCount();
}

// Every field set (lists of three), as the server sends a busy fight's commands.
template <class T>
std::vector<std::uint8_t> FilledPayload() {
  flatbuffers::FlatBufferBuilder builder(1);
  protocol_test::TableFiller filler(builder);
  filler.FillRoot(T::MiniReflectTypeTable());
  return {builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize()};
}

// Opening a message whose bytes start `shift` bytes past an 8-byte boundary: the verifier and the
// aligned copy into the handle.
// With `view`, each open is read through As as the handlers do: the view must cost next to nothing.
template <class T, std::size_t shift, bool view = false>
void Open(benchmark::State& state) {
  const std::vector<std::uint8_t> payload = FilledPayload<T>();
  std::vector<std::uint64_t> storage(payload.size() / sizeof(std::uint64_t) + 2);
  std::uint8_t* const start = reinterpret_cast<std::uint8_t*>(storage.data()) + shift;
  std::copy(payload.begin(), payload.end(), start);
  const std::span<const std::uint8_t> bytes(start, payload.size());
  const std::uint64_t allocationsBefore = g_allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    // The id is read anew each time, as a received frame's is: the verifier's look-up stays in the loop.
    tavoril::PacketId id = tavoril::MessageTraits<T>::id;
    benchmark::DoNotOptimize(id);
    std::optional<ReceivedMessage> received = ReceivedMessage::Open(id, bytes);
    benchmark::DoNotOptimize(received);
    if constexpr (view) {
      auto typed = received->As<T>();
      benchmark::DoNotOptimize(typed);
    }
  }
  state.counters["allocs/msg"] = benchmark::Counter(
      double(g_allocations.load(std::memory_order_relaxed) - allocationsBefore) / double(state.iterations()));
  state.SetLabel(std::to_string(payload.size()) + " bytes");
}

// The plain FlatBuffers verifier of one table, compiled as the protocol compiles the one Open runs:
// wholly inlined. Left to the optimiser's choice, some tables' checks stay calls and others do
// not, and the floor below would move by table for reasons of this file alone.
template <class T>
[[gnu::flatten, gnu::noinline]] bool PlainVerify(const std::uint8_t* data, std::size_t size) {
  flatbuffers::Verifier verifier(data, size);
  return verifier.VerifyBuffer<T>(nullptr);
}

// The plain FlatBuffers verifier over the same bytes, on an 8-byte boundary: the floor of both opens.
template <class T>
void Verify(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = FilledPayload<T>();
  const std::vector<std::uint64_t> aligned = tavoril::AlignedCopy(bytes);
  for (auto _ : state) benchmark::DoNotOptimize(PlainVerify<T>(tavoril::BytesOf(aligned), bytes.size()));
}

// What the battle's receive path does per command: open, then read every field.
template <class T>
void OpenAndRead(benchmark::State& state) {
  const std::vector<std::uint8_t> payload = FilledPayload<T>();
  for (auto _ : state) {
    const std::optional<ReceivedMessage> received = ReceivedMessage::Open(tavoril::MessageTraits<T>::id, payload);
    benchmark::DoNotOptimize(Read(**received->As<T>()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload.size()));
  state.SetItemsProcessed(state.iterations());
}

struct BattleCommandBenchmarks {
  std::string name;
  void (*open)(benchmark::State&);
  void (*openShifted)(benchmark::State&);
  void (*verify)(benchmark::State&);
  void (*openAndRead)(benchmark::State&);
  void (*openAndView)(benchmark::State&);
};

template <class T>
BattleCommandBenchmarks For(const char* name) {
  return {name, &Open<T, 0>, &Open<T, 2>, &Verify<T>, &OpenAndRead<T>, &Open<T, 0, true>};
}

#define TAVORIL_BATTLE_COMMAND(T) For<T>(#T)
const std::vector<BattleCommandBenchmarks>& BattleCommands() {
  static const std::vector<BattleCommandBenchmarks> commands = {
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_Wait),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_Move),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_Jump),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_Dash),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_Attack),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_ShotProjectTile),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_Damage),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_TakeHP),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_SetSP),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_Shield),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_SkillPlay),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_SkillCancel),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_SkillDamage),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_SkillShotProjectTile),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Skill_ApplyCell_List),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_Skill_Action_Cell),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_TakeBuff),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_Coma),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_Die),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_WinPose),
      TAVORIL_BATTLE_COMMAND(S2C_Battle_Zone_Character_GenderInfo),
  };
  return commands;
}
#undef TAVORIL_BATTLE_COMMAND

// The ratios of one kind of open (the benchmarks named prefix + command) to another's (the plain
// verifier's unless said), per command; returns the ratio of their sums over all commands.
std::optional<double> PrintOpenRatios(const tavoril::bench::GoalReporter& reporter, const std::string& prefix,
                                      const char* title, const std::string& against = "Verify/") {
  std::printf("\n%s against %s over the same bytes\n", title, against.c_str());
  double worst = 0;
  double openSum = 0;
  double verifySum = 0;
  for (const BattleCommandBenchmarks& command : BattleCommands()) {
    const std::optional<double> open = reporter.Nanos(prefix + command.name);
    const std::optional<double> verify = reporter.Nanos(against + command.name);
    if (!open || !verify || *verify <= 0) continue;
    const double ratio = *open / *verify;
    worst = std::max(worst, ratio);
    openSum += *open;
    verifySum += *verify;
    std::printf("  %-48s %7.1f ns  against %7.1f ns  %5.2fx\n", command.name.c_str(), *open, *verify, ratio);
  }
  if (worst <= 0) return std::nullopt;
  std::printf("  all commands %.2fx, worst %.2fx\n", openSum / verifySum, worst);
  return openSum / verifySum;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("UserLoadData", UserLoadData)->Unit(benchmark::kNanosecond);
  for (const BattleCommandBenchmarks& command : BattleCommands()) {
    benchmark::RegisterBenchmark(("Open/" + command.name).c_str(), command.open)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark(("OpenShifted/" + command.name).c_str(), command.openShifted)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark(("Verify/" + command.name).c_str(), command.verify)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark(("OpenAndRead/" + command.name).c_str(), command.openAndRead)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark(("OpenAndView/" + command.name).c_str(), command.openAndView)
        ->Unit(benchmark::kNanosecond);
  }
  return tavoril::bench::RunWithGoals(argc, argv, [](tavoril::bench::Goals& goals) {
    goals.AtMost("open / plain verifier, battle commands",
                 PrintOpenRatios(goals.Runs(), "Open/", "Open of bytes on an 8-byte boundary"), 2);
    goals.AtMost("shifted open / plain verifier, battle commands",
                 PrintOpenRatios(goals.Runs(), "OpenShifted/", "Open of bytes two past a 4-byte boundary"),
                 2);
    goals.AtMost("open and As / open alone, battle commands",
                 PrintOpenRatios(goals.Runs(), "OpenAndView/", "Open and As", "Open/"), 1.1);
  });
}
