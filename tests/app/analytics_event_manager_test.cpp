/*
 * Checks the analytics events by their names, their ordered parameter lists and the log file they
 * are written to. The fixture pins the local clock and takes the manager's single instance inside
 * a fresh world, so dates are exact and the log starts out absent. The tests then send events and
 * look at the latest one through Last(). USERINFO and DATEINFO lead each list, so an event's own
 * parameters start at index 2.
 */
#include "app/services/analytics_event_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/system_def.h"
#include "engine/io/files.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

using Params = AnalyticsEventManager::Parameters;

// The clock hook and the manager are process-wide, so TearDown puts both back; otherwise the next
// test would see this one's user id, limits and events.
struct AnalyticsFixture : ::testing::Test {
  engine::TestWorld world;
  AnalyticsEventManager* ae = nullptr;
  void SetUp() override {
    SystemDef::localNow = [] { return DateTime::From(2026, 3, 4, 15, 6, 7); };
    ae = AnalyticsEventManager::Instance();
  }
  void TearDown() override {
    SystemDef::localNow = nullptr;
    AnalyticsEventManager::Reset();
  }
  // Needs at least one event sent, as back() on an empty list is undefined.
  const AnalyticsEventManager::SentEvent& Last() { return ae->SentEvents().back(); }
};

// Before a user id is set the UID part is empty, and the level numbers come from each call. The
// hour is written in 24-hour form with AM or PM after it, so 15 o'clock reads "15:06:07 PM".
TEST_F(AnalyticsFixture, EveryEventStartsWithTheUserAndTheDate) {
  ae->SendAE_ClassLevelUP(7, 12);
  EXPECT_EQ(Last().name, "sr_class_levelup");
  EXPECT_EQ(Last().parameters,
            (Params{{"USERINFO", "UID:,CL:7,SL12"}, {"DATEINFO", "2026-03-04 15:06:07 PM"}}));
  ae->SetUserInfo("u-42");
  ae->SetUserInfo("");  // an empty id leaves it
  ae->SendAE_CardLevelUP(1, 2, 1001, 5);
  EXPECT_EQ(Last().parameters, (Params{{"USERINFO", "UID:u-42,CL:1,SL2"},
                                       {"DATEINFO", "2026-03-04 15:06:07 PM"},
                                       {"CARDID", "1001"},
                                       {"CARDLEVEL", "5"}}));
}

TEST_F(AnalyticsFixture, BattleEventsWaitForSendingToBeEnabledAndForARecord) {
  AE_BattleResultInfo info;
  info.BattleType = NetworkTavoril::BattleZoneType_PVP_Matching;
  ae->SendAE_BattleResult(&info);
  ae->SendAE_BattleGiveup(1, 1, NetworkTavoril::BattleZoneType_PVE, 3);
  ae->SendAE_DisconnectServer(1, 1);
  ae->SendAE_DozozLevelUP(1, 1);  // not gated
  // The three battle events sent before Initialize are dropped, not queued; the level-up is the
  // one that got through.
  ASSERT_EQ(ae->SentEvents().size(), 1u);
  ae->Initialize();
  // A null record sends nothing even once sending is enabled, so the count stays at 1.
  ae->SendAE_BattleResult(nullptr);
  EXPECT_EQ(ae->SentEvents().size(), 1u);
  ae->SendAE_BattleGiveup(1, 1, NetworkTavoril::BattleZoneType_PVE, 3);
  EXPECT_EQ(Last().parameters.back(), (std::pair<std::string, std::string>{"ROUND", "3"}));
  EXPECT_EQ(Last().parameters[2].second, "PVE");
  ae->SendAE_DisconnectServer(1, 1);
  EXPECT_EQ(Last().name, "sr_disconnectserver");
}

TEST_F(AnalyticsFixture, BattleResultListsEachDeckCardCountingFromOne) {
  ae->Initialize();
  AE_BattleResultInfo info;
  info.BattleType = NetworkTavoril::BattleZoneType_PVP_Matching;
  info.MapID = 3;
  info.LastRound = 4;
  info.IsWin = true;
  info.ChangeTrophy = -12;
  info.MatchAI = true;
  ae->SendAE_BattleResult(&info);
  // With no deck cards the event has no DECKCARD_ entry at all, rather than empty ones.
  for (auto& [k, v] : Last().parameters) EXPECT_EQ(k.rfind("DECKCARD_", 0), std::string::npos);
  info.DeckCardInfos = {{11, 1}, {12, 2}, {13, 3}};
  ae->SendAE_BattleResult(&info);
  // Skips the two common entries and compares the rest in order, so a parameter that moves fails
  // the test too.
  Params p(Last().parameters.begin() + 2, Last().parameters.end());
  EXPECT_EQ(p, (Params{{"BATTLEZONE", "PVP_Matching"},
                       {"MAP", "3"},
                       {"LASTROUND", "4"},
                       {"WIN", "True"},
                       {"DECKCARD_1", "11[1]"},
                       {"DECKCARD_2", "12[2]"},
                       {"DECKCARD_3", "13[3]"},
                       {"CARDCREATE", "0"},
                       {"CARDDESTROY", "0"},
                       {"SOULCHARGE", "0"},
                       {"SOULGIVE", "0"},
                       {"CHANGETROPHY", "-12"},
                       {"USEDAUTO", "False"},
                       {"MATCHAI", "True"}}));
}

TEST_F(AnalyticsFixture, FirstPlayAndRewardsAndTheLogFile) {
  ae->SendAE_FirstPlayBattleMode(1, 1, true, NetworkTavoril::BattleZoneType_Coop_Friendly, "GooglePlay");
  EXPECT_EQ(
      Params(Last().parameters.begin() + 2, Last().parameters.end()),
      (Params{{"SKIPTUTORIAL", "True"}, {"BATTLEZONE", "Coop_Friendly"}, {"SOCIALTYPE", "GooglePlay"}}));
  ae->SendAE_QuestReward(1, 1, 900001, 250, false);
  EXPECT_EQ(Params(Last().parameters.begin() + 2, Last().parameters.end()),
            (Params{{"REWARDID", "900001"}, {"REWARDCOUNT", "250"}, {"DAILYQUEST", "False"}}));
  ae->SendAE_SeasonPassReward(1, 1, 9);
  EXPECT_EQ(Last().parameters.back().second, "9");
  auto text = engine::io::ReadFile(world.DataFolder() / AnalyticsEventManager::kLogFile);
  ASSERT_TRUE(text);
  // Each event is one line ended by a newline, and three were sent in this test.
  EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 3);
  EXPECT_NE(text->find("\"sr_quest_reward\""), std::string::npos);
}

TEST_F(AnalyticsFixture, MorningTimesTakeAm) {
  // Replaces the fixture's clock. Hour 0 stays "00" instead of turning into 12.
  SystemDef::localNow = [] { return DateTime::From(2026, 1, 2, 0, 5, 9); };
  EXPECT_EQ(AnalyticsEventManager::GetCurrentDateString(), "2026-01-02 00:05:09 AM");
}

TEST_F(AnalyticsFixture, KeepsTheLatestEventsAndRollsTheLogOverAtItsSize) {
  ae->SetSentEventLimit(2);
  for (int tier = 1; tier <= 5; ++tier) ae->SendAE_SeasonPassReward(1, 1, tier);
  // With a limit of 2, tiers 1 to 3 have been pushed out and 4 and 5 remain, while the total still
  // counts all five.
  ASSERT_EQ(ae->SentEvents().size(), 2u);
  EXPECT_EQ(ae->SentEvents().front().parameters.back().second, "4");
  EXPECT_EQ(Last().parameters.back().second, "5");
  EXPECT_EQ(ae->TotalSentEvents(), 5u);

  const auto log = world.DataFolder() / AnalyticsEventManager::kLogFile;
  const auto old = world.DataFolder() / AnalyticsEventManager::kOldLogFile;
  // The five events above are already in the log. Removing it lets the next event's file size give
  // the length of one line.
  std::filesystem::remove(log);
  ae->SendAE_SeasonPassReward(1, 1, 1);
  const auto lineBytes = std::filesystem::file_size(log);
  // The clock, the user and the one-digit tiers are the same for the events below, so their lines
  // are equally long and twice the length is exactly two lines.
  ae->SetLogRollBytes(lineBytes * 2);  // room for two lines
  auto lines = [](const std::filesystem::path& p) {
    auto text = engine::io::ReadFile(p);
    // -1 tells a missing file from an empty one, which gives 0.
    return text ? std::count(text->begin(), text->end(), '\n') : -1;
  };
  ae->SendAE_SeasonPassReward(1, 1, 2);
  // The second line fills the log exactly to its limit, and that does not roll it yet.
  EXPECT_EQ(lines(log), 2);
  EXPECT_FALSE(std::filesystem::exists(old));
  ae->SendAE_SeasonPassReward(1, 1, 3);  // would pass the size: the log starts anew
  EXPECT_EQ(lines(log), 1);
  EXPECT_EQ(lines(old), 2);
  ae->SendAE_SeasonPassReward(1, 1, 4);
  // Tier 4 joins tier 3 in the log and tier 5 then rolls it, so the old log holds 3 and 4 and the
  // earlier pair 1 and 2 is gone.
  ae->SendAE_SeasonPassReward(1, 1, 5);  // the next roll replaces the old log
  EXPECT_EQ(lines(log), 1);
  EXPECT_EQ(lines(old), 2);
  auto text = engine::io::ReadFile(old);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("[\"TIER\",\"4\"]"), std::string::npos);
  EXPECT_EQ(text->find("[\"TIER\",\"2\"]"), std::string::npos);
}

}  // namespace
}  // namespace tavoril
