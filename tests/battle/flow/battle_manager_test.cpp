/*
 * Drives the battle manager through queued state records and checks what the player would see. A
 * test queues BattleStateCommandInfo records, lets the test world run fixed steps of 0.125 s, then
 * reads the manager's public fields and the calls kept by the recording UI. A step applies one
 * record at a time, so the number of steps decides which state is current. The manager, the zone,
 * the tables and the game constants are reached through static access and outlive a test, so the
 * fixture sets the zone first and clears tables and singletons afterwards. Hooks take the place of
 * buffs and card animations where a test counts them.
 */
#include "battle/flow/battle_manager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/pool/object_pool_manager.h"
#include "app/tavoril_app.h"
#include "battle/field/battle_character.h"
#include "battle/flow/cards/slot.h"
#include "data/tbl.h"
#include "engine/core/world.h"
#include "net/network_manager.h"
#include "testing/recording_battle_ui.h"
#include "testing/test_world.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {
namespace {

using NetworkTavoril::BattleGameState;
using NetworkTavoril::BattleGameState_Play;
using NetworkTavoril::BattleGameState_Result;
using NetworkTavoril::BattleGameState_RoundEnd;
using NetworkTavoril::BattleGameState_Wait;

// One fixed step a frame, of a length that adds up exactly.
constexpr float kStep = 0.125f;

// With round 0 a Play, RoundEnd or Result keeps the manager's round, while a Wait takes even 0;
// with passed time 0 a Play keeps the clock. Passing reEnter = true lets a Wait go by without the
// banner that holds the next record back, which matters to tests that count one record per step.
std::unique_ptr<BattleStateCommandInfo> Record(BattleGameState state, int32_t round = 0, float passed = 0,
                                               bool reEnter = false) {
  auto info = std::make_unique<BattleStateCommandInfo>(state, reEnter);
  info->m_iCurrentRound = round;
  info->m_iPassedTime = passed;
  // Seconds of card set-up; the set-up timer test runs down exactly these 30.
  info->m_iWaitTime = 30;
  return info;
}

class BattleManagerTest : public ::testing::Test {
 protected:
  // The zone is set before the manager is first asked for, so the set-up step runs as a PVP match.
  // Tests of another zone switch it afterwards, before they start their round.
  void SetUp() override {
    world.SetFixedDeltaTime(kStep);
    SetZone(NetworkTavoril::BattleZoneType_PVP_Matching);
    ui = engine::Object::Create("BattleUI")->AddComponent<RecordingBattleUI>();
    bm = BattleManager::Instance();
    bm->battleUI = ui->GetHandle<BattleUI>();
    world.Step(kStep);  // the set-up, before a test sets its own values
    ui->ClearCalls();
  }
  void TearDown() override {
    TBL::BATTLEROUNDRESULTDATA_TABLE::Clear();
    TBL::GAMECONSTANTDATA_TABLE::Clear();
    // The constants are held apart from their table, so clearing the table is not enough: reading
    // them again, now from no rows, drops the buff id that the burning test put there.
    TavorilApp::Instance().InitializeGameConstantData();
    TBL::BUFFDATA_TABLE::Clear();
    UIManager::Reset();
    ObjectPoolManager::Reset();
    NetworkManager::Reset();
  }
  static void SetZone(NetworkTavoril::BattleZoneType zone) { NetworkManager::Instance()->SetBattleZoneType(zone); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kStep);
  }
  // Recorded calls add up until ClearCalls, so the result covers everything since SetUp or
  // StartClientRound last cleared them, not just the latest step.
  std::vector<std::string> ArgsOf(std::string_view call) const {
    std::vector<std::string> out;
    for (auto& c : ui->CallsOf(call)) out.push_back(c.args);
    return out;
  }
  // A client-run round has begun: its fight banner is over and the clock restarted.
  void StartClientRound() {
    // Set before the Play record is applied, because this flag is what makes the round client-run.
    // A Play without it is a replayed round, which shows no fight banner.
    bm->m_bEnablePVEAIProcess = true;
    bm->AddBattleStateCommandInfo(Record(BattleGameState_Play, 1));
    // Waits up to 5 s for the delayed start. A fatal assertion leaves only this helper and not the
    // test, which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(world.RunUntil([&] { return !bm->m_bEnablePVEAIProcessRoundEnd; }, 5, kStep));
    ui->ClearCalls();
  }

  engine::TestWorld world;
  RecordingBattleUI* ui = nullptr;
  BattleManager* bm = nullptr;
};

// Both records are waiting from the start, yet the first step must stop at Play with RoundEnd
// still queued. Taking both at once would skip the Play state altogether.
TEST_F(BattleManagerTest, RecordsOfOneFrameAreAppliedOneAFixedStepInOrder) {
  bm->AddBattleStateCommandInfo(Record(BattleGameState_Play, 2));
  bm->AddBattleStateCommandInfo(Record(BattleGameState_RoundEnd));
  bm->AddBattleStateCommandInfo(Record(NetworkTavoril::BattleGameState_None));  // never queued
  EXPECT_EQ(bm->m_ConQueueBattleStateCommandPacket.size(), 2u);
  Steps(1);
  EXPECT_EQ(bm->m_eCurrentBattleState, BattleGameState_Play);
  Steps(1);
  EXPECT_EQ(bm->m_eCurrentBattleState, BattleGameState_RoundEnd);
  EXPECT_EQ(ui->RoundText->GetText(), "2 Round");  // RoundEnd's round 0 kept it
}

// Clock values are compared exactly, which works for floats here because 0.125 and 12.5 are sums
// of powers of two and pick up no rounding error.
TEST_F(BattleManagerTest, APlayRecordsPassedTimeStartsTheClockAndZeroLeavesIt) {
  bm->AddBattleStateCommandInfo(Record(BattleGameState_Wait, 1, 0, true));
  bm->AddBattleStateCommandInfo(Record(BattleGameState_Play, 0, 0));
  Steps(2);
  EXPECT_EQ(bm->fBattlePlayTime, kStep);  // 0 after Wait, then one step of play
  // The step that applies this record sets the clock to 12.5 and still adds its own 0.125, so the
  // clock ends at 12.625.
  bm->AddBattleStateCommandInfo(Record(BattleGameState_Play, 0, 12.5f));
  Steps(1);
  EXPECT_EQ(bm->fBattlePlayTime, 12.5f + kStep);
}

TEST_F(BattleManagerTest, TheRoundLimitCountsDownOnceAndTheTextNeverGoesNegative) {
  SetZone(NetworkTavoril::BattleZoneType_PVE);
  bm->BattleRoundLimitTime = 60;
  ASSERT_NO_FATAL_FAILURE(StartClientRound());
  // The 70 s cap lies beyond the 60 s limit, so running into it means the countdown never came. It
  // is expected with 60 - 54.5 = 5.5 s left.
  ASSERT_TRUE(world.RunUntil([&] { return bm->ShowRoundLimitTimeCountdown; }, 70, kStep));
  EXPECT_EQ(bm->fBattlePlayTime, 54.5f + kStep);  // shown on the step that began at 54.5
  // Takes the clock from 54.625 to 64.625, past the limit of 60. The remaining time would be
  // negative there, so this stretch is what tests both the floor of the text and the single
  // countdown.
  world.Advance(10, kStep);
  EXPECT_EQ(ui->CountOf("ShowRoundLimitTimeCountDown"), 1u);
  auto texts = ArgsOf("RefreshBattleTimeText");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "60");
  EXPECT_EQ(texts.back(), "0");
  for (auto& t : texts) EXPECT_GE(std::stoi(t), 0);
}

// Plays two rounds in a row on one manager. If the countdown's flag stayed set after round 1,
// round 2 would show none and its wait would run out at 70 s.
TEST_F(BattleManagerTest, EveryRoundThatReachesItsLastSecondsShowsTheCountdown) {
  SetZone(NetworkTavoril::BattleZoneType_PVE);
  bm->BattleRoundLimitTime = 60;
  for (int32_t round : {1, 2}) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(StartClientRound());
    // Each pass can expect a count of 1 because StartClientRound cleared the calls of the pass
    // before.
    ASSERT_TRUE(world.RunUntil([&] { return ui->CountOf("ShowRoundLimitTimeCountDown") == 1; }, 70, kStep));
    bm->AddBattleStateCommandInfo(Record(BattleGameState_RoundEnd, round));
    bm->AddBattleStateCommandInfo(Record(BattleGameState_Wait, round + 1, 0, true));
    // One step for the RoundEnd and one for the Wait; the Wait is a re-entered one, so no banner
    // delays the next pass.
    Steps(2);
    EXPECT_EQ(ui->CountOf("CloseRoundLimitTimeCountDown"), 1u);
  }
}

// The constant names buff 7, whose row has ApplyValue 3, so a single 3 in `buffs` proves both the
// lookup and that the buff was given once. The constants must be read again after their table is
// loaded, or the manager would not find the id.
TEST_F(BattleManagerTest, BurningBeginsOncePerRoundAndBuffsOnlyInMaze) {
  TBL::GAMECONSTANTDATA_TABLE::LoadFromJson(R"([{"ID": 1, "Name": "BurningTime_ApplyBuffID", "IntValue": 7}])");
  TavorilApp::Instance().InitializeGameConstantData();
  TBL::BUFFDATA_TABLE::LoadFromJson(R"([{"ID": 7, "ApplyValue": 3}])");
  auto* alive = engine::Object::Create("Alive")->AddComponent<BattleCharacter>();
  auto* dead = engine::Object::Create("Dead")->AddComponent<BattleCharacter>();
  dead->Live = false;
  bm->m_listCharacterInfo = {alive->GetHandle<BattleCharacter>(), dead->GetHandle<BattleCharacter>()};
  std::vector<float> buffs;
  // Fails at once if the dead character is given the buff; the final comparison alone would not
  // tell who received it.
  bm->hooks.TakeBuff = [&](BattleCharacter& c, const TBL::BUFFDATA& buff) {
    EXPECT_EQ(&c, alive);
    buffs.push_back(buff.ApplyValue);
  };
  SetZone(NetworkTavoril::BattleZoneType_PVE);
  bm->BattleRoundLimitTime = 60;
  bm->EnterBurningTime = 10;
  ASSERT_NO_FATAL_FAILURE(StartClientRound());
  // With a limit of 60 and EnterBurningTime 10, the burning state is due at about 50 s, when the
  // clock text reads "10".
  ASSERT_TRUE(world.RunUntil([&] { return bm->IsEnterBurningTimeState; }, 70, kStep));
  EXPECT_EQ(ArgsOf("RefreshBattleTimeText").back(), "10");
  // Runs on past the end of the 60 s limit, so an effect or buff repeated on later steps would
  // raise the counts.
  world.Advance(20, kStep);
  EXPECT_EQ(ui->CountOf("PlayBurningTimeEffect"), 1u);
  EXPECT_EQ(buffs, std::vector<float>{3});
}

// The manager's clock still runs, 8 steps making 1 s, although its text is not refreshed. A
// replayed round refreshes the text while battle commands are coming in.
TEST_F(BattleManagerTest, AReplayedRoundShowsNoClockWhileNoCommandIsQueued) {
  bm->AddBattleStateCommandInfo(Record(BattleGameState_Play, 1));
  Steps(8);
  EXPECT_EQ(ui->CountOf("RefreshBattleTimeText"), 0u);
  EXPECT_EQ(bm->fBattlePlayTime, 8 * kStep);
  EXPECT_EQ(ArgsOf("PlayRoundFightEffect").size(), 0u);  // the fight banner is the client-run round's
  EXPECT_EQ(ui->EnemyCardCountText->GetText(), "0/10");
}

TEST_F(BattleManagerTest, AWaitRecordAlwaysTakesItsRoundTheOthersOnlyANonZeroOne) {
  bm->AddBattleStateCommandInfo(Record(BattleGameState_Wait, 0, 0, true));
  Steps(1);
  EXPECT_EQ(ui->RoundText->GetText(), "0 Round");
  for (BattleGameState state : {BattleGameState_Play, BattleGameState_RoundEnd, BattleGameState_Result}) {
    // Puts the round back to 3 before each state, so that a state which wrongly took its record's
    // 0 would show "0 Round" and could not pass on an earlier iteration's value.
    bm->AddBattleStateCommandInfo(Record(BattleGameState_Wait, 3, 0, true));
    bm->AddBattleStateCommandInfo(Record(state, 0));
    Steps(2);
    EXPECT_EQ(bm->m_eCurrentBattleState, state);
    EXPECT_EQ(ui->RoundText->GetText(), "3 Round");
    EXPECT_EQ(bm->GetCurrnetRound(), 3);
  }
}

TEST_F(BattleManagerTest, ALongRoundEndReleasesTheRoundOnce) {
  auto onTheField = [&] {
    auto* c = engine::Object::Create("Character")->AddComponent<BattleCharacter>();
    bm->m_listCharacterInfo.push_back(c->GetHandle<BattleCharacter>());
  };
  onTheField();
  bm->AddBattleStateCommandInfo(Record(BattleGameState_RoundEnd, 1));
  // 20 steps are 2.5 s: one applies the record and the rest stay in the same RoundEnd, long enough
  // for the release to happen and for a repeated one to show.
  Steps(20);
  EXPECT_TRUE(bm->m_listCharacterInfo.empty());
  EXPECT_EQ(ui->CountOf("CloseRoundLimitTimeCountDown"), 1u);
  // A character added after the release tells a single release from one made on every step, which
  // would empty the list again.
  onTheField();
  Steps(20);
  EXPECT_EQ(bm->m_listCharacterInfo.size(), 1u);  // the same round end releases no more
  // Passing through another state is what allows the next RoundEnd to release again; the Wait and
  // the RoundEnd use up two of the 20 steps.
  bm->AddBattleStateCommandInfo(Record(BattleGameState_Wait, 2, 0, true));
  bm->AddBattleStateCommandInfo(Record(BattleGameState_RoundEnd, 2));
  Steps(20);
  EXPECT_TRUE(bm->m_listCharacterInfo.empty());
  EXPECT_EQ(ui->CountOf("CloseRoundLimitTimeCountDown"), 2u);  // the next round's end, once again
}

TEST_F(BattleManagerTest, TheLineGlowShowsInWaitHidesInPlayAndStaysAfter) {
  auto* glow = engine::Object::Create("LineGlow");
  UIManager::Instance()->lineGlow = glow->GetHandle();
  struct Case { BattleGameState state; bool visible; };
  // The order of the rows matters. RoundEnd comes after a Wait and expects the glow still shown,
  // Result comes after a Play and expects it still hidden: these two states leave it as they found
  // it.
  for (auto [state, visible] : std::initializer_list<Case>{{BattleGameState_Wait, true},
                                                          {BattleGameState_RoundEnd, true},
                                                          {BattleGameState_Play, false},
                                                          {BattleGameState_Result, false},
                                                          {BattleGameState_Wait, true}}) {
    SCOPED_TRACE(static_cast<int>(state));
    bm->AddBattleStateCommandInfo(Record(state, 1, 0, true));
    Steps(1);
    EXPECT_EQ(glow->ActiveSelf(), visible);
  }
}

TEST_F(BattleManagerTest, ALaterStateChangeCancelsTheClientRoundsStart) {
  bm->battleUI.reset();  // no fight banner to hold the next record back
  bm->m_bEnablePVEAIProcess = true;
  bm->AddBattleStateCommandInfo(Record(BattleGameState_Play, 1, 0, true));
  bm->AddBattleStateCommandInfo(Record(BattleGameState_RoundEnd, 1));
  // The RoundEnd is applied one step after the Play, while the round's delayed start is still
  // pending. 3 s give that start time to fire; had it not been cancelled, it would turn
  // m_bEnablePVEAIProcessRoundEnd off.
  world.Advance(3, kStep);
  EXPECT_TRUE(bm->m_bEnablePVEAIProcessRoundEnd);
  EXPECT_EQ(bm->m_eCurrentBattleState, BattleGameState_RoundEnd);
}

TEST_F(BattleManagerTest, AFreshWaitPlaysItsBannerAndHoldsTheNextRecordUntilItEnds) {
  TBL::BATTLEROUNDRESULTDATA_TABLE::LoadFromJson(R"([{"Round": 1}, {"Round": 2, "PVP_BattleRound": true}])");
  // Makes round 2 the last one, the case in which a boss round could be expected; in a PVP zone it
  // has to come out as Hard.
  bm->m_iMaxBattleRound = 2;
  bm->AddBattleStateCommandInfo(Record(BattleGameState_Wait, 2));
  bm->AddBattleStateCommandInfo(Record(BattleGameState_Play));
  Steps(1);
  EXPECT_EQ(bm->m_eCurrentRoundType, BattleRoundType::Hard);  // never Boss against a player
  EXPECT_EQ(ui->CountOf("StartBattleRound"), 1u);
  EXPECT_TRUE(bm->IsCurrentBattleRound());
  // Together with the step above this ends one step short of the banner's length, so the Play must
  // still be waiting. The next advance goes three steps beyond it.
  world.Advance(RecordingBattleUI::kRoundSeconds - 2 * kStep, kStep);
  EXPECT_EQ(bm->m_eCurrentBattleState, BattleGameState_Wait);
  world.Advance(4 * kStep, kStep);
  EXPECT_EQ(bm->m_eCurrentBattleState, BattleGameState_Play);
}

TEST_F(BattleManagerTest, TheSetupTimerRunsOnlyOnceTheDrawIsConfirmed) {
  bm->AddBattleStateCommandInfo(Record(BattleGameState_Wait, 1, 0, true));
  Steps(1);
  EXPECT_TRUE(bm->m_bRecvRandomCardDeck);
  // The Wait has been applied, but without the confirmation no set-up time may pass.
  EXPECT_EQ(bm->PassedCardSetupTime, 0);
  bm->m_bDrawCardEffectComplete = true;  // the server's reply
  Steps(4);
  EXPECT_EQ(ui->CountOf("ShowTimer"), 1u);
  EXPECT_EQ(bm->PassedCardSetupTime, 4 * kStep);
  // Only 0.5 s of the 30 have passed, and WaitTime still reads the full 30.
  EXPECT_EQ(bm->WaitTime, 30);
  world.Advance(40, kStep);
  EXPECT_EQ(bm->PassedCardSetupTime, 30);  // clipped to the setup time
  EXPECT_EQ(bm->WaitTime, 0);
}

// The hand of the recording screen with cards in the given slots.
void Hold(RecordingBattleUI& ui, std::initializer_list<int> slots) {
  // Id 900 is none of the drawn ids, so a slot overwritten by the draw is easy to tell from one
  // that kept its card.
  for (int i : slots) ui.UISlotList[i]->m_CardInfo.SetInfo(900, 1, 1, TBL::E_CARDTYPE::Support);
}

// Covers each way a drawn card can go: 100 into empty slot 0, 200 skipped because slot 1 is taken,
// 300 into slot 2 as a bonus, and 400, which has slot -1, into the production slot and animated as
// lost.
TEST_F(BattleManagerTest, TheDrawFillsEmptyHandSlotsAndEndsAfterItsDelays) {
  UIManager::Instance()->IsTutorial = true;  // the flag is set here, not by the server
  Hold(*ui, {1});
  auto info = Record(BattleGameState_Wait, 1);
  auto card = [](int id, int slot) {
    CardInfo c(id, 1, 1, TBL::E_CARDTYPE::Character);
    c.ServerSlotIndex = slot;
    return c;
  };
  for (auto [c, bonus] : {std::pair{card(100, 0), false}, {card(200, 1), false}, {card(300, 2), true},
                          {card(400, -1), false}})
    info->AddRandomCard(&c, bonus);
  std::vector<std::string> animated;
  // Notes id, bonus and lost for each animated card, so the skipped 200 must be absent. The empty
  // tween gives the draw nothing to wait for but its own delays.
  bm->hooks.DrawSlotAnimation = [&](Slot& slot, engine::Vec2, bool bonus, bool lost) {
    animated.push_back(fmt::format("{}:{}:{}", slot.m_CardInfo.m_iCardID, bonus, lost));
    return std::shared_ptr<engine::anim::Tween>();
  };
  int stays = 0;
  bm->hooks.StaySlotAnimation = [&](Slot&) {
    ++stays;
    return std::shared_ptr<engine::anim::Tween>();
  };
  auto* production = engine::Object::Create("ProductionSlot")->AddComponent<Slot>();
  ui->UIProductionSlotList = {production->GetHandle<Slot>()};
  bm->AddBattleStateCommandInfo(std::move(info));
  Steps(1);
  EXPECT_EQ(stays, RecordingBattleUI::kHandSlots);
  EXPECT_EQ(ui->UISlotList[0]->m_CardInfo.m_iCardID, 100);
  EXPECT_EQ(ui->UISlotList[1]->m_CardInfo.m_iCardID, 900);  // occupied: skipped
  EXPECT_EQ(ui->UISlotList[2]->m_CardInfo.m_iCardID, 300);
  EXPECT_EQ(production->m_CardInfo.m_iCardID, 400);
  EXPECT_EQ(animated, (std::vector<std::string>{"100:false:false", "300:true:false", "400:false:true"}));
  EXPECT_TRUE(bm->m_bRecvRandomCardDeck);
  // Two cards went into the hand: 1.3 s and 0.1 s for each.
  world.Advance(1.5f - 2 * kStep, kStep);
  // 1.375 s have passed, one step short of 1.3 + 2 * 0.1 = 1.5 s. Three more steps make 1.75 s, so
  // the flag must be set by then.
  EXPECT_FALSE(bm->m_bDrawCardEffectComplete);
  world.Advance(3 * kStep, kStep);
  EXPECT_TRUE(bm->m_bDrawCardEffectComplete);
}

TEST_F(BattleManagerTest, ADrawWithoutItsAnchorsIsOverAtOnce) {
  UIManager::Instance()->IsTutorial = true;
  // Takes away an anchor the draw's animation needs. The draw must then finish within the same
  // step, as a flag that never came would keep the set-up timer from starting.
  ui->wait_.reset();
  auto info = Record(BattleGameState_Wait, 1);
  CardInfo c(100, 1, 1, TBL::E_CARDTYPE::Character);
  info->AddRandomCard(&c, false);
  bm->AddBattleStateCommandInfo(std::move(info));
  Steps(1);
  EXPECT_TRUE(bm->m_bRecvRandomCardDeck);
  EXPECT_TRUE(bm->m_bDrawCardEffectComplete);
}

}  // namespace
}  // namespace tavoril

namespace tavoril {
namespace {

// What the character's combat rules ask of the manager in a client-run fight.
TEST_F(BattleManagerTest, AKillIsWorthTheRoundsSoulPointsOfTheZoneKindAndCountsOnItsSide) {
  EXPECT_EQ(bm->GetCurrentRoundSoulPointPerPawn(), 0);  // no round row yet
  TBL::BATTLEROUNDRESULTDATA_TABLE::LoadFromJson(
      R"([{"Round": 1, "PVP_SoulPointPerPawn": 3, "PVE_SoulPointPerPawn": 7, "COOP_SoulPointPerPawn": 11}])");
  bm->CurrentBattleRoundResultDataTB = TBL::BATTLEROUNDRESULTDATA_TABLE::FindById(1);
  // The three columns hold different values, so the result tells which one was read: 3 for
  // PVP_Matching and Coop_Matching, 7 for PVE.
  EXPECT_EQ(bm->GetCurrentRoundSoulPointPerPawn(), 3);
  SetZone(NetworkTavoril::BattleZoneType_Coop_Matching);
  EXPECT_EQ(bm->GetCurrentRoundSoulPointPerPawn(), 3);
  SetZone(NetworkTavoril::BattleZoneType_PVE);
  EXPECT_EQ(bm->GetCurrentRoundSoulPointPerPawn(), 7);

  // The argument picks the side, true for blue and false for red. Unequal numbers of calls would
  // expose swapped counters.
  bm->AddTeamDeathCount(true);
  bm->AddTeamDeathCount(true);
  bm->AddTeamDeathCount(false);
  EXPECT_EQ(bm->m_iBlueTeamDeathCount, 2);
  EXPECT_EQ(bm->m_iRedTeamDeathCount, 1);
}

TEST_F(BattleManagerTest, ADeadOrComatoseTargetIsNeverWithinReach) {
  auto* attacker = engine::Object::Create("a")->AddComponent<BattleCharacter>();
  auto* target = engine::Object::Create("t")->AddComponent<BattleCharacter>();
  target->Live = false;
  EXPECT_EQ(bm->CheckAttackEnable(*attacker, *target), AttackCheckType::AttackDisable);
  // Live again, so that the coma alone has to account for the second AttackDisable.
  target->Live = true;
  target->State = CharacterState::COMA;
  EXPECT_EQ(bm->CheckAttackEnable(*attacker, *target), AttackCheckType::AttackDisable);
}

}  // namespace
}  // namespace tavoril
