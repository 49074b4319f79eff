// The battle zone's handlers and the replay of the server's battle commands, fed through the
// receive dispatch as the network delivers them.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "data/tbl.h"
#include "engine/core/world.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "protocol/message_builder.h"
#include "protocol/messages.h"
#include "scene/scene_change_manager.h"
#include "testing/deliver_message.h"
#include "testing/recording_battle_ui.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;
constexpr float kStep = 0.125f;
// Has to match the ID of the buff row loaded in SetUp.
constexpr int32_t kStun = 5;  // a stun, which a replayed character shows by standing still

// Delivering only queues a command. The character changes once ProcessBattleCommandPacket or a
// world step replays it, so tests can look at the queue in between.
void Move(float playTime, int32_t charId, int32_t cell) {
  Deliver<NT::S2C_Battle_Zone_Character_Move>(
      [&](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Move(b, playTime, charId, cell, 0); });
}
// The last field, 0 here, is the SP the hit brings to its target: the test of replayed hits sends
// 20 and finds SP at 20.
void Damage(float playTime, int32_t charId, int32_t damage) {
  Deliver<NT::S2C_Battle_Zone_Character_Damage>([&](FB& b) {
    return NT::CreateS2C_Battle_Zone_Character_Damage(b, playTime, charId, damage, 0, false,
                                                     NT::CharacterDamageType_None, 0);
  });
}
// take = false delivers the end of the buff instead of its start.
void TakeBuff(float playTime, int32_t charId, int32_t buffId, bool take = true) {
  Deliver<NT::S2C_Battle_Zone_Character_TakeBuff>([&](FB& b) {
    return NT::CreateS2C_Battle_Zone_Character_TakeBuff(b, playTime, charId, take, buffId, 1);
  });
}
// Goes to the queue of state records, not to that of battle commands. For a Wait, `limit` becomes
// the card set-up time; enemyCards ends up in the enemy's card counter, 4 reading "4/10".
void ChangeState(NT::BattleGameState state, int32_t round = 1, float limit = 30, int32_t enemyCards = 0) {
  Deliver<NT::S2C_Battle_Zone_Change_State>(
      [&](FB& b) { return NT::CreateS2C_Battle_Zone_Change_State(b, state, round, limit, enemyCards); });
}

// The manager is left out of SetUp and made on the first call of Manager(), because one test needs
// messages to arrive before any manager exists.
class BattleReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.SetFixedDeltaTime(kStep);
    PacketHandler::Reset();
    PacketHandler::Instance().InitHandler();
    // Held messages are static state, so any left by an earlier test would otherwise be handed to
    // this test's manager.
    BattleZoneHandlers::DiscardHeld();
    NetworkManager::Instance()->SetBattleZoneType(NT::BattleZoneType_PVP_Matching);
    NetworkManager::Instance()->SetBattleMapID(1);
    TBL::BUFFDATA_TABLE::LoadFromJson(R"([{"ID": 5, "BuffType": 7}])");
    TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([
      {"ID": 1, "RowCount": 8, "ColumnCount": 5, "CellWidth": 2, "CellHeight": 2}])");
    // Needs the map row loaded just above. Its 8 rows of 5 columns make 40 cells, so valid cell
    // numbers are 0 to 39.
    GridManager::Instance()->InitializeMapData(1, false);
  }
  void TearDown() override {
    BattleZoneHandlers::DiscardHeld();
    PacketHandler::Reset();
    ObjectPoolManager::Reset();
    NetworkManager::Reset();
    TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
    TBL::CARDDATA_TABLE::Clear();
    TBL::BUFFDATA_TABLE::Clear();
  }
  // `ui` stays null until this has run once. Spawn and PlayAt call it themselves; a test that uses
  // neither must call it before it touches `ui` or expects messages to be queued rather than held.
  BattleManager& Manager() {
    if (!bm) {
      ui = engine::Object::Create("BattleUI")->AddComponent<RecordingBattleUI>();
      bm = BattleManager::Instance();
      bm->battleUI = ui->GetHandle<BattleUI>();
    }
    return *bm;
  }
  // Being in m_listCharacterInfo is what lets a command find the character by its id. Ids are not
  // checked for duplicates, so a test has to pick different ones.
  BattleCharacter* Spawn(int32_t id, int32_t cell) {
    auto* c = engine::Object::Create(fmt::format("Character{}", id))->AddComponent<BattleCharacter>();
    c->CharacterID = id;
    c->SetPosition(cell);
    Manager().m_listCharacterInfo.push_back(c->GetHandle<BattleCharacter>());
    return c;
  }
  // Into Play with the battle clock at `clock`.
  void PlayAt(float clock) {
    // Applies the record directly, without a world step, so the clock stands exactly at `clock`
    // with no step added. A value of 0 would leave the clock as it was, since a Play with no
    // passed time does not set it.
    auto info = std::make_unique<BattleStateCommandInfo>(NT::BattleGameState_Play, true);
    info->m_iPassedTime = clock;
    Manager().AddBattleStateCommandInfo(std::move(info));
    Manager().ProcessBattleStateCommand();
  }

  engine::TestWorld world;
  RecordingBattleUI* ui = nullptr;
  BattleManager* bm = nullptr;
};

// The queue reads from a moving front and drops what it read only now and then: commands come out
// in arrival order however reading and queueing interleave.
TEST(BattleCommandQueue, KeepsArrivalOrderAcrossReadsAndArrivals) {
  BattleCommandQueue queue;
  int queued = 0, read = 0;
  for (int round = 0; round < 50; ++round) {
    // The play time serves as a serial number. Seven go in per round and 4, 4 and 9 come out in
    // turn, so the backlog goes 3, 6, 4, 7 and so on, and reading never catches up with queueing.
    for (int i = 0; i < 7; ++i) queue.push_back({BattleCommand::WAIT, static_cast<float>(queued++), std::nullopt});
    for (int i = 0; i < (round % 3 == 2 ? 9 : 4) && !queue.empty(); ++i) {
      ASSERT_EQ(queue.front().m_fPlayTime, static_cast<float>(read++));
      queue.pop_front();
    }
    ASSERT_EQ(queue.size(), static_cast<size_t>(queued - read));
  }
  // After 50 rounds 350 commands were queued and 34 * 4 + 16 * 9 = 280 read, so 70 are left to
  // drain here, still in order.
  while (!queue.empty()) {
    ASSERT_EQ(queue.front().m_fPlayTime, static_cast<float>(read++));
    queue.pop_front();
  }
  EXPECT_EQ(read, queued);
}

// A command for a missing character is used up and ends the replay of that step, so the move
// behind it stays queued until the next call. It is delayed, not lost.
TEST_F(BattleReplayTest, AnAbsentCharacterEndsTheStepAndTheCommandBehindItRunsNext) {
  Spawn(1, 0);
  auto* moving = Spawn(2, 10);
  PlayAt(1);
  Damage(1, 99, 10);  // no such character: lost
  Move(1, 2, 15);
  Manager().ProcessBattleCommandPacket();
  EXPECT_EQ(Manager().m_ConQueueBattleCommandPacket.size(), 1u);
  EXPECT_FALSE(moving->IsFindMovePosition());
  Manager().ProcessBattleCommandPacket();
  EXPECT_TRUE(Manager().m_ConQueueBattleCommandPacket.empty());
  EXPECT_TRUE(moving->IsFindMovePosition());
}

TEST_F(BattleReplayTest, ADeathOfAnAbsentCharacterDoesNotStopTheStep) {
  auto* stunned = Spawn(1, 0);
  PlayAt(1);
  Deliver<NT::S2C_Battle_Zone_Character_Die>(
      [](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Die(b, 1, 99, 3, false, 0, 0); });
  // Sits behind the death of the missing character 99 and has to run in the same call, unlike a
  // command behind a hit on a missing character.
  TakeBuff(1, 1, kStun);
  Manager().ProcessBattleCommandPacket();
  EXPECT_TRUE(Manager().m_ConQueueBattleCommandPacket.empty());
  EXPECT_TRUE(stunned->onStun);
}

// How late a command is changes what the character shows (the loopback test), never when it runs.
TEST_F(BattleReplayTest, EveryCommandIsAppliedAtOnceWhateverItsPlayTime) {
  auto* c = Spawn(1, 0);
  // With the clock at 3.5 the commands are 0.5 s late, 0.5 s early and 5.5 s early. They go stun
  // on, off, on, so holding back the one at 9.0 would leave the character without its stun.
  PlayAt(3.5f);
  TakeBuff(3.0f, 1, kStun);
  TakeBuff(4.0f, 1, kStun, false);
  TakeBuff(9.0f, 1, kStun);
  Manager().ProcessBattleCommandPacket();
  EXPECT_TRUE(Manager().m_ConQueueBattleCommandPacket.empty());
  EXPECT_TRUE(c->onStun);
}

TEST_F(BattleReplayTest, ReplayedHitsHealsSoulPointsShieldsAndComasReachTheCharacter) {
  auto* c = Spawn(1, 0);
  Spawn(2, 10);
  PlayAt(1);
  Deliver<NT::S2C_Battle_Zone_Character_Shield>(
      [](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Shield(b, 1, 1, 30); });
  Deliver<NT::S2C_Battle_Zone_Character_Damage>([](FB& b) {
    return NT::CreateS2C_Battle_Zone_Character_Damage(b, 1, 1, 50, 2, false, NT::CharacterDamageType_None,
                                                      20);
  });
  Manager().ProcessBattleCommandPacket();
  // The remaining 20 of the 50 come off an HP of 100, leaving 80.
  EXPECT_EQ(std::tuple(c->HP, c->ShieldHP, c->SP), std::tuple(80, 0, 20));  // the shield took 30 of 50

  Deliver<NT::S2C_Battle_Zone_Character_TakeHP>([](FB& b) {
    return NT::CreateS2C_Battle_Zone_Character_TakeHP(b, 1, NT::CharacterHealType_Skill, 1, 15, 2, 0);
  });
  Deliver<NT::S2C_Battle_Zone_Character_SetSP>(
      [](FB& b) { return NT::CreateS2C_Battle_Zone_Character_SetSP(b, 1, 1, 35); });
  Deliver<NT::S2C_Battle_Zone_Character_SkillDamage>([](FB& b) {
    return NT::CreateS2C_Battle_Zone_Character_SkillDamage(b, 1, 1, 2, 25, 7, NT::CharacterDamageType_None,
                                                           false, -1);
  });
  // Replayed in order: the heal lifts HP from 80 to 95 and the skill's 25 bring it to 70. SetSP
  // replaces the 20 from before, as adding would give 55.
  Manager().ProcessBattleCommandPacket();
  EXPECT_EQ(std::tuple(c->HP, c->SP), std::tuple(70, 35));

  Deliver<NT::S2C_Battle_Zone_Character_Coma>(
      [](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Coma(b, 1, 1, 2.5f, 40, 0); });
  Manager().ProcessBattleCommandPacket();
  // The coma takes the remaining 70 HP at once, so HP reads 0 in that state.
  EXPECT_EQ(c->HP, 0);
  EXPECT_EQ(c->State, CharacterState::COMA);
}

TEST_F(BattleReplayTest, ABattleEndOfAnEarlierRoundOnlyResetsTheClock) {
  std::vector<NT::BattleResultType> results;
  Manager().hooks.PlayBattelRoundResultEffect = [&](NT::BattleResultType r) { results.push_back(r); };
  // Set by hand, as PlayAt gives its record no round. The battle end is compared with this number
  // to decide whether its result is shown.
  Manager().m_iBattleRound = 2;
  PlayAt(20);
  for (int32_t round : {1, 2})
    Deliver<NT::S2C_Battle_Zone_Battle_End>([&](FB& b) {
      return NT::CreateS2C_Battle_Zone_Battle_End(b, 20, 7, round, NT::BattleResultType_RedWin);
    });
  Manager().ProcessBattleCommandPacket();
  EXPECT_EQ(Manager().fBattlePlayTime, 0);
  EXPECT_EQ(results.size(), 1u);
  EXPECT_TRUE(Manager().RecvBattleEndCommand);
  // Both battle ends close the countdown, the outdated one too; only the result effect is kept for
  // the current round 2.
  EXPECT_EQ(ui->CountOf("CloseRoundLimitTimeCountDown"), 2u);
}

// The round's last commands, its end among them, come in the frame of its round-end state change:
// they are replayed before the round ends, so its result shows, and none is left for the next round.
TEST_F(BattleReplayTest, CommandsComingWithTheRoundEndAreReplayedBeforeItAndNoneReachesTheNextRound) {
  std::vector<NT::BattleResultType> results;
  Manager().hooks.PlayBattelRoundResultEffect = [&](NT::BattleResultType r) { results.push_back(r); };
  Spawn(1, 0);
  ChangeState(NT::BattleGameState_Play, 1);
  world.Step(kStep);
  ASSERT_EQ(Manager().m_eCurrentBattleState, NT::BattleGameState_Play);
  // Must equal the round named in the battle end below, or its result would count as an earlier
  // round's and not be shown.
  Manager().m_iBattleRound = 1;

  // Placed in front of the battle end on purpose: one replay pass stops at this command, so the
  // end is reached only if replaying goes on until the queue is empty before the state changes.
  Damage(9, 99, 10);  // no such character: it ends a step's replay
  Deliver<NT::S2C_Battle_Zone_Battle_End>(
      [](FB& b) { return NT::CreateS2C_Battle_Zone_Battle_End(b, 9, 7, 1, NT::BattleResultType_RedWin); });
  ChangeState(NT::BattleGameState_RoundEnd, 1);
  world.Step(kStep);
  EXPECT_EQ(Manager().m_eCurrentBattleState, NT::BattleGameState_RoundEnd);
  EXPECT_EQ(results, std::vector<NT::BattleResultType>{NT::BattleResultType_RedWin});
  EXPECT_TRUE(Manager().m_ConQueueBattleCommandPacket.empty());
  // Kept as a reference, since what matters is that round 2 adds no further close, however many
  // round 1 made.
  const size_t closed = ui->CountOf("CloseRoundLimitTimeCountDown");

  ChangeState(NT::BattleGameState_Play, 2);
  for (int i = 0; i < 3; ++i) world.Step(kStep);
  ASSERT_EQ(Manager().m_eCurrentBattleState, NT::BattleGameState_Play);
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(ui->CountOf("CloseRoundLimitTimeCountDown"), closed);  // no old round's end in this one
}

TEST_F(BattleReplayTest, OnlyCellsOnTheBoardAreMarked) {
  PlayAt(1);
  // On the 40-cell board -1 and 400 lie outside. They are dropped one by one, and the cells 0 and
  // 5 still go to the screen in a single call.
  const std::vector<int32_t> cells{-1, 0, 5, 400};
  Deliver<NT::S2C_Battle_Zone_Skill_ApplyCell_List>(
      [&](FB& b) { return NT::CreateS2C_Battle_Zone_Skill_ApplyCell_ListDirect(b, 1, 1, &cells); });
  Manager().ProcessBattleCommandPacket();
  auto marks = ui->CallsOf("SetSkillChecker");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].args, "[0, 5],true");
}

TEST_F(BattleReplayTest, ReplayedRoundsShowTheClockWhileCommandsComeAndStepOneStateAtATime) {
  Spawn(1, 0);
  auto* mover = Spawn(2, 10);
  ChangeState(NT::BattleGameState_Play, 1, 0, 4);
  ChangeState(NT::BattleGameState_RoundEnd);
  // Queued last but replayed in the first step, because battle commands have their own queue and
  // do not wait for the RoundEnd record.
  Move(0, 2, 15);
  world.Step(kStep);
  EXPECT_EQ(Manager().m_eCurrentBattleState, NT::BattleGameState_Play);
  EXPECT_EQ(ui->EnemyCardCountText->GetText(), "4/10");
  EXPECT_TRUE(mover->IsFindMovePosition());  // replayed in the step of the state before it
  // The move was in the queue during this step, and that is what makes a replayed round refresh
  // its clock text.
  EXPECT_EQ(ui->CountOf("RefreshBattleTimeText"), 1u);
  world.Step(kStep);
  EXPECT_EQ(Manager().m_eCurrentBattleState, NT::BattleGameState_RoundEnd);
}

TEST_F(BattleReplayTest, DrawnCardsWithoutARowAreLeftOutAndAnEmptyDrawQueuesNothing) {
  TBL::CARDDATA_TABLE::LoadFromJson(R"([{"CardID": 1000, "CardType": 1}])");
  auto draw = [](std::vector<int32_t> ids) {
    Deliver<NT::S2C_Battle_Zone_Random_CardDeck>([&](FB& b) {
      std::vector<flatbuffers::Offset<NT::RandomCardDeckInfo>> entries;
      int32_t slot = 0;
      for (int32_t id : ids) {
        // FlatBuffers cannot build one table inside another, so the card has to be finished before
        // the entry that refers to it.
        auto card = NT::CreateCardInfo(b, id, 1, 1);
        entries.push_back(NT::CreateRandomCardDeckInfo(b, slot++, card, false));
      }
      return NT::CreateS2C_Battle_Zone_Random_CardDeckDirect(b, 0, 3, &entries);
    });
  };
  draw({});
  // An empty draw leaves no record at all, while a draw whose cards are all unknown still queues
  // one, as the next test shows.
  EXPECT_TRUE(Manager().m_ConQueueBattleStateCommandPacket.empty());
  draw({1000, 5, 1000});
  ASSERT_EQ(Manager().m_ConQueueBattleStateCommandPacket.size(), 1u);
  const auto& record = *Manager().m_ConQueueBattleStateCommandPacket.front();
  EXPECT_EQ(record.m_eBattleGameState, NT::BattleGameState_Wait);
  ASSERT_TRUE(record.m_RandomCardInfo);
  ASSERT_EQ(record.m_RandomCardInfo->m_RandomCards.size(), 2u);
  // The ids 1000, 5, 1000 were sent with slots 0, 1 and 2. Dropping the 5 must not move the others
  // up, so the second kept card still has slot 2.
  EXPECT_EQ(record.m_RandomCardInfo->m_RandomCards[1].ServerSlotIndex, 2);
  EXPECT_EQ(record.m_RandomCardInfo->m_RandomCards[0].m_eCardType, TBL::E_CARDTYPE::Support);  // the row's type
}

TEST_F(BattleReplayTest, ADrawOfUnknownCardsKeepsTheRoundAndItsSetUpTime) {
  // The manager has to exist before the state change is delivered, so that the record goes
  // straight into its queue.
  Manager();
  ChangeState(NT::BattleGameState_Wait, 3, 30);
  Manager().ProcessBattleStateCommand();
  ASSERT_EQ(Manager().m_iBattleRound, 3);
  ASSERT_EQ(Manager().CardSetupTime, 30);
  Deliver<NT::S2C_Battle_Zone_Random_CardDeck>([](FB& b) {
    std::vector entries{NT::CreateRandomCardDeckInfo(b, 0, NT::CreateCardInfo(b, 5, 1, 1), false)};
    return NT::CreateS2C_Battle_Zone_Random_CardDeckDirect(b, 0, 3, &entries);
  });
  ASSERT_EQ(Manager().m_ConQueueBattleStateCommandPacket.size(), 1u);
  // The draw's record is a Wait left without cards. Applying it must not replace the round 3 and
  // the 30 s that the state change before it had set.
  Manager().ProcessBattleStateCommand();
  EXPECT_EQ(Manager().m_iBattleRound, 3);
  EXPECT_EQ(Manager().CardSetupTime, 30);
  EXPECT_EQ(ui->RoundText->GetText(), "3 Round");
}

TEST_F(BattleReplayTest, MessagesOfALoadingBattleWaitForItsManagerAndNoneOutsideAZone) {
  // From here on, messages that find no manager are held instead of dropped.
  BattleZoneHandlers::ExpectBattleScene();  // as the zone's enter does when it loads the scene
  ChangeState(NT::BattleGameState_Wait, 1);
  Damage(0, 1, 5);
  EXPECT_EQ(BattleZoneHandlers::HeldCount(), 2u);
  EXPECT_FALSE(BattleManager::Exists());
  ChangeState(NT::BattleGameState_Play);
  EXPECT_EQ(BattleZoneHandlers::HeldCount(), 3u);
  Manager();
  EXPECT_EQ(BattleZoneHandlers::HeldCount(), 3u);  // not before its set-up
  // A step of zero length runs the new manager's set-up, which takes over the held messages, but
  // no fixed step. That is why the two state records and the one command can still be counted in
  // their queues.
  world.Step(0);
  EXPECT_EQ(BattleZoneHandlers::HeldCount(), 0u);
  ASSERT_EQ(Manager().m_ConQueueBattleStateCommandPacket.size(), 2u);
  EXPECT_EQ(Manager().m_ConQueueBattleStateCommandPacket[0]->m_eBattleGameState, NT::BattleGameState_Wait);
  EXPECT_EQ(Manager().m_ConQueueBattleCommandPacket.size(), 1u);

  // `bm` keeps pointing at the destroyed manager and is not null, so Manager() must not be called
  // after this in the test.
  world.Destroy(&Manager().GetObject());
  world.Step(kStep);
  NetworkManager::Instance()->SetBattleZoneType(NT::BattleZoneType_None);
  // With no manager and no battle zone the message is dropped: it is neither held nor does it
  // bring a manager into being.
  Damage(0, 1, 5);
  EXPECT_EQ(BattleZoneHandlers::HeldCount(), 0u);
  EXPECT_FALSE(BattleManager::Exists());
}

}  // namespace
}  // namespace tavoril
