// Soul points, the soul charge checks, the server's round results with their soul attacks, and the
// client-run round's decision and banner, on the virtual clock.
#include <gtest/gtest.h>

#include <limits>

#include "app/assets/resource_manager.h"
#include "app/tavoril_app.h"
#include "battle/field/effect_unit.h"
#include "battle/flow/round_scoring.h"
#include "engine/anim/particle_system.h"
#include "engine/scene/templates.h"
#include "tests/battle/flow/battle_result_fixture.h"
#include "ui/widget/particle_movement.h"

namespace tavoril {
namespace {

// Checks how soul points, round results and rewards change the players' records and what the
// screen shows for them. Deliver hands over a server message, and recorders for the UI and both
// soul stones keep the calls with their arguments and times. The tests then advance the virtual
// clock and compare the order and the moment of energy falls, stone attacks and animation
// triggers. Soul attacks strike at once unless a test puts the flying effect into the pool. The
// RoundScoring tests need no fixture and call the scoring functions directly.
REGISTER_TEMPLATE("Test/Round/Common_SoulEat_Enemy", [](engine::Object* parent) {
  auto* o = engine::Object::Create("Common_SoulEat_Enemy", parent);
  o->AddComponent<EffectUnit>();
  return o;
});
// The soul attack as it flies: a half-second effect whose mover ends the flight with it.
REGISTER_TEMPLATE("Test/Round/Flying/Common_SoulEat_Enemy", [](engine::Object* parent) {
  auto* o = engine::Object::Create("Common_SoulEat_Enemy", parent);
  auto* ps = o->AddComponent<engine::anim::ParticleSystem>();
  // With looping off the effect ends after this half second, and that end is what lands the
  // attack. It emits no particles because only its length matters.
  ps->main.duration = 0.5f;
  ps->main.loop = false;
  ps->emission.rateOverTime = 0;
  o->AddComponent<Effects::ParticleMovement>();
  return o;
});

// One player's line in a round result. energy and charges are what is left after the round, not
// the change. charges travels as a uint8_t, so it has to stay within 0 to 255.
struct Entry {
  int32_t uaid, energy, charges;
};

// With no entries the message carries no list at all, rather than an empty one. FlatBuffers does
// not allow one table to be built inside another, so the entries are finished before the message
// that holds them.
void RoundResult(NT::BattleResultType result, bool battleRound, std::vector<Entry> entries) {
  Deliver<NT::S2C_Battle_Zone_Round_Result>([&](FB& b) {
    std::vector<flatbuffers::Offset<NT::BattleRoundResultInfo>> list;
    for (auto e : entries)
      list.push_back(NT::CreateBattleRoundResultInfo(b, e.uaid, e.energy, static_cast<uint8_t>(e.charges)));
    return NT::CreateS2C_Battle_Zone_Round_ResultDirect(b, battleRound, result,
                                                        entries.empty() ? nullptr : &list);
  });
}

// final and charged are the new totals, not additions. from is the player who gave the points, or
// 0 when nobody did.
void SoulUpdate(int32_t uaid, int32_t final, int32_t charged, int32_t from) {
  Deliver<NT::S2C_Battle_Zone_Update_SoulPoint>([&](FB& b) {
    return NT::CreateS2C_Battle_Zone_Update_SoulPoint(b, uaid, final, 0, static_cast<uint8_t>(charged), from);
  });
}

using RoundResultTest = BattleResultFixture;

TEST(RoundScoring, SoulPointsStopAtFiveGaugesAndALossSplitsAsTheWinnersChargesSay) {
  struct Cap {
    int32_t held, added, applied, total;
  };
  // One gauge is 100 points, so the cap is 500. Of 50 points added to 480 only 20 apply. A holder
  // of 520 is brought down to the cap, so adding 10 applies -20.
  for (auto c : std::initializer_list<Cap>{
           {480, 50, 20, 500}, {520, 10, -20, 500}, {100, 50, 50, 150}, {500, 0, 0, 500}}) {
    SCOPED_TRACE(c.held);
    SoulPointGain g = AddCappedSoulPoint(c.held, c.added, 100);
    EXPECT_EQ(g.applied, c.applied);
    EXPECT_EQ(g.total, c.total);
  }
  struct Split {
    int32_t damage;
    bool battleRound;
    int32_t charges, characters, stone;
  };
  // The characters take half of the loss, rounded down, and the stone the rest: 7 becomes 3 and 4,
  // and 1 becomes 0 and 1. The stone has a part only in a battle round whose winner holds a
  // charge; otherwise the characters carry everything.
  for (auto s : std::initializer_list<Split>{
           {7, true, 2, 3, 4}, {7, false, 2, 7, 0}, {7, true, 0, 7, 0}, {1, true, 1, 0, 1}}) {
    SCOPED_TRACE(s.damage);
    SoulAttackSplit got = SplitSoulAttack(s.damage, s.battleRound, s.charges);
    EXPECT_EQ(got.characters, s.characters);
    EXPECT_EQ(got.stone, s.stone);
  }
  // Each attacker gets the whole quotient and the last one the remainder on top, so the shares add
  // up to the loss: 10 over 3 is 3, 3 and 3 + 1. No attackers means no shares, and no division by
  // zero.
  EXPECT_EQ(SoulAttackShares(10, 3), (std::vector<int32_t>{3, 3, 4}));
  EXPECT_EQ(SoulAttackShares(2, 3), (std::vector<int32_t>{0, 0, 2}));
  EXPECT_TRUE(SoulAttackShares(5, 0).empty());
}

TEST(RoundScoring, TheLocalDecisionWaitsForAnEmptySideOrTheLimitItself) {
  using R = NT::BattleResultType;
  struct Case {
    int32_t red, blue;
    float limit, played;
    R result;
  };
  // An empty side decides whatever the clock says. The limit itself counts as reached: 59.9 of 60
  // leaves the round open, 60 closes it. A limit of 0 means there is none, so even 500 seconds
  // decide nothing.
  for (auto c : std::initializer_list<Case>{{0, 0, 60, 1, R::BattleResultType_Draw},
                                            {0, 2, 60, 1, R::BattleResultType_BlueWin},
                                            {3, 0, 60, 1, R::BattleResultType_RedWin},
                                            {3, 2, 60, 59.9f, R::BattleResultType_None},
                                            {3, 2, 60, 60, R::BattleResultType_RedWin},
                                            {2, 3, 60, 60, R::BattleResultType_BlueWin},
                                            {2, 2, 60, 61, R::BattleResultType_Draw},
                                            {2, 3, 0, 500, R::BattleResultType_None}}) {
    SCOPED_TRACE(testing::Message() << c.red << " " << c.blue << " " << c.played);
    EXPECT_EQ(DecideBattleRoundResult(c.red, c.blue, c.limit, c.played), c.result);
  }
}

TEST_F(RoundResultTest, AddedSoulPointsMoveTheGaugeOfTheirSideByWhatTheCapLets) {
  Me().SoulPoint = 480;
  Other().SoulPoint = 520;  // above the cap, as the server may set it
  // The gauge is told the amount that applied, not the amount asked for: 20 of the 50 here, and
  // -20 for the 10 below. An unknown player causes no gauge call.
  bm->AddBattleUserSoulPoint(kMe, 50, true);
  bm->AddBattleUserSoulPoint(kOther, 10, false);
  bm->AddBattleUserSoulPoint(99, 10, false);  // nobody
  EXPECT_EQ(Me().SoulPoint, 500);
  EXPECT_EQ(Other().SoulPoint, 500);
  EXPECT_EQ(UiArgs("RefreshMySoulPoint"), (std::vector<std::string>{"20,true"}));
  EXPECT_EQ(UiArgs("RefreshEnemySoulPoint"), (std::vector<std::string>{"-20,false"}));
}

TEST_F(RoundResultTest, TheServersTotalsSetPointsAndChargesAndARiseOfTheOwnChargesCounts) {
  Me().SoulPoint = 250;
  // The message brings totals and the gauge gets the difference: 250 to 150 is -100, then 150 to
  // 160 is 10. SoulChargeCount rises only when the own charges go from 0 to 1; the opponent's 2
  // charges leave it alone.
  SoulUpdate(kMe, 150, 1, 0);
  SoulUpdate(kOther, 40, 2, 0);
  SoulUpdate(kMe, 160, 0, 0);  // a charge used up: no count
  EXPECT_EQ(Me().SoulPoint, 160);
  EXPECT_EQ(Me().ChargedSoulPoint, 0);
  EXPECT_EQ(Other().ChargedSoulPoint, 2);
  EXPECT_EQ(bm->SoulChargeCount, 1);
  EXPECT_EQ(myStone->ArgsOf("UpdateSoulStoneCharge"), (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(otherStone->ArgsOf("UpdateSoulStoneCharge"), (std::vector<std::string>{"2"}));
  EXPECT_EQ(UiArgs("RefreshMySoulPoint"), (std::vector<std::string>{"-100,false", "10,false"}));
  EXPECT_EQ(UiArgs("RefreshEnemySoulPoint"), (std::vector<std::string>{"40,false"}));
  EXPECT_EQ(ui->CountOf("RefreshSoulChargeArrange"), 2u);
  EXPECT_EQ(ui->CountOf("RefreshEnemySoulChargeArrange"), 1u);
}

TEST_F(RoundResultTest, ACoopGiftIsCreditedOnlyWhenItsFlightLands) {
  SetZone(NT::BattleZoneType_Coop_Matching);
  Me().SoulPoint = 450;
  // The gift is the new total less the present one, 600 - 450 = 150. Until AddBattleUserSoulPoint
  // is called at the landing, neither the points nor the gauge move. The cap is applied then, so
  // only 50 of the 150 are credited.
  SoulUpdate(kMe, 600, 0, kOther);
  EXPECT_EQ(Me().SoulPoint, 450);
  EXPECT_EQ(ui->CountOf("RefreshMySoulPoint"), 0u);
  // The partner's stone gives towards the player's.
  EXPECT_EQ(otherStone->ArgsOf("PlayPlatformCharacterSoulGive"),
            (std::vector<std::string>{"8,150,Common_SoulEat_Force_01"}));
  EXPECT_EQ(otherStone->lastGiveDest, myStone);
  bm->AddBattleUserSoulPoint(kMe, 150, true);  // the landing
  EXPECT_EQ(Me().SoulPoint, 500);
  EXPECT_EQ(UiArgs("RefreshMySoulPoint"), (std::vector<std::string>{"50,true"}));
  // Outside co-op the same message sets the points at once.
  SetZone(NT::BattleZoneType_PVP_Matching);
  SoulUpdate(kMe, 300, 0, kOther);
  EXPECT_EQ(Me().SoulPoint, 300);
}

TEST_F(RoundResultTest, TheChargeCheckRefusesInItsOrderAndTheGiftCheckOnlyLooksAtThePoints) {
  TBL::STRINGTABLEDATA_TABLE::LoadFromJson(
      R"([{"ID": "Ingame_Error0001", "Description": "소울 포인트가 부족합니다."}])");
  TBL::GAMECONSTANTDATA_TABLE::LoadFromJson(R"([{"ID": 1, "Name": "SoulCharging_Max", "IntValue": 3}])");
  // Has to follow the load, since this call takes the constants over from the table. The test ends
  // by clearing the table and calling it again, so that the maximum of 3 does not carry over into
  // later tests.
  TavorilApp::Instance().InitializeGameConstantData();
  struct Case {
    NT::BattleGameState state;
    int32_t charges, points;
    bool charging;
    const char* ticker;  // null: allowed
  };
  // A refused case also fails the checks that come after its own, so its single ticker proves the
  // order: battle state, maximum of charges, at least 100 points, and last a charge that is still
  // playing.
  for (auto c : std::initializer_list<Case>{
           {NT::BattleGameState_Play, 3, 0, true, "소울 차징은 카드 조작 단계에서만 가능합니다."},
           {NT::BattleGameState_Wait, 3, 0, true, "소울 차징은 최대 3회까지 가능합니다."},
           {NT::BattleGameState_Wait, 2, 99, true, "소울 포인트가 부족합니다."},
           {NT::BattleGameState_Wait, 2, 100, true, "잠시 후에 다시 시도해주세요."},
           {NT::BattleGameState_Wait, 2, 100, false, nullptr}}) {
    SCOPED_TRACE(c.ticker ? c.ticker : "allowed");
    world.Advance(3, kFrame);  // the last ticker has gone
    bm->m_eCurrentBattleState = c.state;
    Me().ChargedSoulPoint = c.charges;
    Me().SoulPoint = c.points;
    myStone->playingCharge = c.charging;
    EXPECT_EQ(bm->IsEnableSoulCharge(), c.ticker == nullptr);
    EXPECT_EQ(Tickers(), c.ticker ? std::vector<std::string>{c.ticker} : std::vector<std::string>{});
  }
  // The gift has no state test.
  bm->m_eCurrentBattleState = NT::BattleGameState_Play;
  // The last case left exactly 100 points, which is enough for a gift even in the Play state,
  // where a charge is refused.
  EXPECT_TRUE(bm->IsEnableSoulGive());
  Me().SoulPoint = 99;
  EXPECT_FALSE(bm->IsEnableSoulGive());
  // Without an own record both refuse without a word.
  world.Advance(3, kFrame);
  // The own record is the first one in the list.
  bm->m_BattleUserInfo.erase(bm->m_BattleUserInfo.begin());
  EXPECT_FALSE(bm->IsEnableSoulCharge());
  EXPECT_FALSE(bm->IsEnableSoulGive());
  EXPECT_TRUE(Tickers().empty());
  TBL::GAMECONSTANTDATA_TABLE::Clear();
  TavorilApp::Instance().InitializeGameConstantData();
}

TEST_F(RoundResultTest, ALostBattleRoundSplitsSevenIntoThreeForTheCharactersAndFourForTheStone) {
  Other().ChargedSoulPoint = 2;
  otherStone->CurrentChargeCount = 2;
  AddCharacter(false);
  const double t0 = engine::Time().time;
  // The loss is 100 - 93 = 7. The winner held charges in a battle round, so the characters carry 3
  // and the stone 4; the one live character strikes with the whole 3.
  RoundResult(NT::BattleResultType_BlueWin, true, {{kMe, 93, 0}, {kOther, 100, 1}});
  EXPECT_EQ(Me().Energy, 93);
  EXPECT_EQ(Other().ChargedSoulPoint, 1);
  // Nothing came from the pool: the characters' part strikes at once.
  EXPECT_EQ(UiArgs("UpdateMyEnergy"), (std::vector<std::string>{"3,100"}));
  EXPECT_EQ(myStone->ArgsOf("PlayPlatformCharacterHit").size(), 1u);
  // The stone strikes with the charge the result left.
  EXPECT_EQ(otherStone->ArgsOf("PlaySoulStonSkill"), (std::vector<std::string>{"1"}));
  // The stone's part falls 0.7 seconds after its skill. At 0.65 only the characters' part has
  // shown, and 0.2 seconds later both have.
  world.Advance(RecordingSoulStone::kSkillSeconds + 0.65f, kFrame);
  EXPECT_EQ(ui->CountOf("UpdateMyEnergy"), 1u);
  world.Advance(0.2f, kFrame);
  auto falls = ui->CallsOf("UpdateMyEnergy");
  ASSERT_EQ(falls.size(), 2u);
  EXPECT_EQ(falls[1].args, "4,100");
  EXPECT_NEAR(falls[1].time - t0, RecordingSoulStone::kSkillSeconds + 0.7, 2 * kFrame);
  EXPECT_EQ(otherStone->ArgsOf("PlayPlatformCharacterRoundResult"), (std::vector<std::string>{"true,true"}));
  EXPECT_EQ(myStone->ArgsOf("ShowPlatformCharacterEffect"),
            (std::vector<std::string>{"UI_SoulStone_Hit_02,true"}));
  EXPECT_EQ(myStone->ArgsOf("PlayPlatformCharacterHitDown").size(), 1u);
  EXPECT_EQ(ui->CountOf("RefreshEnemySoulChargeArrange"), 1u);
  // The stone showed the round already; the avatars show it now.
  EXPECT_TRUE(myStone->ArgsOf("PlayPlatformCharacterRoundResult").empty());
  EXPECT_EQ(Triggers(ui->myAni), (std::vector<std::string>{"MatchRound_lose"}));
  EXPECT_EQ(Triggers(ui->enemyAni), (std::vector<std::string>{"MatchRound_Win"}));
}

TEST_F(RoundResultTest, ANormalRoundPutsTheWholeLossOnTheCharactersInSharesThatAddUp) {
  Other().ChargedSoulPoint = 2;
  otherStone->CurrentChargeCount = 2;
  // Live characters of both sides carry a share: two own and one enemy make three, so the loss of
  // 10 falls as 3, 3 and 4. The winner's two charges play no part outside a battle round.
  for (int i = 0; i < 3; ++i) AddCharacter(i == 2);
  AddCharacter(false)->Live = false;  // the dead do not attack
  RoundResult(NT::BattleResultType_BlueWin, false, {{kMe, 90, 0}, {kOther, 100, 2}});
  world.Advance(3, kFrame);
  EXPECT_EQ(UiArgs("UpdateMyEnergy"), (std::vector<std::string>{"3,100", "3,100", "4,100"}));
  EXPECT_TRUE(otherStone->ArgsOf("PlaySoulStonSkill").empty());
  EXPECT_EQ(myStone->ArgsOf("PlayPlatformCharacterRoundResult"), (std::vector<std::string>{"false,false"}));
  EXPECT_EQ(otherStone->ArgsOf("PlayPlatformCharacterRoundResult"), (std::vector<std::string>{"true,false"}));
  EXPECT_EQ(Triggers(ui->myAni), (std::vector<std::string>{"NormalRound_lose"}));
}

// The manager's own flight: each attack's mover flies it to the loser's stone and lands it when
// the effect ends.
TEST_F(RoundResultTest, FlyingAttacksLeaveTwoTenthsApartAndTheSequenceEndsWhenTheLastLands) {
  // With this effect in the pool the attacks have to fly, so each energy fall waits for its
  // landing.
  ObjectPoolManager::Instance()->AddEffectPool(
      ResourceManager::Instance().LoadAsset("Test/Round/Flying/Common_SoulEat_Enemy", AssetKind::Template), false);
  AddCharacter(false);
  AddCharacter(true);
  const double t0 = engine::Time().time;
  RoundResult(NT::BattleResultType_RedWin, false, {{kMe, 100, 0}, {kOther, 90, 0}});
  world.Advance(2, kFrame);
  auto falls = ui->CallsOf("UpdateEnemyEnergy");
  ASSERT_EQ(falls.size(), 2u);
  // The first attack lands after the effect's 0.5 seconds; the second leaves 0.2 later and lands
  // at 0.7. Things happen on frame edges, hence the tolerance of two frames.
  EXPECT_NEAR(falls[0].time - t0, 0.5, 2 * kFrame);
  EXPECT_NEAR(falls[1].time - falls[0].time, 0.2, 2 * kFrame);
  EXPECT_EQ(falls[0].args, "5,100");
  EXPECT_EQ(otherStone->ArgsOf("PlayPlatformCharacterHit").size(), 2u);
  auto wins = ui->myAni->HistoryOf(engine::anim::Animator::Record::Kind::SetTrigger);
  ASSERT_EQ(wins.size(), 1u);
  EXPECT_EQ(wins[0].name, "NormalRound_Win");
  EXPECT_NEAR(falls[1].time - t0, 0.7, 2 * kFrame);
  // The round shows once the last attack has landed, not before.
  EXPECT_GE(wins[0].time, falls[1].time);
  EXPECT_LE(wins[0].time, falls[1].time + 3 * kFrame);
  EXPECT_TRUE(ui->CallsOf("UpdateMyEnergy").empty());
}

TEST_F(RoundResultTest, ACoopRoundLostToTheMonstersEmptiesEveryoneAndBothSoulGauges) {
  SetZone(NT::BattleZoneType_Coop_Matching);
  // In co-op BlueWin means that the monsters beat both players, so the 80 and 70 sent here give
  // way to 0. Player 99 has no record and changes nothing.
  RoundResult(NT::BattleResultType_BlueWin, false, {{kMe, 80, 0}, {kOther, 70, 0}, {99, 10, 0}});
  EXPECT_EQ(Me().Energy, 0);
  EXPECT_EQ(Other().Energy, 0);
  EXPECT_EQ(UiArgs("RefreshMySoulPointFixedValue"), (std::vector<std::string>{"0"}));
  EXPECT_EQ(UiArgs("RefreshEnemySoulPointFixedValue"), (std::vector<std::string>{"0"}));
  // Nobody alive to carry it: the whole loss at once.
  EXPECT_EQ(UiArgs("UpdateMyEnergy"), (std::vector<std::string>{"100,100"}));
  EXPECT_EQ(Triggers(ui->enemyAni), (std::vector<std::string>{"NormalRound_lose"}));  // the partner lost too
}

TEST_F(RoundResultTest, AMazeLossShowsVictoryEffectsAndLowersTheGaugeASecondLaterWhateverTheShakeOption) {
  SetZone(NT::BattleZoneType_PVE);
  UserInfoManager::Instance()->UserGameOptionInfo.Game_ScreenShake = false;
  AddCharacter(true);
  // The loss of 100 - 60 = 40 must show between 0.9 and 1.1 seconds. The screen shake is switched
  // off above, so the fall of the gauge cannot hang on the shake being played.
  RoundResult(NT::BattleResultType_BlueWin, false, {{kMe, 60, 0}});
  world.Advance(0.9f, kFrame);
  EXPECT_TRUE(ui->CallsOf("UpdateMyEnergy").empty());
  world.Advance(0.2f, kFrame);
  EXPECT_EQ(UiArgs("UpdateMyEnergy"), (std::vector<std::string>{"40,100"}));
  EXPECT_TRUE(ui->enemyAni->HistoryOf(engine::anim::Animator::Record::Kind::SetTrigger).empty());
}

TEST_F(RoundResultTest, AResultWithoutEntriesChangesNoEnergyAndStillShowsTheRound) {
  AddCharacter(false);
  // Without an entry there is no new energy to compare with, so no loss is shared out, although a
  // live character stands ready to carry one.
  RoundResult(NT::BattleResultType_BlueWin, true, {});
  EXPECT_EQ(Me().Energy, 100);
  EXPECT_TRUE(ui->CallsOf("UpdateMyEnergy").empty());
  EXPECT_TRUE(ui->CallsOf("RefreshMySoulPointFixedValue").empty());
  // Charges of -1: as if the winner held none, the stones show the round here.
  EXPECT_EQ(myStone->ArgsOf("PlayPlatformCharacterRoundResult"), (std::vector<std::string>{"false,true"}));
  EXPECT_EQ(Triggers(ui->myAni), (std::vector<std::string>{"MatchRound_lose"}));
  EXPECT_EQ(ui->CountOf("StopBurningTimeEffect"), 1u);
}

TEST_F(RoundResultTest, TheBannerIsPerfectOnlyForAWinWithFiveOwnLiveCharacters) {
  struct Case {
    NT::BattleResultType result;
    int mine;
    RoundResultType shown;
  };
  // The own side is red. In the second case four own characters and the partner's make five alive,
  // yet the banner is only Victory. A draw and an undecided result show the same banner as a loss.
  for (auto c : std::initializer_list<Case>{{NT::BattleResultType_RedWin, 5, RoundResultType::Perfect},
                                            {NT::BattleResultType_RedWin, 4, RoundResultType::Victory},
                                            {NT::BattleResultType_Draw, 5, RoundResultType::Defeat},
                                            {NT::BattleResultType_BlueWin, 5, RoundResultType::Defeat},
                                            {NT::BattleResultType_None, 5, RoundResultType::Defeat}}) {
    // Ten times the result plus the number of characters gives each case a label of its own.
    SCOPED_TRACE(static_cast<int>(c.result) * 10 + c.mine);
    bm->m_listCharacterInfo.clear();
    for (int i = 0; i < c.mine; ++i) AddCharacter(false);
    AddCharacter(false, AllianceType::Alience);  // a partner's does not count
    ui->ClearCalls();
    EXPECT_EQ(bm->PlayBattelRoundResultEffect(c.result), c.shown);
    EXPECT_EQ(UiArgs("PlayBattleRoundResultEffect"),
              (std::vector<std::string>{std::to_string(static_cast<int32_t>(c.shown))}));
  }
  bm->m_BattleUserInfo.clear();
  ui->ClearCalls();
  EXPECT_EQ(bm->PlayBattelRoundResultEffect(NT::BattleResultType_RedWin), RoundResultType::None);
  EXPECT_TRUE(ui->CallsOf("PlayBattleRoundResultEffect").empty());
}

TEST_F(RoundResultTest, TheReplayedBattleEndOfTheRoundShowsItsBanner) {
  bm->m_iBattleRound = 3;
  bm->m_eCurrentBattleState = NT::BattleGameState_Play;
  // The battle stands in round 3, so the message for round 2 is out of date and shows nothing. The
  // banner's single call comes from the second message.
  for (int round : {2, 3})
    Deliver<NT::S2C_Battle_Zone_Battle_End>([round](FB& b) {
      return NT::CreateS2C_Battle_Zone_Battle_End(b, 0, 0, round, NT::BattleResultType_RedWin);
    });
  world.Step(kFrame);
  EXPECT_EQ(UiArgs("PlayBattleRoundResultEffect"), (std::vector<std::string>{"2"}));  // Victory, once
}

TEST_F(RoundResultTest, GiveUpsAndRoundGoldGoToTheirRecords) {
  TBL::ITEMDATA_TABLE::LoadFromJson(R"([{"ItemID": 1, "ItemType": 1}, {"ItemID": 2, "ItemType": 3}])");
  auto reward = [](std::vector<std::pair<int32_t, int32_t>> items) {
    Deliver<NT::S2C_Battle_Zone_RewardBattleRound>([&](FB& b) {
      std::vector<flatbuffers::Offset<NT::ItemInfo>> list;
      for (auto [id, count] : items) list.push_back(NT::CreateItemInfo(b, id, count));
      return NT::CreateS2C_Battle_Zone_RewardBattleRoundDirect(b, &list);
    });
  };
  reward({{1, 50}});  // a player-against-player zone: no round gold
  SetZone(NT::BattleZoneType_PVE);
  // Only item 1 counts as gold: item 2 has another ItemType and item 3 has no row in the table.
  // That makes 30 + 5 = 35, without the 50 sent before the zone changed.
  reward({{1, 30}, {2, 99}, {3, 7}, {1, 5}});
  EXPECT_EQ(Me().RoundReward_Gold, 35);
  // Starting 10 below the largest int32_t, a gain of 30 would overflow, which is undefined for
  // signed numbers; the total has to stop at the maximum.
  Me().RoundReward_Gold = std::numeric_limits<int32_t>::max() - 10;
  reward({{1, 30}});
  EXPECT_EQ(Me().RoundReward_Gold, std::numeric_limits<int32_t>::max());  // goods saturate
  Deliver<NT::S2C_Battle_Zone_Giveup>([](FB& b) { return NT::CreateS2C_Battle_Zone_Giveup(b, kOther); });
  // Player 99 is not in this battle. Neither this message nor the error notice after it may mark
  // anyone, so only the flag set for kOther remains.
  Deliver<NT::S2C_Battle_Zone_Giveup>([](FB& b) { return NT::CreateS2C_Battle_Zone_Giveup(b, 99); });
  Deliver<NT::S2C_Battle_Zone_Error_Notify>([](FB& b) { return NT::CreateS2C_Battle_Zone_Error_Notify(b); });
  EXPECT_FALSE(Me().BattleGiveup);
  EXPECT_TRUE(Other().BattleGiveup);
}

}  // namespace
}  // namespace tavoril
