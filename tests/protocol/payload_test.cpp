// Verification of received payloads and the owning handle that keeps them alive.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "protocol/message_builder.h"
#include "protocol/payload_verifier.h"
#include "protocol/received_message.h"
#include "tests/protocol/table_filler.h"

namespace tavoril {
namespace {

using NetworkTavoril::S2C_Battle_Zone_Character_Attack;
using NetworkTavoril::S2C_Battle_Zone_Skill_ApplyCell_List;
using NetworkTavoril::S2C_User_Load_Data;

std::vector<std::uint8_t> FullySet(std::string_view table) {
  flatbuffers::FlatBufferBuilder builder(1);
  protocol_test::TableFiller filler(builder);
  filler.FillRoot(FindTable(table)->typeTable());
  return {builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize()};
}

constexpr PacketId kLoadData = MessageTraits<S2C_User_Load_Data>::id;
constexpr PacketId kAttack = MessageTraits<S2C_Battle_Zone_Character_Attack>::id;
constexpr PacketId kCells = MessageTraits<S2C_Battle_Zone_Skill_ApplyCell_List>::id;

TEST(VerifyPayload, ABufferBuiltForATableVerifiesAsThatTable) {
  const std::vector<std::uint8_t> load = FullySet("S2C_User_Load_Data");
  EXPECT_TRUE(VerifyPayload(kLoadData, load));
  // The same bytes under an id whose table puts a string where this one has an int do not pass.
  EXPECT_FALSE(VerifyPayload(MessageTraits<NetworkTavoril::S2C_User_Text_Show>::id, load));
}

TEST(VerifyPayload, IdsWithoutATableNeverVerify) {
  const std::vector<std::uint8_t> load = FullySet("S2C_User_Load_Data");
  for (PacketId id : {0x0000, 0x007F, 0x0B02, 0x5405, 0x0A03}) EXPECT_FALSE(VerifyPayload(id, load)) << id;
}

TEST(VerifyPayload, EmptyAndTruncatedPayloadsFail) {
  for (std::string_view table :
       {"S2C_User_Load_Data", "S2C_Battle_Zone_Character_Attack", "S2C_Battle_Zone_Enter"}) {
    SCOPED_TRACE(table);
    const PacketId id = *FindTable(table)->id;
    const std::vector<std::uint8_t> whole = FullySet(table);
    EXPECT_FALSE(VerifyPayload(id, {}));
    // The last bytes may be alignment padding after the first string written; anything shorter
    // cuts into data that some offset or vtable points at.
    for (std::size_t size = 0; size + 8 <= whole.size(); ++size) {
      ASSERT_FALSE(VerifyPayload(id, std::span(whole).first(size))) << "truncated to " << size;
    }
  }
}

TEST(VerifyPayload, RandomPayloadsFail) {
  std::mt19937 random(20261227);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int run = 0; run < 2000; ++run) {
    std::vector<std::uint8_t> noise(4 + run % 200);
    for (auto& b : noise) b = static_cast<std::uint8_t>(byte(random));
    EXPECT_FALSE(VerifyPayload(kLoadData, noise)) << "run " << run;
  }
}

TEST(VerifyPayload, ForgedOffsetsInsideAValidBufferFail) {
  std::vector<std::uint8_t> load = FullySet("S2C_User_Load_Data");
  // Root offset past the end, then a root pointing at itself.
  std::vector<std::uint8_t> forged = load;
  forged[0] = 0xF0, forged[1] = 0xFF, forged[2] = 0, forged[3] = 0;
  EXPECT_FALSE(VerifyPayload(kLoadData, forged));
  forged = load;
  forged[0] = forged[1] = forged[2] = forged[3] = 0;
  EXPECT_FALSE(VerifyPayload(kLoadData, forged));
}

TEST(VerifyPayload, APayloadThatStartsOffAlignmentIsStillChecked) {
  const std::vector<std::uint8_t> load = FullySet("S2C_User_Load_Data");
  std::vector<std::uint8_t> shifted(load.size() + 1);
  std::copy(load.begin(), load.end(), shifted.begin() + 1);
  EXPECT_TRUE(VerifyPayload(kLoadData, std::span(shifted).subspan(1)));
  EXPECT_FALSE(VerifyPayload(kLoadData, std::span(shifted).subspan(1, load.size() / 2)));
}

TEST(ReceivedMessage, AViewKeepsItsPayloadAliveAfterTheFrameIsGone) {
  std::optional<MessageView<S2C_Battle_Zone_Character_Attack>> attack;
  {
    auto frame = std::make_unique<std::vector<std::uint8_t>>(
        BuildMessage<S2C_Battle_Zone_Character_Attack>([](auto& b) {
          return NetworkTavoril::CreateS2C_Battle_Zone_Character_Attack(b, 1.5f, 7, 9, 12);
        }).payload);
    std::optional<ReceivedMessage> received = ReceivedMessage::Open(kAttack, *frame);
    ASSERT_TRUE(received);
    attack = received->As<S2C_Battle_Zone_Character_Attack>();
    std::fill(frame->begin(), frame->end(), 0xEE);  // the copy is the handle's own
  }
  ASSERT_TRUE(attack);
  EXPECT_FLOAT_EQ((*attack)->PlayTime(), 1.5f);
  EXPECT_EQ((*attack)->CharID(), 7);
  EXPECT_EQ(attack->Id(), 0x1C05);
}

TEST(ReceivedMessage, OnlyVerifiedPayloadsOpenAndOnlyAsTheirOwnTable) {
  const std::vector<std::uint8_t> load = FullySet("S2C_User_Load_Data");
  EXPECT_FALSE(ReceivedMessage::Open(kLoadData, std::span(load).first(load.size() / 2)));
  EXPECT_FALSE(ReceivedMessage::Open(0x0B02, load));
  EXPECT_FALSE(ReceivedMessage::Open(kLoadData, {}));

  std::optional<ReceivedMessage> received = ReceivedMessage::Open(kLoadData, load);
  ASSERT_TRUE(received);
  EXPECT_EQ(received->Id(), kLoadData);
  EXPECT_TRUE(std::equal(load.begin(), load.end(), received->Payload().begin(), received->Payload().end()));
  EXPECT_TRUE(received->As<S2C_User_Load_Data>());
  EXPECT_FALSE(received->As<S2C_Battle_Zone_Character_Attack>());
  EXPECT_EQ(received->Get<S2C_User_Load_Data>(),
            flatbuffers::GetRoot<S2C_User_Load_Data>(received->Payload().data()));
  EXPECT_EQ(received->Get<S2C_Battle_Zone_Character_Attack>(), nullptr);
}

std::vector<std::uint8_t> AttackPayload(int charId) {
  return BuildMessage<S2C_Battle_Zone_Character_Attack>([charId](auto& b) {
           return NetworkTavoril::CreateS2C_Battle_Zone_Character_Attack(b, 0.5f, charId, 9, true, 12);
         })
      .payload;
}

// A list long enough that the payload does not fit in the handle and takes a pooled block.
std::vector<std::uint8_t> LongCellListPayload(int charId) {
  return BuildMessage<S2C_Battle_Zone_Skill_ApplyCell_List>([charId](auto& b) {
           std::vector<int32_t> cells(40);
           for (int i = 0; i < 40; ++i) cells[i] = charId * 100 + i;
           return NetworkTavoril::CreateS2C_Battle_Zone_Skill_ApplyCell_ListDirect(b, 0.5f, charId, &cells);
         })
      .payload;
}

int CharOf(const ReceivedMessage& message) {
  return (*message.As<S2C_Battle_Zone_Skill_ApplyCell_List>())->CharID();
}

TEST(ReceivedMessage, ASteadyStreamOfMessagesReusesItsStorage) {
  const std::vector<std::uint8_t> attack = AttackPayload(7);
  const std::vector<std::uint8_t> cells = LongCellListPayload(5);
  const std::vector<std::uint8_t> load = FullySet("S2C_User_Load_Data");
  // A battle keeps a few commands queued for replay while new ones arrive; some are read through
  // views that outlive their message, so pooled storage comes back shared.
  std::vector<ReceivedMessage> queued;
  std::vector<MessageView<S2C_Battle_Zone_Skill_ApplyCell_List>> views;
  auto round = [&] {
    for (int i = 0; i < 500; ++i) {
      queued.push_back(*ReceivedMessage::Open(kAttack, attack));
      if (i % 3 == 0) {
        queued.push_back(*ReceivedMessage::Open(kCells, cells));
        if (i % 2 == 0) views.push_back(*queued.back().As<S2C_Battle_Zone_Skill_ApplyCell_List>());
      }
      if (i % 50 == 0) queued.push_back(*ReceivedMessage::Open(kLoadData, load));
      if (queued.size() > 20) queued.erase(queued.begin(), queued.begin() + 10);
      if (views.size() > 5) views.erase(views.begin(), views.begin() + 3);
    }
    queued.clear();
    views.clear();
  };
  round();
  const std::uint64_t warmedUp = PayloadBlock::BlocksAllocated();
  for (int r = 0; r < 5; ++r) round();
  EXPECT_EQ(PayloadBlock::BlocksAllocated(), warmedUp);
}

// As reads the handle where it lies; only a view that is kept holds a message of its own, which a
// later message in the same slot leaves as it was.
TEST(ReceivedMessage, AViewReadsItsHandleInPlaceAndAKeptOneHoldsItsOwnCopy) {
  using Attack = S2C_Battle_Zone_Character_Attack;
  std::optional<ReceivedMessage> slot = ReceivedMessage::Open(kAttack, AttackPayload(7));
  ASSERT_TRUE(slot);
  auto view = slot->As<Attack>();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->get(), slot->Get<Attack>());
  MessageView<Attack> copied = *view;
  std::optional<MessageView<Attack>> moved = std::move(view);
  for (const MessageView<Attack>* kept : {&copied, &*moved}) EXPECT_NE(kept->get(), slot->Get<Attack>());
  ASSERT_TRUE(ReceivedMessage::OpenIn(slot, kAttack, AttackPayload(8)));
  EXPECT_EQ(slot->Get<Attack>()->CharID(), 8);
  EXPECT_EQ(copied->CharID(), 7);
  EXPECT_EQ((*moved)->CharID(), 7);
}

// Small payloads live in the handle and large ones in a shared pooled block: copies, moves and
// assignments between the two kinds must each end up with the right bytes, and the block's last
// holder, whichever it is, gives it back.
TEST(ReceivedMessage, CopiesMovesAndAssignmentsKeepInlineAndPooledPayloads) {
  const std::vector<std::uint8_t> small = AttackPayload(7);
  const std::vector<std::uint8_t> large = LongCellListPayload(3);
  ASSERT_LE(small.size(), ReceivedMessage::kInlineSize);
  ASSERT_GT(large.size(), ReceivedMessage::kInlineSize);
  const auto holds = [](const ReceivedMessage& m, const std::vector<std::uint8_t>& bytes) {
    return std::ranges::equal(m.Payload(), bytes);
  };

  ReceivedMessage a = *ReceivedMessage::Open(kAttack, small);
  ReceivedMessage b = *ReceivedMessage::Open(kCells, large);
  ReceivedMessage copyOfA = a;
  ReceivedMessage copyOfB = b;
  EXPECT_TRUE(holds(copyOfA, small));
  EXPECT_TRUE(holds(copyOfB, large));

  ReceivedMessage moved = std::move(b);
  EXPECT_TRUE(holds(moved, large));
  EXPECT_TRUE(b.Payload().empty());  // NOLINT(bugprone-use-after-move): the moved-from state is checked
  b = std::move(moved);
  EXPECT_TRUE(holds(b, large));

  copyOfA = copyOfB;  // inline over by a shared block
  EXPECT_EQ(copyOfA.Id(), kCells);
  EXPECT_TRUE(holds(copyOfA, large));
  copyOfB = a;  // a shared block over by an inline payload
  EXPECT_EQ(copyOfB.Id(), kAttack);
  EXPECT_TRUE(holds(copyOfB, small));
  const ReceivedMessage& self = copyOfA;
  copyOfA = self;
  EXPECT_TRUE(holds(copyOfA, large));

  // A view holds its own copy: dropping every handle leaves it readable.
  const auto view = b.As<S2C_Battle_Zone_Skill_ApplyCell_List>();
  const auto attack = a.As<S2C_Battle_Zone_Character_Attack>();
  {
    ReceivedMessage drop = std::move(b);
    copyOfA = std::move(a);
  }
  copyOfA = ReceivedMessage(copyOfB);
  ASSERT_TRUE(view && attack);
  EXPECT_EQ((*view)->ApplyCellList()->Get(39), 339);
  EXPECT_EQ((*attack)->CharID(), 7);
}

TEST(ReceivedMessage, MessagesOpenedOnOneThreadAndDroppedOnAnotherStayIntact) {
  const std::vector<std::uint8_t> first = LongCellListPayload(1);
  const std::vector<std::uint8_t> second = LongCellListPayload(2);
  std::uint64_t afterFirstRound = 0;
  for (int round = 0; round < 6; ++round) {
    std::vector<ReceivedMessage> received;
    std::thread receiver([&] {
      for (int i = 0; i < 1000; ++i)
        received.push_back(*ReceivedMessage::Open(kCells, i % 2 ? second : first));
    });
    receiver.join();
    for (std::size_t i = 0; i < received.size(); ++i) ASSERT_EQ(CharOf(received[i]), i % 2 ? 2 : 1) << i;
    received.clear();  // dropped here, on the main thread
    if (round == 0) afterFirstRound = PayloadBlock::BlocksAllocated();
  }
  // Blocks dropped here travel back to the receiving threads through the shared reserve.
  EXPECT_LE(PayloadBlock::BlocksAllocated() - afterFirstRound, 200u);
}

TEST(ReceivedMessage, MoreMessagesHeldAtOnceThanTheReserveKeepsAreAllFreedSafely) {
  const std::vector<std::uint8_t> cells = LongCellListPayload(3);
  for (int round = 0; round < 2; ++round) {
    std::vector<ReceivedMessage> held;
    for (int i = 0; i < 9000; ++i)
      held.push_back(*ReceivedMessage::Open(kCells, cells));
    EXPECT_EQ(CharOf(held.back()), 3);
  }
}

// The handle copies in 16-byte chunks, the last one overlapping the one before it, and short
// payloads in words: every length from the smallest table on, across the chunk sizes and past the
// copy's unrolled sizes, must read back whole (bytes after the table belong to the payload too),
// and a payload shorter than the smallest table must fail without a read past its end.
TEST(ReceivedMessage, PayloadsOfEveryLengthReadBackWhole) {
  // No field set: the table is little more than its offsets.
  const std::vector<std::uint8_t> empty =
      BuildMessage<S2C_Battle_Zone_Character_Attack>([](auto& b) {
        return NetworkTavoril::S2C_Battle_Zone_Character_AttackBuilder(b).Finish();
      }).payload;
  ASSERT_LT(empty.size(), 16u);
  for (const std::vector<std::uint8_t>& table : {empty, AttackPayload(7)}) {
    for (std::size_t extra = 0; extra <= 72; ++extra) {
      std::vector<std::uint8_t> payload = table;
      for (std::size_t i = 0; i < extra; ++i) payload.push_back(static_cast<std::uint8_t>(0xA0 + i));
      const std::optional<ReceivedMessage> received = ReceivedMessage::Open(kAttack, payload);
      ASSERT_TRUE(received) << payload.size() << " bytes";
      EXPECT_TRUE(std::ranges::equal(payload, received->Payload())) << payload.size() << " bytes";
    }
  }
  for (std::size_t length = 1; length < empty.size(); ++length) {
    EXPECT_FALSE(ReceivedMessage::Open(kAttack, std::span(empty).first(length))) << length;
  }
}

// In the received stream a payload can start anywhere: every other frame's lies two bytes off a
// 4-byte boundary. The handle verifies the bytes where they lie or after copying them, by where
// they start, and must answer alike either way.
TEST(ReceivedMessage, PayloadsOpenAndFailAlikeWhereverTheyStart) {
  struct Case {
    PacketId id;
    std::vector<std::uint8_t> payload;
  };
  const std::vector<Case> cases = {{kAttack, AttackPayload(7)}, {kCells, LongCellListPayload(8)}};
  const auto forgeries = [](std::vector<std::uint8_t> payload) {
    std::vector<std::vector<std::uint8_t>> forged(3, payload);
    forged[0][0] = 0xF0, forged[0][1] = 0xFF;  // the root past the end
    forged[1][0] = 2, forged[1][1] = forged[1][2] = forged[1][3] = 0;  // a root off its alignment
    forged[2].resize(payload.size() / 2);      // cut short
    return forged;
  };
  for (std::size_t shift = 0; shift < 8; ++shift) {
    const auto at = [shift](const std::vector<std::uint8_t>& payload, std::vector<std::uint64_t>& storage) {
      storage.assign(payload.size() / sizeof(std::uint64_t) + 2, 0);
      std::uint8_t* start = reinterpret_cast<std::uint8_t*>(storage.data()) + shift;
      std::ranges::copy(payload, start);
      return std::span<const std::uint8_t>(start, payload.size());
    };
    std::vector<std::uint64_t> storage;
    for (const Case& c : cases) {
      const std::optional<ReceivedMessage> received = ReceivedMessage::Open(c.id, at(c.payload, storage));
      ASSERT_TRUE(received) << "shift " << shift << ", id " << c.id;
      EXPECT_TRUE(std::ranges::equal(c.payload, received->Payload())) << "shift " << shift;
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(received->Payload().data()) % alignof(std::uint64_t), 0u);
      for (const std::vector<std::uint8_t>& forged : forgeries(c.payload)) {
        EXPECT_FALSE(ReceivedMessage::Open(c.id, at(forged, storage)))
            << "shift " << shift << ", id " << c.id;
      }
    }
    std::optional<ReceivedMessage> attack = ReceivedMessage::Open(kAttack, at(cases[0].payload, storage));
    std::optional<ReceivedMessage> cellList = ReceivedMessage::Open(kCells, at(cases[1].payload, storage));
    ASSERT_TRUE(attack && cellList);
    std::ranges::fill(storage, 0);  // the handles hold their own copies
    EXPECT_EQ(attack->Get<S2C_Battle_Zone_Character_Attack>()->CharID(), 7);
    EXPECT_EQ(CharOf(*cellList), 8);
    EXPECT_EQ(cellList->Get<S2C_Battle_Zone_Skill_ApplyCell_List>()->ApplyCellList()->Get(39), 839);
  }
}

TEST(ReceivedMessage, APayloadBeyondThePooledSizesOpensAndReadsBack) {
  const std::vector<std::uint8_t> big = BuildMessage<S2C_User_Load_Data>([](flatbuffers::FlatBufferBuilder& b) {
                                          std::vector<flatbuffers::Offset<NetworkTavoril::st_card_info>> cards;
                                          for (int i = 0; i < 12000; ++i)
                                            cards.push_back(NetworkTavoril::Createst_card_info(b, 1000 * i, 1, i));
                                          auto list = b.CreateVector(cards);
                                          NetworkTavoril::S2C_User_Load_DataBuilder data(b);
                                          data.add_CardInfos(list);
                                          return data.Finish();
                                        }).payload;
  ASSERT_GT(big.size(), 64u * 1024);
  std::optional<ReceivedMessage> received = ReceivedMessage::Open(kLoadData, big);
  ASSERT_TRUE(received);
  const auto data = received->As<S2C_User_Load_Data>();
  ASSERT_TRUE(data);
  ASSERT_EQ((*data)->CardInfos()->size(), 12000u);
  EXPECT_EQ((*data)->CardInfos()->Get(11999)->Count(), 11999);
  EXPECT_TRUE(std::equal(big.begin(), big.end(), received->Payload().begin(), received->Payload().end()));
}

}  // namespace
}  // namespace tavoril
