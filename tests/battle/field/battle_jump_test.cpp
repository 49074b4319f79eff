/*
 * Tests two timed processes that advance by the seconds passed to each step: a character's jump to
 * another cell and the revival of a fallen one. Each is armed by a call that stores its
 * parameters, then stepped until the stored time is reached, when it acts on the character and
 * clears itself. The jump must be given its character beforehand, while the revival is armed with
 * a character id.
 */
#include "battle/field/fight/battle_jump.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/field/battle_character.h"
#include "battle/field/fight/character_revival_info.h"
#include "field_fakes.h"
#include "roster_host.h"

namespace tavoril {
namespace {

using State = CharacterState;

class BattleJumpTest : public RosterFixture {
 protected:
  void SetUp() override {
    RosterFixture::SetUp();
    jumper = Spawn(4, 0);
    auto owned = std::make_unique<FakeCharacterAI>();
    // The raw pointer is taken before the move, which empties `owned`; the jumper takes over
    // ownership of the AI.
    ai = owned.get();
    jumper->SetBattleAIProcess(std::move(owned));
    ai->target = Spawn(5, 20, NetworkTavoril::BattleTeamType_Blue);
    jump.InitialzeInfo(jumper);
  }

  BattleCharacter* jumper = nullptr;
  FakeCharacterAI* ai = nullptr;
  BattleJump jump;
};

TEST_F(BattleJumpTest, AJumpTakesItsCellAtOnceAndLandsThereWhenItsTimeHasPassed) {
  jump.JumpMove(7, 1.0f);
  ASSERT_TRUE(jump.IsJumpMove());
  EXPECT_EQ(grid->GetLocatedCharacterID(7), 4);
  EXPECT_EQ(grid->GetLocatedCharacterID(0), 4);  // left only on landing
  EXPECT_EQ(ai->target, nullptr);
  EXPECT_EQ(jumper->State, State::JUMP);

  // Three steps add up to 0.75 of 1.0 s. The fourth makes exactly 1.0, as quarters add without
  // rounding, so reaching the time is enough to land.
  for (int i = 0; i < 3; ++i) jump.ProcessJumpMove(0.25f);
  EXPECT_TRUE(jump.IsJumpMove());
  EXPECT_EQ(jumper->CurrentIndex(), 0);

  // The start of the jump already cleared the target, so one is set again to show that landing
  // clears it too.
  ai->target = host.roster[1];
  jump.ProcessJumpMove(0.25f);
  EXPECT_FALSE(jump.IsJumpMove());
  EXPECT_EQ(jump.m_fJumpMoveDurationTime, 0);
  EXPECT_EQ(jump.m_fCurrentTime, 0);
  EXPECT_EQ(jumper->CurrentIndex(), 7);
  EXPECT_EQ(grid->GetLocatedCharacterID(0), 0);
  EXPECT_EQ(grid->GetLocatedCharacterID(7), 4);
  EXPECT_EQ(jumper->GetObject().Position(), *grid->GetBattleZoneCellPosition(7));
  EXPECT_EQ(jumper->State, State::IDLE);
  EXPECT_EQ(ai->target, nullptr);
}

TEST_F(BattleJumpTest, AJumpToNoCellOrOfNoDurationOrWithoutACharacterDoesNothing) {
  struct Case {
    int32_t cell;
    float duration;
    bool bound;
  };
  // Each case breaks a single precondition: the cell, the duration (zero, then negative) or the
  // bound character. A refused jump must leave cell 7 unclaimed.
  for (const Case& c : {Case{-1, 1.0f, true}, Case{7, 0, true}, Case{7, -1, true}, Case{7, 1.0f, false}}) {
    SCOPED_TRACE(testing::Message() << "cell " << c.cell << ", duration " << c.duration << ", bound " << c.bound);
    BattleJump other;
    if (c.bound) other.InitialzeInfo(jumper);
    other.JumpMove(c.cell, c.duration);
    EXPECT_FALSE(other.IsJumpMove());
    EXPECT_EQ(grid->GetLocatedCharacterID(7), 0);
    EXPECT_NE(ai->target, nullptr);
    EXPECT_EQ(jumper->State, State::IDLE);
  }
}

TEST_F(BattleJumpTest, AResetKeepsTheCharacterForTheNextJump) {
  jump.JumpMove(7, 1.0f);
  jump.ResetData();
  EXPECT_FALSE(jump.IsJumpMove());
  // InitialzeInfo is not called again: this jump can start only because the reset left the
  // character bound.
  jump.JumpMove(8, 0.5f);
  EXPECT_EQ(jump.m_iJumpMovePositionIndex, 8);
  EXPECT_EQ(jump.m_pkJumpMoveCharacter.get(), jumper);
}

class CharacterRevivalInfoTest : public RosterFixture {
 protected:
  void SetUp() override {
    RosterFixture::SetUp();
    fallen = Spawn(6, 3);
    fallen->HP = 0;
    fallen->State = State::COMA;
  }
  void ExpectCleared() const {
    EXPECT_FALSE(revival.IsEnableRevivalProcess());
    EXPECT_EQ(revival.m_iCharacterID, -1);
    EXPECT_EQ(revival.m_fRevivalTime, 0);
    EXPECT_EQ(revival.m_fCurrentTime, 0);
    EXPECT_EQ(revival.m_iRevivalHP, 0);
    EXPECT_EQ(revival.m_iRevivalBuffID, 0);
  }

  BattleCharacter* fallen = nullptr;
  CharacterRevivalInfo revival;
};

TEST_F(CharacterRevivalInfoTest, AComatoseCharacterWakesWithTheRevivalHPOnceItsTimeIsReached) {
  revival.SetEnableRevivalProcess(true, 6, 2.5f, 300, 17);
  // Four steps make 2.0 of 2.5 s, so HP stays 0; the fifth makes exactly 2.5 and revives.
  for (int i = 0; i < 4; ++i) revival.ProcessCharacterRevival(0.5f);
  EXPECT_TRUE(revival.IsEnableRevivalProcess());
  EXPECT_EQ(fallen->HP, 0);
  revival.ProcessCharacterRevival(0.5f);
  EXPECT_EQ(fallen->HP, 300);
  EXPECT_EQ(fallen->State, State::IDLE);
  ExpectCleared();
}

TEST_F(CharacterRevivalInfoTest, ARevivalThatCannotRunClearsItselfOnItsFirstStepWithoutHealing) {
  struct Case {
    const char* what;
    int32_t id;
    float time;
    bool comatose;
  };
  // One 0.5 s step reaches the set time in each case, so only the named obstacle can keep HP at 0.
  const Case cases[] = {
      {"revival time 0", 6, 0, true},
      {"no character id", -1, 0.5f, true},
      {"no such character", 9, 0.1f, true},
      {"awake by then", 6, 0.1f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fallen->State = c.comatose ? State::COMA : State::IDLE;
    revival.SetEnableRevivalProcess(true, c.id, c.time, 300, 17);
    // Arming accepts even unusable arguments; they are weeded out on the first step.
    ASSERT_TRUE(revival.IsEnableRevivalProcess());
    revival.ProcessCharacterRevival(0.5f);
    EXPECT_EQ(fallen->HP, 0);
    ExpectCleared();
  }
}

TEST_F(CharacterRevivalInfoTest, SwitchingOffClearsTheTimer) {
  revival.SetEnableRevivalProcess(true, 6, 2.5f, 300, 17);
  revival.ProcessCharacterRevival(0.5f);
  revival.SetEnableRevivalProcess(false, 6, 2.5f, 300, 17);
  ExpectCleared();
  // 5 s is well past the 2.5 s set before, so a revival still armed would heal here.
  revival.ProcessCharacterRevival(5);
  EXPECT_EQ(fallen->HP, 0);
}

}  // namespace
}  // namespace tavoril
