/*
 * Exercises the player state kept by the UserInfoManager singleton, from goods, tickets and card
 * rewards to decks, mail, tutorial progress and options. Most tests load table rows or player
 * data, call the manager, and then read its public fields. Collection entries are shared objects:
 * deck slots point at them, and rewards change them in place. Interface callbacks, the clock and
 * the request sender are replaced by local functions or objects, so that refreshes, times and sent
 * values can be checked. Resetting a singleton makes a new instance, after which the pointer to it
 * has to be fetched again.
 */
#include "user/user_info_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/core/log.h"
#include "protocol/field_reads.h"
#include "protocol/message_builder.h"
#include "protocol/received_message.h"
#include "tests/user/user_state_fixture.h"

namespace tavoril::testing_user {
namespace {

using ::testing::ElementsAre;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// ---- Goods by item type ----

struct GoodsCase {
  int32_t itemId;
  int32_t UserInfoManager::*field;  // none: the type has no goods field
  // Tells whether RemoveUserItem lowers the field; when false, the added amount stays.
  bool removable;
  // Tells whether NeedCostItemCount compares the held amount; when false, it answers false even
  // for a cost that is covered.
  bool costCompared;
};

TEST_F(UserStateTest, ItemTypesAddRemoveAndCostTheirOwnGoods) {
  using U = UserInfoManager;
  // Adding, removing and cost checks cover different sets of types. Mastery points and experience
  // can be removed but not compared, and the three season pass fields can only be added to.
  const GoodsCase cases[] = {
      {1, &U::m_iGold, true, true},
      {2, &U::m_iJewel, true, true},
      {11, &U::m_iQuestPoint, true, true},
      {12, &U::m_iHonorPoint, true, true},
      {13, &U::m_iRoyalPass, true, true},
      {14, &U::m_iMasteryPoint, true, false},
      {15, &U::m_iEXP, true, false},
      {21, &U::m_iTrophy, true, true},
      {205, &U::m_curSeasonPassTier, false, false},
      {206, &U::m_curSeasonPassGoldPoint, false, false},
      {207, &U::m_curSeasonPassReceiveGold, false, false},
      {22, nullptr, false, false},
      {201, nullptr, false, false},
      {60000, nullptr, false, false},
      {kKnight, nullptr, false, false},
      {999, nullptr, false, false},  // no ITEMDATA row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.itemId);
    // Each case starts from a fresh instance, since goods left by the case before would spoil the
    // totals. The pointer is read again because the old one belongs to the instance that was
    // reset.
    UserInfoManager::Reset();
    user = UserInfoManager::Instance();
    // Adds up all eleven goods fields, so an amount that lands in a wrong field is noticed even
    // when the expected field is right. The sum is 64-bit so that it cannot overflow.
    auto total = [&] {
      int64_t sum = 0;
      for (auto f : {&U::m_iGold, &U::m_iJewel, &U::m_iQuestPoint, &U::m_iHonorPoint, &U::m_iRoyalPass,
                     &U::m_iMasteryPoint, &U::m_iEXP, &U::m_iTrophy, &U::m_curSeasonPassTier,
                     &U::m_curSeasonPassGoldPoint, &U::m_curSeasonPassReceiveGold})
        sum += user->*f;
      return sum;
    };
    user->AddUserItem(c.itemId, 100);
    if (c.field) {
      EXPECT_EQ(user->*c.field, 100);
    }
    EXPECT_EQ(total(), c.field ? 100 : 0) << "only the item's own field changes";
    user->RemoveUserItem(c.itemId, 30);
    // With 100 added and 30 removed, a removable type leaves 70 and the others keep 100.
    EXPECT_EQ(total(), c.field ? (c.removable ? 70 : 100) : 0);
    if (c.field) {  // these item ids equal their types
      EXPECT_EQ(user->*c.field, c.removable ? 70 : 100);
      const auto type = static_cast<UserItemType>(c.itemId);
      const int32_t held = user->*c.field;
      // Holding exactly the cost is enough, and one more is too much.
      EXPECT_EQ(user->NeedCostItemCount(type, held), c.costCompared);
      EXPECT_FALSE(user->NeedCostItemCount(type, held + 1));
    }
  }
}

TEST_F(UserStateTest, MasteryPointsAreNeverComparedEvenAgainstZero) {
  // The player holds 0 and the cost is 0, so a plain comparison would answer true.
  EXPECT_FALSE(user->NeedCostItemCount(UserItemType::MasteryPoint, 0));
  user->m_iGold = 100;
  EXPECT_TRUE(user->NeedCostItemCount(UserItemType::Gold, 100));
  EXPECT_FALSE(user->NeedCostItemCount(UserItemType::Gold, 101));
}

TEST_F(UserStateTest, CountsSaturateAtTheFieldsRange) {
  // The sum would pass the top of the range by 95, so it stops at the maximum instead of wrapping
  // to a negative count.
  user->m_iGold = kMax - 5;
  user->AddUserItem(1, 100);
  EXPECT_EQ(user->m_iGold, kMax);
  user->m_iJewel = kMin + 5;
  user->RemoveUserItem(2, 100);
  EXPECT_EQ(user->m_iJewel, kMin);
  user->m_iTrophy = 10;
  // The negated minimum does not fit in 32 bits: 10 + 2147483648 is beyond the maximum, so the
  // result is held there.
  user->RemoveUserItem(21, kMin);  // taking away a negative count adds
  EXPECT_EQ(user->m_iTrophy, kMax);
  // A total far below the previous value: the change is held within range too.
  user->m_iGold = kMax;
  // The true change is -4294967295, which a 32-bit count cannot hold, so it is reported as the
  // minimum while the field takes the exact new total.
  auto change = user->ChangeValueUserItem(1, kMin);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->ItemCount, kMin);
  EXPECT_EQ(user->m_iGold, kMin);
}

struct ChangeCase {
  int32_t itemId;
  // Holds the change and not the new total; it is empty when the item has no row.
  std::optional<UserItemInfo> result;
  int32_t gold, tier, goldPoint;
};

TEST_F(UserStateTest, ChangeValueSetsTotalsOfItsTypesOnly) {
  // The new total is 50 in each case. For gold the change is 50 - 10 = 40 and for the pass tier 50
  // - 3 = 47. Types that are not set this way still return an entry, with a count of 0, or 1 for a
  // card pack.
  for (const auto& c : std::initializer_list<ChangeCase>{
           {1, UserItemInfo(1, 40), 50, 3, 7},         // gold 10 -> 50
           {205, UserItemInfo(205, 47), 10, 50, 7},    // tier 3 -> 50
           {206, UserItemInfo(206, 0), 10, 3, 7},      // gold points are not set this way
           {60000, UserItemInfo(60000, 1), 10, 3, 7},  // a card pack counts one
           {201, UserItemInfo(201, 0), 10, 3, 7},
           {999, std::nullopt, 10, 3, 7},
       }) {
    SCOPED_TRACE(c.itemId);
    // All three fields are set again for each case, because the case before may have changed one
    // of them.
    user->m_iGold = 10;
    user->m_curSeasonPassTier = 3;
    user->m_curSeasonPassGoldPoint = 7;
    EXPECT_EQ(user->ChangeValueUserItem(c.itemId, 50), c.result);
    EXPECT_EQ(user->m_iGold, c.gold);
    EXPECT_EQ(user->m_curSeasonPassTier, c.tier);
    EXPECT_EQ(user->m_curSeasonPassGoldPoint, c.goldPoint);
  }
}

TEST_F(UserStateTest, GoodsChangesRefreshTheLobbyOnlyWhileItIsShown) {
  auto* ui = UIManager::Instance();
  int refreshes = 0;
  ui->lobbyUserDataRefresh = [&] { ++refreshes; };
  ui->SetCurrentUI(CurrentUIType::Battle);
  // In battle the gold is still added; only the callback is held back.
  user->AddUserItemInfo({{1, 5}});
  EXPECT_EQ(refreshes, 0);
  ui->SetCurrentUI(CurrentUIType::Lobby);
  user->AddUserItemInfo({{1, 5}});
  user->AddUserItemInfo({});  // nothing to show
  user->RemoveReward({{1, 3}});
  user->AddReward({{1, 1}});  // rewards show themselves
  // The two calls that count are the non-empty addition and the removal, both made in the lobby.
  EXPECT_EQ(refreshes, 2);
  // 5 + 5 - 3 + 1 = 8, so the battle addition and the silent reward are both included.
  EXPECT_EQ(user->m_iGold, 8);
}

// ---- Tickets ----

TEST_F(UserStateTest, ATicketTypeKeepsItsFirstItemIdAndTakesTheNewValues) {
  // The arguments after the id are the count, the maximum count and the reset time.
  user->AddUserTicketItemInfo(201, 3, 5, 1000);
  // 2010 is another item of the same ticket type. Entries are keyed by type, so this call updates
  // the existing one instead of adding a second.
  user->AddUserTicketItemInfo(2010, 1, 9, 2000);
  const auto& ticket = user->DicUserTicketItemList.at(UserItemType::PVPTicket);
  EXPECT_EQ(ticket.TicketItemID, 201);
  EXPECT_EQ(ticket.TicketItemCount, 1);
  EXPECT_EQ(ticket.TicketItemMaxCount, 9);
  EXPECT_EQ(ticket.TicketItemResetTime, 2000);
  // Not tickets, or no item at all.
  for (int32_t id : {0, -201, 1, 205, 999}) user->AddUserTicketItemInfo(id, 1, 1, 1);
  EXPECT_EQ(user->DicUserTicketItemList.size(), 1u);
  // The entry is found through the type of item 2010, although the id it stores is 201. An update
  // for a type without an entry creates none.
  user->UpdateUserTicketItemCount(2010, 4);
  user->UpdateUserTicketItemCount(202, 4);  // no ticket of that type yet
  EXPECT_EQ(user->GetUserTicketItemCount(UserItemType::PVPTicket), 4);
  EXPECT_EQ(user->GetMaxUserTicketItemCount(UserItemType::PVPTicket), 9);
  EXPECT_EQ(user->GetUserTicketItemCount(UserItemType::PVETicket), 0);
  EXPECT_EQ(user->GetMaxUserTicketItemCount(UserItemType::CoopTicket), 0);
}

struct TicketTextCase {
  // Seconds from the fixed current time to the reset; zero or less means that the reset is due or
  // past.
  int64_t secondsLeft;
  std::string_view text;
};

TEST_F(UserStateTest, TicketResetTextCountsUnixSecondsOnAFixedClock) {
  constexpr int64_t kNow = 1'700'000'000;
  // The function can use the constant without capturing it because it is constexpr.
  SystemDef::unixNow = [] { return kNow; };
  // The device's wall clock and zone play no part.
  SystemDef::localNow = [] { return DateTime::From(2001, 1, 1, 3, 0); };
  // Seconds are dropped and a part that is zero is left out, so 3 hours 59 seconds shows hours
  // alone. 26 hours 10 minutes loses 24 hours and shows 2 hours 10 minutes. When neither hours nor
  // minutes remain, the text is a dash.
  for (auto [left, text] : std::initializer_list<TicketTextCase>{
           {2 * 3600 + 5 * 60, "2시간 5분"},
           {40 * 60, "40분"},
           {3 * 3600, "3시간"},
           {3 * 3600 + 59, "3시간"},
           {30, "-"},
           {0, "-"},
           {-3600, "-"},
           {26 * 3600 + 10 * 60, "2시간 10분"},  // whole days are not shown
           {24 * 3600, "-"},
       }) {
    SCOPED_TRACE(left);
    // The same ticket entry is overwritten in each round, so only its reset time differs between
    // the cases.
    user->AddUserTicketItemInfo(202, 1, 1, kNow + left);
    EXPECT_EQ(user->GetUserTicketResetRemainTimeInfo(UserItemType::PVETicket), text);
  }
  EXPECT_EQ(user->GetUserTicketResetRemainTimeInfo(UserItemType::CoopTicket), "-");  // no ticket
  // A reset time of 0 means that none is set, even though the entry exists.
  user->AddUserTicketItemInfo(203, 1, 1, 0);
  EXPECT_EQ(user->GetUserTicketResetRemainTimeInfo(UserItemType::CoopTicket), "-");  // no reset time
}

// ---- Class from trophies ----

struct ClassCase {
  int32_t trophy;
  int32_t classId;
};

TEST_F(UserStateTest, ClassIsTheLastRowWhoseThresholdIsReached) {
  TBL::CLASSDATA_TABLE::LoadFromJson(
      R"([{"ClassID": 1, "Trophy": 0}, {"ClassID": 2, "Trophy": 100}, {"ClassID": 3, "Trophy": 300}])");
  // Reaching a threshold exactly is enough: 99 stays in class 1 and 100 gives class 2. A count
  // below the first threshold gives 0, as -1 does here.
  for (auto [trophy, classId] :
       std::initializer_list<ClassCase>{{0, 1}, {99, 1}, {100, 2}, {299, 2}, {300, 3}, {5000, 3}, {-1, 0}}) {
    SCOPED_TRACE(trophy);
    EXPECT_EQ(user->GetClass(trophy), classId);
  }
  // The table is cleared first so that the new rows replace the earlier ones. The first threshold
  // is now 10, which makes 9 fall below it.
  TBL::CLASSDATA_TABLE::Clear();
  TBL::CLASSDATA_TABLE::LoadFromJson(R"([{"ClassID": 1, "Trophy": 10}, {"ClassID": 2, "Trophy": 100}])");
  EXPECT_EQ(user->GetClass(9), 0);
  EXPECT_EQ(user->GetClass(10), 1);
  TBL::CLASSDATA_TABLE::Clear();
  // With no rows there is nothing to reach, and the result is the same 0.
  EXPECT_EQ(user->GetClass(50), 0);
}

// ---- Card rewards ----

TEST_F(UserStateTest, CardRewardsMergeByCardAndMarkOnlyNewCards) {
  user->SetUserData("player", 7, 0, 0, EmptyCollection(), {});
  // The archer is owned before the rewards come, with count 3 and level 3.
  Card(kArcher).SetCardData(kArcher, 3, 3);
  // Entries hold the card id, the count and the level. The result has one entry for each card in
  // order of first appearance, so the knight's 2 and 3 become 5 ahead of the archer.
  auto merged = user->AddRewardCard({{kKnight, 2, 1}, {kArcher, 1, 1}, {kKnight, 3, 1}});
  EXPECT_THAT(merged, ElementsAre(UserItemInfo(kKnight, 5), UserItemInfo(kArcher, 1)));

  // First reward of a card never owned: the reward's level, marked new; the second one adds its
  // level and clears the mark.
  EXPECT_EQ(Card(kKnight).CardCount, 5);
  EXPECT_EQ(Card(kKnight).Level, 2);
  EXPECT_FALSE(Card(kKnight).NewCard);
  EXPECT_EQ(Card(kKnight).NowCardCount, 5 - 10);  // level 2: counted from level 1's total
  // For an owned card both values are added, 3 + 1 = 4, and the new mark is not set.
  EXPECT_EQ(Card(kArcher).CardCount, 4);
  EXPECT_EQ(Card(kArcher).Level, 4);
  EXPECT_FALSE(Card(kArcher).NewCard);

  // A single reward of an unowned card leaves the mark standing, since no second reward follows to
  // clear it.
  user->AddRewardCard({{kBanner, 1, 1}});
  EXPECT_TRUE(Card(kBanner).NewCard);
  EXPECT_EQ(Card(kBanner).Level, 1);
  EXPECT_EQ(Card(kBanner).NowCardCount, 1);
  EXPECT_EQ(Card(kBanner).NextCardLevelCount, 10);
  EXPECT_EQ(user->GetNewCardCount(), 1);
}

TEST_F(UserStateTest, ACardRewardOutsideTheCollectionIsSkipped) {
  user->SetUserData("player", 7, 0, 0, EmptyCollection(), {});
  // Capturing starts before the reward is given, so that the message naming the skipped card is
  // caught.
  engine::log::Capture log;
  auto merged = user->AddRewardCard({{kSlime, 1, 1}, {kKnight, 1, 1}});
  EXPECT_THAT(merged, ElementsAre(UserItemInfo(kKnight, 1)));
  EXPECT_FALSE(user->CardDataDic.contains(kSlime));
  EXPECT_TRUE(log.Contains("5001000"));
  // The totals call skips the unknown card in the same way, and with nothing else to report it
  // returns an empty list.
  auto set = user->SetReward({}, {{kSlime, 4, 1}});
  EXPECT_TRUE(set.empty());
}

TEST_F(UserStateTest, RewardWithoutItemsGivesOnlyTheMergedCards) {
  user->SetUserData("player", 7, 0, 0, EmptyCollection(), {});
  EXPECT_THAT(user->AddReward({}, {{kKnight, 1, 1}, {kKnight, 2, 1}}), ElementsAre(UserItemInfo(kKnight, 3)));
  // Item entries come before the card entries in the combined result.
  EXPECT_THAT(user->AddReward({{1, 10}}, {{kBanner, 1, 1}}),
              ElementsAre(UserItemInfo(1, 10), UserItemInfo(kBanner, 1)));
  EXPECT_EQ(user->m_iGold, 10);
  EXPECT_TRUE(user->AddRewardCard({}).empty());
}

TEST_F(UserStateTest, CardCountsSaturate) {
  user->SetUserData("player", 7, 0, 0, EmptyCollection(), {});
  Card(kKnight).SetCardData(kKnight, kMax - 1, 2);
  // The card's own count and level are held at the maximum, and so is the merged reward of 5 plus
  // the maximum.
  auto merged = user->AddRewardCard({{kKnight, 5, kMax}, {kKnight, kMax, 1}});
  EXPECT_THAT(merged, ElementsAre(UserItemInfo(kKnight, kMax)));
  EXPECT_EQ(Card(kKnight).CardCount, kMax);
  EXPECT_EQ(Card(kKnight).Level, kMax);
}

TEST_F(UserStateTest, SetRewardAppliesTotalsAndGivesTheChanges) {
  user->SetUserData("player", 7, 0, 0, EmptyCollection(), {});
  Card(kKnight).SetCardData(kKnight, 4, 1);
  user->m_iGold = 100;
  auto* ui = UIManager::Instance();
  int deckRefreshes = 0;
  ui->lobbyDeckCardRefresh = [&] { ++deckRefreshes; };
  ui->SetCurrentUI(CurrentUIType::Lobby);
  // The numbers here are new totals, unlike in AddReward, where they are amounts to add. Gold
  // becomes 150 and the knight's count 12 at level 2. Item 999 has no row and adds no entry to the
  // result.
  auto changes = user->SetReward({{1, 150}, {999, 3}}, {{kKnight, 12, 2}, {kKnight, 12, 2}});
  // A repeated card adds its reward count to its entry.
  EXPECT_THAT(changes, ElementsAre(UserItemInfo(1, 50), UserItemInfo(kKnight, 8 + 12)));
  EXPECT_EQ(user->m_iGold, 150);
  EXPECT_EQ(Card(kKnight).CardCount, 12);
  EXPECT_EQ(Card(kKnight).Level, 2);
  // At level 2 both numbers are counted from the first step's total of 10, giving 2 of 20.
  EXPECT_EQ(Card(kKnight).NowCardCount, 12 - 10);
  EXPECT_EQ(Card(kKnight).NextCardLevelCount, 30 - 10);
  // One refresh covers the whole call, even with two card entries.
  EXPECT_EQ(deckRefreshes, 1);
  user->AddRewardCard({{kKnight, 1, 0}});
  EXPECT_EQ(deckRefreshes, 2);
  ui->SetCurrentUI(CurrentUIType::Battle);
  user->AddRewardCard({{kKnight, 1, 0}});
  EXPECT_EQ(deckRefreshes, 2);
}

// ---- Collection and decks ----

TEST_F(UserStateTest, ASecondLoadReplacesTheDecks) {
  user->SetUserData("first", 7, 1, 2, EmptyCollection(), {{kKnight, kArcher}, {kBanner}, {kKnight}});
  ASSERT_EQ(user->UserDeckCard.size(), 3u);
  // Init runs before the second load; the three earlier decks must not remain beside the new one.
  user->Init();
  // The unknown id in the middle must not shift the card after it, so the knight stays in the
  // third slot.
  user->SetUserData("second", 8, 3, 4, EmptyCollection(), {{kArcher, 424242, kKnight}});
  ASSERT_EQ(user->UserDeckCard.size(), 1u);
  const auto& deck = user->UserDeckCard[0];
  EXPECT_EQ(deck[0], user->CardDataDic.at(kArcher)) << "slots are the collection's own entries";
  EXPECT_EQ(deck[1], nullptr) << "a card the collection lacks leaves its slot empty";
  EXPECT_EQ(deck[2], user->CardDataDic.at(kKnight));
  EXPECT_EQ(deck[3], nullptr);
  EXPECT_EQ(user->UserName, "second");
  EXPECT_EQ(user->AccountUID, 8);
  EXPECT_EQ(user->userWin, 3);
  EXPECT_EQ(user->userLose, 4);
}

TEST_F(UserStateTest, DeckIndexesOutsideTheListGiveNoneAndKeepTheCurrentDeck) {
  user->SetUserData("player", 7, 0, 0, EmptyCollection(), {{kKnight}, {kArcher}});
  // Passing true also makes the deck found the current one.
  auto second = user->GetDeckCardList(1, true);
  ASSERT_TRUE(second);
  EXPECT_EQ((*second)[0]->CardID, kArcher);
  EXPECT_EQ(user->CurDeckCardIndex, 1);
  // With two decks the valid indexes are 0 and 1, so -1 and 2 are the nearest ones outside. A
  // failed request must not move the current index.
  for (int32_t index : {-1, 2, 100}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(user->GetDeckCardList(index, true));
    EXPECT_EQ(user->CurDeckCardIndex, 1);
  }
  // The index is a public field and can be set to a deck that does not exist, so it is checked
  // again when the current deck is read.
  user->CurDeckCardIndex = 5;
  EXPECT_FALSE(user->GetCurDeckCardList());
  user->CurDeckCardIndex = 0;
  EXPECT_EQ((*user->GetCurDeckCardList())[0]->CardID, kKnight);
}

TEST_F(UserStateTest, ADeckOfMoreThanEightIdsKeepsTheFirstEight) {
  user->SetUserData("player", 7, 0, 0, EmptyCollection(),
                    {{kKnight, kKnight, kKnight, kKnight, kKnight, kKnight, kKnight, kArcher, kBanner}});
  ASSERT_EQ(user->UserDeckCard.size(), 1u);
  // The eighth id is the archer and the ninth, the banner, is dropped. Repeated cards keep their
  // own slots.
  EXPECT_EQ(user->UserDeckCard[0][7]->CardID, kArcher);
}

TEST_F(UserStateTest, CountsOfTheCollectionAndTheCardPacks) {
  user->SetUserData("player", 7, 0, 0, EmptyCollection(), {});
  Card(kKnight).SetCardData(kKnight, 12, 1);  // 12 of 10: ready
  Card(kArcher).SetCardData(kArcher, 4, 2);   // 4 of 5
  Card(kBanner).SetCardData(kBanner, 0, 1);   // not owned
  // Works out the progress numbers that the level-up count relies on.
  for (auto& [id, card] : user->CardDataDic) card->CardDataRefresh();
  // This has to follow the refresh, which would overwrite the value. The card's count is 0, so
  // even 99 does not make it ready.
  Card(kBanner).NowCardCount = 99;  // progress of a card not owned does not count
  EXPECT_EQ(user->GetEnableLevelupCardCount(), 1);
  user->CardPackInfoList = {{0, 60000}, {1, 0}, {2, 60001}, {3, -1}};
  // Packs count when their id is above zero, so 60000 and 60001 count while 0 and -1 do not.
  EXPECT_EQ(user->GetValidCardPackCount(), 2);
}

// ---- Emoticons ----

TEST_F(UserStateTest, EmoticonsAreBuiltOnceWithTheFirstSixInUse) {
  // Seven rows are one more than the list in use can take, which shows that it stops at six while
  // the dictionary holds them all.
  TBL::EMOTICONDATA_TABLE::LoadFromJson(R"([{"EmoID": 11}, {"EmoID": 12}, {"EmoID": 13}, {"EmoID": 14},
                                            {"EmoID": 15}, {"EmoID": 16}, {"EmoID": 17}])");
  user->InitializeEmoticonData();
  ASSERT_EQ(user->EmoticonDataDic.size(), 7u);
  ASSERT_EQ(user->UsedEmoticonList.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(user->UsedEmoticonList[i]->EmoticonID, 11 + static_cast<int32_t>(i));
    // Comparing the entries shows that both containers share the same objects, so a change made
    // through one is seen through the other.
    EXPECT_EQ(user->UsedEmoticonList[i], user->EmoticonDataDic.at(11 + static_cast<int32_t>(i)));
  }
  // The emoticon handler fills in ownership; a second call keeps it.
  user->EmoticonDataDic.at(17)->IsHaved = true;
  // A copy of the list is kept to show that the second call neither rebuilds nor reorders it.
  auto used = user->UsedEmoticonList;
  user->InitializeEmoticonData();
  EXPECT_EQ(user->EmoticonDataDic.size(), 7u);
  EXPECT_TRUE(user->EmoticonDataDic.at(17)->IsHaved);
  EXPECT_EQ(user->UsedEmoticonList, used);
}

TEST_F(UserStateTest, FewerThanSixEmoticonRowsFillWhatTheyCan) {
  TBL::EMOTICONDATA_TABLE::LoadFromJson(R"([{"EmoID": 1}, {"EmoID": 2}, {"EmoID": 3}])");
  // Too few rows are not fatal: the list is simply shorter, and a message naming the table is
  // logged.
  engine::log::Capture log;
  user->InitializeEmoticonData();
  EXPECT_EQ(user->EmoticonDataDic.size(), 3u);
  EXPECT_EQ(user->UsedEmoticonList.size(), 3u);
  EXPECT_TRUE(log.Contains("EMOTICONDATA"));
}

// ---- Mail ----

TEST_F(UserStateTest, MailsComeFromTheReceivedListWithTheirValidAttachments) {
  using namespace NetworkTavoril;
  auto message = BuildMessage<S2C_User_Post_Data>([](flatbuffers::FlatBufferBuilder& b) {
    // The attachments are built before the mail because FlatBuffers does not allow a vector to be
    // started inside an unfinished table.
    auto items = b.CreateVector(
        std::vector<flatbuffers::Offset<ItemInfo>>{CreateItemInfo(b, 1, 500), CreateItemInfo(b, 2, 0),
                                                   CreateItemInfo(b, 0, 3), CreateItemInfo(b, 60000, 1)});
    auto first = CreatePostInfo(b, 5, 1, 2, b.CreateString("운영팀"), b.CreateString("보상"),
                                b.CreateString("받으세요"), 1000, 2000, 1, 0, items);
    auto bare = CreatePostInfo(b, 6);  // no texts, no attachments
    auto none = CreatePostInfo(b, 0);  // no id: ignored
    return CreateS2C_User_Post_Data(b, 0, b.CreateVector(std::vector{first, bare, none}));
  });
  // The message is opened from its id and payload, so the mails are read the way received bytes
  // are and not from the builder.
  auto received = ReceivedMessage::Open(message.id, message.payload);
  ASSERT_TRUE(received);
  auto view = received->As<S2C_User_Post_Data>();
  ASSERT_TRUE(view);
  for (const auto& post : ReadRecords((*view)->PostInfoList())) user->AddPostInfo(&post);
  user->AddPostInfo(nullptr);

  // Of three posts and a null pointer, the post without an id and the null add nothing.
  ASSERT_EQ(user->UserPostInfoList.size(), 2u);
  const UserPostInfo& mail = user->UserPostInfoList[0];
  EXPECT_EQ(mail.PostID, 5);
  EXPECT_EQ(mail.SenderName, "운영팀");
  EXPECT_EQ(mail.Title, "보상");
  EXPECT_EQ(mail.Contents, "받으세요");
  EXPECT_EQ(mail.ReceiveTime, 1000);
  EXPECT_EQ(mail.ExpiredTime, 2000);
  EXPECT_TRUE(mail.Read);
  // Of the four attachments, the one with count 0 and the one with id 0 are left out, and the
  // order of the others is kept.
  EXPECT_THAT(mail.ItemInfoList, ElementsAre(UserItemInfo(1, 500), UserItemInfo(60000, 1)));
  // Text fields missing from the message become empty strings.
  EXPECT_TRUE(user->UserPostInfoList[1].SenderName.empty());
  EXPECT_FALSE(user->UserPostInfoList[1].Read);

  user->SetPostReadInfo(6);
  // Id 0 matches no mail, so marking it as read has no effect.
  user->SetPostReadInfo(0);
  EXPECT_TRUE(user->GetPostInfo(6)->Read);
  EXPECT_EQ(user->GetPostInfo(0), nullptr);
  EXPECT_EQ(user->GetPostInfo(77), nullptr);
}

// ---- Cooperation ----

TEST_F(UserStateTest, CooperationRewardsOfTheThemeAndTheLastReceivedRound) {
  TBL::COOPREWARDDATA_TABLE::LoadFromJson(R"([
    {"ID": 1, "CoopThemeID": 3, "RewardRound": 1, "RewardID": 1},
    {"ID": 2, "CoopThemeID": 100, "RewardRound": 2, "RewardID": 1},
    {"ID": 3, "CoopThemeID": 100, "RewardRound": 4, "RewardID": 2},
    {"ID": 4, "CoopThemeID": 100, "RewardRound": 6, "RewardID": 60000}])");
  // Collects the three reward rows of theme 100 and leaves out the one of theme 3.
  user->SetCooperationThemeID(100);
  EXPECT_EQ(user->CooperationThemeID(), 100);
  ASSERT_EQ(user->CooperationRoundRewardList.size(), 3u);
  // The argument is a position in the list and not a round number: position 2 is the row for round
  // 6.
  EXPECT_EQ(user->GettCooperationRoundRewardInfo(2)->RewardID, 60000);
  EXPECT_FALSE(user->GettCooperationRoundRewardInfo(3));
  EXPECT_FALSE(user->GettCooperationRoundRewardInfo(-1));
  // Gives the highest reward round that is not above the cleared one, so 5 gives 4 and 60 gives 6.
  // Below the first reward round it still gives that round, 2.
  for (auto [cleared, last] :
       std::initializer_list<std::pair<int32_t, int32_t>>{{0, 2}, {3, 2}, {4, 4}, {5, 4}, {6, 6}, {60, 6}}) {
    SCOPED_TRACE(cleared);
    user->CurrentCooperationClearedRound = cleared;
    EXPECT_EQ(user->GetLastReceivedCooperationRewardRound(), last);
  }
  // The loop left 60 in the field, and a lower round does not take it back.
  user->UpdateCooperationClearedRound(3);
  EXPECT_EQ(user->CurrentCooperationClearedRound, 60);
  // No rows belong to this theme, so the list is empty and the last round is 0.
  user->SetCooperationThemeID(42);
  EXPECT_EQ(user->GetLastReceivedCooperationRewardRound(), 0);
}

// ---- Tutorial ----

class RecordingSender : public IUserRequestSender {
 public:
  // Keeps what would be sent, so a test can check both the value and the number of calls.
  void SendUserTutorialUpdate(int32_t step) override { sent.push_back(step); }
  std::vector<int32_t> sent;
};

struct TutorialCase {
  int32_t before;
  TutorialID step;
  // Expected value of both the finished flag and the flag for sending the first battle modes.
  bool finishedNow;
};

TEST_F(UserStateTest, TheStepThatFinishesTheTutorialMarksTheBattlesAfterIt) {
  // The step before matters as much as the new one: from 0 the end step sets the flags, while from
  // 2 or 64 the same step does not.
  for (auto [before, step, finishedNow] : std::initializer_list<TutorialCase>{
           {0, TutorialID::CreateNicName, false},
           {1 | 4 | 8 | 16 | 32, TutorialID::EndTutorial, true},
           {1 | 4, TutorialID::SkipTutorial, true},
           {0, TutorialID::EndTutorial, true},
           {64, TutorialID::QuestionnaireComplete, false},
           {2, TutorialID::EndTutorial, false},  // finished in an earlier run
           {64, TutorialID::EndTutorial, false},
       }) {
    SCOPED_TRACE(before);
    RecordingSender sender;
    UserInfoManager::requestSender = &sender;
    // Init clears the flags that an earlier case may have set, and it runs before the starting
    // step is written so that it cannot erase it.
    user->Init();
    user->tutorialStep = before;
    user->SetTutorialStep(step);
    EXPECT_EQ(user->tutorialStep, before | static_cast<int32_t>(step));
    // One request is sent, holding the combined bits and not just the new step.
    EXPECT_THAT(sender.sent, ElementsAre(before | static_cast<int32_t>(step)));
    EXPECT_EQ(user->IsTotorialFinishUser, finishedNow);
    EXPECT_EQ(user->NeedSendFirstBattleModeInfo, finishedNow);
  }
}

TEST_F(UserStateTest, TutorialBitsWithoutASenderAreKeptAndLogged) {
  engine::log::Capture log;
  // Here no sender is set by the test: the bit is kept on the player and a message is logged in
  // place of the request.
  user->SetTutorialStep(TutorialID::MazeEnd);
  EXPECT_TRUE(user->CheckTutorial(TutorialID::MazeEnd));
  EXPECT_TRUE(user->CheckTutorial(4 | 8));
  EXPECT_FALSE(user->CheckTutorial(TutorialID::LobbyEnd));
  EXPECT_TRUE(log.Contains("not sent"));
  // The low six bits together (63) and 64 alone do not count as ended, while 65 and 128 do.
  for (auto [bits, ended] :
       std::initializer_list<std::pair<int32_t, bool>>{{63, false}, {64, false}, {65, true}, {128, true}}) {
    user->tutorialStep = bits;
    EXPECT_EQ(user->EndTutorial(), ended) << bits;
  }
}

// ---- Options ----

GameOptionInfo EveryValueChanged() {
  // The volumes 20 and 70 differ both from a new object's 80 and 60 and from the 100 and 50 used
  // for missing device values, so an option that was not stored or read shows up.
  GameOptionInfo o;
  o.Game_FixedFrame = 30;
  o.Game_ScreenShake = false;
  o.Game_ShowFPS = true;
  o.Game_EffectSoundVolume = 20;
  o.Game_BGMSoundVolume = 70;
  o.Push_All = o.Push_Event = o.Push_Night = o.Push_Game = true;
  o.Push_CardPackUnLock = o.Push_Season = o.Push_DailyGift = true;
  return o;
}

TEST_F(UserStateTest, OptionsRoundTripThroughThePreferencesAndApplyWhenRead) {
  user->InitializeClientGameOption();
  user->SaveUserGameOptionInfo(EveryValueChanged());
  EXPECT_EQ(user->UserGameOptionInfo, EveryValueChanged());
  DeviceConfigManager::Reset();  // the store writes its changes when it closes
  // With both singletons gone, the options read below can only come from the stored preferences.
  UserInfoManager::Reset();

  auto* sound = SoundManager::Instance();
  // The sound sources are set up before the options are read, because reading them also applies
  // the volumes.
  sound->InitSoundManager();
  // Cleared first, so that the true value checked later must come from the stored option.
  AppInit::ShowFrameLog = false;
  user = UserInfoManager::Instance();
  user->InitializeClientGameOption();
  EXPECT_EQ(user->GetUserGameOptionInfo(), EveryValueChanged());
  EXPECT_EQ(world.TargetFrameRate(), 30);
  EXPECT_TRUE(AppInit::ShowFrameLog) << "the application root's frame-rate label follows the stored option";
  // The stored percentage scales the default volume, so 70 gives 0.7 of it.
  EXPECT_FLOAT_EQ(sound->BGMAudioSource->Volume(), 0.7f * sound->DefaultBGMSoundVolume);
  EXPECT_FLOAT_EQ(sound->EffectAudioSource->Volume(), 0.2f * sound->DefaultEffectSoundVolume);
}

TEST_F(UserStateTest, OptionsMissingOnTheDeviceTakeTheirDefaults) {
  auto& config = DeviceConfigManager::Instance();
  // 250 is above the percentage range and is held at 100.
  config.SetInt(DeviceConfigKey::EFFECTSOUNDVOL, 250);
  config.SetInt(DeviceConfigKey::SCREENSHAKE, 2);  // on only when it holds 1
  user->InitializeClientGameOption();
  // Values without a key take the device defaults, which differ from those of a new object: music
  // is 50 here and not 60.
  GameOptionInfo expected;
  expected.Game_FixedFrame = 60;
  expected.Game_ScreenShake = false;
  expected.Game_EffectSoundVolume = 100;
  expected.Game_BGMSoundVolume = 50;
  EXPECT_EQ(user->UserGameOptionInfo, expected);
}

TEST_F(UserStateTest, SavingOptionsWritesOnlyWhatChanged) {
  const auto file = world.DataFolder() / "preferences.json";
  user->InitializeClientGameOption();
  user->SaveUserGameOptionInfo(user->GetUserGameOptionInfo());
  auto& config = DeviceConfigManager::Instance();
  // Forces out any pending change, so a missing file proves that the save left nothing to write.
  config.Flush();
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed, nothing written";

  GameOptionInfo quieter = user->GetUserGameOptionInfo();
  quieter.Game_BGMSoundVolume = 10;
  quieter.Push_DailyGift = true;
  user->SaveUserGameOptionInfo(quieter);
  EXPECT_EQ(user->UserGameOptionInfo, quieter);
  // The fallback -1 cannot be mistaken for a stored value, so the check also shows that the key
  // exists.
  EXPECT_EQ(config.GetInt(DeviceConfigKey::BGMSOUNDVOL, -1), 10);
  EXPECT_EQ(config.GetInt(DeviceConfigKey::DAILYGIFTPUSH, -1), 1);
  // Unchanged options leave no key behind, so later reads still fall back to their defaults.
  for (auto key : {DeviceConfigKey::FPS, DeviceConfigKey::SCREENSHAKE, DeviceConfigKey::EFFECTSOUNDVOL,
                   DeviceConfigKey::ALLPUSH})
    EXPECT_FALSE(config.HasKey(key)) << key;
}

// ---- Whole state ----

TEST_F(UserStateTest, InitReadsTheCardPackConstantsAndClearsTheRunsState) {
  // Each group of state is given a value first, so that a field Init failed to clear would show.
  user->m_iGold = 5;
  user->UserName = "old";
  user->AddUserTicketItemInfo(201, 1, 1, 1);
  user->IsTotorialFinishUser = user->NeedSendFirstBattleModeInfo = true;
  user->CurrentCooperationThemeID = 100;
  user->CooperationRoundRewardList.push_back({1, 1});
  user->Init();
  EXPECT_EQ(user->m_iGold, 0);
  EXPECT_TRUE(user->UserName.empty());
  EXPECT_TRUE(user->DicUserTicketItemList.empty());
  EXPECT_FALSE(user->IsTotorialFinishUser);
  EXPECT_FALSE(user->NeedSendFirstBattleModeInfo);
  EXPECT_EQ(user->CurrentCooperationThemeID, 0);
  EXPECT_TRUE(user->CooperationRoundRewardList.empty());
  // These two are read from the constants during Init and are not zeroed with the rest.
  EXPECT_EQ(user->CardPackDirectCashOpenTime, 600);
  EXPECT_EQ(user->CardPackOpenCashAmount, 6);
  EXPECT_EQ(user->UserGameOptionInfo.Game_FixedFrame, 60) << "options come from the device";
  user->m_iJewel = 1234567;
  EXPECT_EQ(user->Jewel_txt(), "1,234,567");
}

TEST_F(UserStateTest, TooltipsReadThePlayerWhileTheStateLives) {
  user->SetUserData("player", 7, 0, 0, EmptyCollection(), {});
  user->m_iClass = 4;
  EXPECT_EQ(TooltipManager::UserClass(), 4);
  auto icons = TooltipManager::FindUserCard(kKnight);
  ASSERT_TRUE(icons);
  EXPECT_EQ(icons->ratingIconPath, "rating_1");
  EXPECT_EQ(icons->classIconPath, "class_1");
  // A card outside the collection has no icons to give.
  EXPECT_FALSE(TooltipManager::FindUserCard(kSlime));
  UserInfoManager::Reset();
  // The tooltip's pointer to the player is checked after one step of the world, and from then on
  // the class reads as 0.
  world.Step();
  EXPECT_EQ(TooltipManager::userInfo, nullptr);
  EXPECT_EQ(TooltipManager::UserClass(), 0);
}

}  // namespace
}  // namespace tavoril::testing_user
