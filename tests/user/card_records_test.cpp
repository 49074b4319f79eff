/*
 * Checks the small records that hold one card, the game options or one mail, each through its own
 * setters and getters. Card attack range is looked up from grade and level rows that a derived
 * fixture loads on top of the shared user-state set-up. Collection cards take their fields from a
 * card row, and their level-up progress is then worked out from the level, start level, rating and
 * count. The option and mail tests need no tables, so they run without the fixture.
 */
#include <gtest/gtest.h>

#include "tests/user/user_state_fixture.h"
#include "user/card_data_info.h"
#include "user/card_info.h"
#include "user/game_option_info.h"
#include "user/user_post_info.h"

namespace tavoril::testing_user {
namespace {

using TBL::E_CARDTYPE;

class CardInfoTest : public UserStateTest {
 protected:
  void SetUp() override {
    UserStateTest::SetUp();
    // Row ids are the card's id plus the grade or the level. The level row 1001001 holds 9 so that
    // a wrongly added first level would show: grade 1, level 1 would give 11 instead of 2.
    TBL::CHARACTERGRADEDATA_TABLE::LoadFromJson(
        R"([{"ID": 1001001, "Range": 2}, {"ID": 1001002, "Range": 3}])");
    // The level-1 row is never added: a card's first level is its grade's own range.
    TBL::CHARACTERLEVELDATA_TABLE::LoadFromJson(
        R"([{"ID": 1001001, "Range": 9}, {"ID": 1001003, "Range": 1}])");
  }
};

TEST_F(CardInfoTest, AttackRangeComesFromTheGradeAndTheLevelAboveOne) {
  CardInfo empty;
  EXPECT_FALSE(empty.IsValid());
  struct Case {
    int32_t grade, level, range;
  };
  // Grade 1 with level 3 gives 2 + 1 = 3, and grade 2 with level 3 gives 3 + 1 = 4. Level 2 has no
  // level row here and adds nothing, while grade 3 has no grade row and gives 0.
  for (auto [grade, level, range] :
       std::initializer_list<Case>{{1, 1, 2}, {1, 3, 3}, {2, 3, 4}, {2, 2, 3}, {3, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << grade << "/" << level);
    CardInfo card(kKnight, grade, level, E_CARDTYPE::Character);
    EXPECT_TRUE(card.IsValid());
    EXPECT_EQ(card.GradeDataID(), kKnight + grade);
    EXPECT_EQ(card.LevelDataID(), kKnight + level);
    EXPECT_EQ(card.m_iAttackRange, range);
  }
}

TEST_F(CardInfoTest, OtherCardTypesKeepTheRangeTheyHad) {
  CardInfo card(kKnight, 1, 3, E_CARDTYPE::Character);
  card.ServerSlotIndex = 7;
  // Setting a support card leaves the range at the knight's 2 + 1 = 3. It drops to 0 only after
  // Reset, which in turn keeps the server slot.
  card.SetInfo(kBanner, 1, 1, E_CARDTYPE::Support);
  EXPECT_EQ(card.m_iAttackRange, 3);
  card.Reset();
  EXPECT_FALSE(card.IsValid());
  EXPECT_EQ(card.ServerSlotIndex, 7);
  card.SetInfo(kBanner, 1, 1, E_CARDTYPE::Support);
  EXPECT_EQ(card.m_iAttackRange, 0);
}

TEST_F(CardInfoTest, CombiningNeedsTheSameCardBelowTheTopGrade) {
  const CardInfo below(kKnight, 4, 1, E_CARDTYPE::Character), top(kKnight, 5, 1, E_CARDTYPE::Character);
  // A card may be compared with itself here, because the check looks at the values and not at
  // which object is passed.
  EXPECT_TRUE(below.IsEnableCombine(&below));
  EXPECT_FALSE(top.IsEnableCombine(&top));
  EXPECT_FALSE(below.IsEnableCombine(nullptr));
  const CardInfo otherLevel(kKnight, 4, 3, E_CARDTYPE::Character);
  EXPECT_TRUE(below.IsEnableCombine(&otherLevel)) << "levels do not matter";
  const CardInfo otherType(kKnight, 4, 1, E_CARDTYPE::Trap);
  EXPECT_FALSE(below.IsEnableCombine(&otherType));
}

TEST_F(CardInfoTest, OnlyANonEmptySupportCardHasASupportType) {
  EXPECT_EQ(CardInfo().GetSupportType(), TBL::E_SUPPORTTYPE::None);
  EXPECT_EQ(CardInfo(kKnight, 1, 1, E_CARDTYPE::Character).GetSupportType(), TBL::E_SUPPORTTYPE::None);
  EXPECT_EQ(CardInfo(kBanner, 1, 1, E_CARDTYPE::Support).GetSupportType(), TBL::E_SUPPORTTYPE::Buff);
  // Being of type Support is not enough: this id yields None as well.
  EXPECT_EQ(CardInfo(2999000, 1, 1, E_CARDTYPE::Support).GetSupportType(), TBL::E_SUPPORTTYPE::None);
}

struct ProgressCase {
  const char* name;
  // A rating of 1 or 2 selects the steps used, so the same level and count can give other results.
  int32_t rating, startLevel, level, count;
  int32_t now, next;
};

TEST_F(UserStateTest, LevelUpProgressCountsFromTheStartLevel) {
  const ProgressCase cases[] = {
      {"start level: 7 of 10", 1, 1, 1, 7, 7, 10},
      {"next level: 25 cards, 10 then 30 needed: 15 of 20", 1, 1, 2, 25, 15, 20},
      {"a later start level", 2, 2, 2, 4, 4, 5},
      {"at the maximum level", 1, 1, 5, 99, -1, -1},
      {"no step for the level", 1, 1, 4, 99, -1, -1},
      {"no step for the level before", 2, 1, 2, 10, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CardDataInfo card;
    card.CardRating = c.rating;
    card.StartLevel = c.startLevel;
    card.Level = c.level;
    card.CardCount = c.count;
    // The refresh reads the four fields set above, so it has to come after them. When a needed
    // step is missing, both results become -1.
    card.CardDataRefresh();
    EXPECT_EQ(card.NowCardCount, c.now);
    EXPECT_EQ(card.NextCardLevelCount, c.next);
  }
}

TEST_F(UserStateTest, CardDataComesFromItsCardRow) {
  CardDataInfo card;
  // The arguments after the id are the count and the level, so level 0 is below the archer's start
  // level 2.
  card.SetCardData(kArcher, 3, 0);
  EXPECT_EQ(card.Level, 2) << "raised to the start level";
  EXPECT_EQ(card.StartLevel, 2);
  EXPECT_EQ(card.CardRating, 2);
  EXPECT_EQ(card.CardClassType, 2);
  EXPECT_EQ(card.CardName, "CardName_1002000");
  // Reusing the object shows that the icon paths follow the newly set card and keep nothing of the
  // archer.
  card.SetCardData(kKnight, 1, 1);
  EXPECT_EQ(card.RatingIcon_Path(), "rating_1");
  EXPECT_EQ(card.RatingBG_Path(), "bg_1");
  EXPECT_EQ(card.RatingInfoBG_Path(), "info_rating_1");
  EXPECT_EQ(card.CardClassIcon_Path(), "class_1");
  card.SetCardData(kArcher, 1, 2);  // no frame or class rows for it
  EXPECT_EQ(card.RatingIcon_Path(), "");
  EXPECT_EQ(card.CardClassIcon_Path(), "");
}

TEST(CardDataInfo, RatingColoursAndWhiteForAnyOtherRating) {
  struct Case {
    int32_t rating;
    Color32 colour;
  };
  // 0 and 5 lie just outside the coloured range 1 to 4 and expect a default-constructed colour.
  for (auto [rating, colour] : std::initializer_list<Case>{{1, {204, 255, 128, 255}},
                                                           {2, {115, 224, 255, 255}},
                                                           {3, {230, 153, 255, 255}},
                                                           {4, {230, 255, 179, 255}},
                                                           {0, {}},
                                                           {5, {}}}) {
    CardDataInfo card;
    card.CardRating = rating;
    EXPECT_EQ(card.RatingColor(), colour) << rating;
  }
}

TEST(GameOptionInfo, AnyOfTheTwelveValuesMakesADifference) {
  EXPECT_FALSE(GameOptionInfo().IsDifferentInfo(GameOptionInfo()));
  GameOptionInfo changed;
  changed.Push_DailyGift = true;
  EXPECT_TRUE(changed.IsDifferentInfo(GameOptionInfo()));
  // Initialize has to undo the change above as well as set the volumes, so the comparison turns
  // false again.
  changed.Initialize();
  EXPECT_FALSE(changed.IsDifferentInfo(GameOptionInfo()));
  EXPECT_EQ(changed.Game_EffectSoundVolume, 80);
  EXPECT_EQ(changed.Game_BGMSoundVolume, 60);
}

TEST(UserPostInfo, ResetKeepsTheExpiryAndAttachmentsNeedAnIdAndACount) {
  flatbuffers::FlatBufferBuilder b;
  UserPostInfo mail;
  mail.ExpiredTime = 99;
  mail.Title = "x";
  auto attach = [&](int32_t id, int32_t count) {
    // The item read by AddItem lies in the builder's buffer, which the next Clear reuses. The mail
    // must therefore hold its own copy, as the later check of the first entry confirms.
    b.Clear();
    b.Finish(NetworkTavoril::CreateItemInfo(b, id, count));
    mail.AddItem(flatbuffers::GetRoot<NetworkTavoril::ItemInfo>(b.GetBufferPointer()));
  };
  attach(1, 5);
  attach(2, 0);
  attach(0, 5);
  attach(3, -1);
  mail.AddItem(nullptr);
  // Of the five attempts only id 1 with count 5 has both an id and a count above zero.
  ASSERT_EQ(mail.ItemInfoList.size(), 1u);
  EXPECT_EQ(mail.ItemInfoList[0], UserItemInfo(1, 5));
  mail.ResetData();
  EXPECT_TRUE(mail.ItemInfoList.empty());
  EXPECT_TRUE(mail.Title.empty());
  EXPECT_EQ(mail.ExpiredTime, 99);
}

}  // namespace
}  // namespace tavoril::testing_user
