// A whole maze battle of the sample catalogue with automatic play on, against the scripted battle
// server over the loopback (testing/maze_battle.h): three rounds of card setup, fight, report and
// round result, then the battle's result sequence.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/services/analytics_event_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/slot.h"
#include "battle/screen/battle_result_info.h"
#include "protocol/messages.h"
#include "testing/maze_battle.h"
#include "testing/recording_battle_ui.h"
#include "tests/net/net_fixture.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using Lines = std::vector<std::string>;

template <typename T>
uint16_t IdOf() {
  return MessageTraits<T>::id;
}

std::string Line(const loopback::ReceivedFrame& f) {
  static const std::map<uint16_t, std::string> named{
      {IdOf<NT::C2S_Battle_Zone_Enter>(), "enter"},
      {IdOf<NT::C2S_Battle_Zone_Load_Complete>(), "load complete"},
      {IdOf<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>(), "draw complete"},
      {IdOf<NT::C2S_Battle_Zone_CharacterLoad_Complete>(), "characters loaded"},
      {IdOf<NT::C2S_Battle_Zone_Round_Result_Complete>(), "round released"},
      {IdOf<NT::C2S_Battle_Zone_Round_End_Complete>(), "round end complete"}};
  auto it = named.find(f.id);
  return it != named.end() ? it->second : loopback::ScriptedBattleServer::Describe(f);
}

struct MazeRun {
  std::vector<replay::StepDigest> digests;
  std::vector<replay::SentFrame> sent;
  Lines requests;
};

// Plays the battle to its result popup; `atEnd` looks at it before it goes.
MazeRun Play(uint64_t seed, const std::function<void(replay::MazeBattle&)>& atEnd = {}) {
  MazeRun run;
  NetClient client;
  replay::MazeBattle maze(client.world, {.seed = seed});
  while (!maze.Done()) {
    maze.Step();
    run.digests.push_back(maze.Battle().Digest());
  }
  EXPECT_TRUE(maze.ResultShown()) << "stopped on frame " << maze.Battle().Frame();
  EXPECT_EQ(maze.Failures(), Lines{});
  EXPECT_EQ(maze.ServerFailures(), Lines{});
  run.sent = maze.Battle().Sent();
  for (const auto& f : maze.Server().Requests()) run.requests.push_back(Line(f));
  if (atEnd) atEnd(maze);
  return run;
}

const Lines kFightAndReport{"skip true", "characters loaded", "characters loaded",
                            "round end Red draw false perfect false"};

Lines Round(Lines setup, bool last = false) {
  Lines lines{"draw complete"};
  lines.insert(lines.end(), setup.begin(), setup.end());
  lines.insert(lines.end(), kFightAndReport.begin(), kFightAndReport.end());
  if (!last) lines.insert(lines.end(), {"round released", "round end complete"});
  return lines;
}

// By hand, from the agent's rules on the sample's cards (class-1 character 1001000 goes to line
// 3, cell 12; class-3 1006000 to line 4, cell 17; room for 3 characters). Round 1: hand 0 onto
// the equal hand 1, the upgrade (hand 3) onto the first grade-1 character in the hand (2), both
// characters into the first empty cells, then to their lines, strongest first. Round 2 (hard): the
// new character fills the last room and, 12 being settled, goes beside it to 13; the buff support
// goes to the seeded one of the three (seed 5: the first, 12). Round 3 (boss): the new 1006000
// combines onto the board's; everything already stands in its line. The server starts each fight
// on the skip; both Plays of a fight start its banner, whose end reports the characters loaded.
TEST(MazeBattle, ThreeRoundsOfAutomaticPlayRunThroughTheirFightsToTheMazeResult) {
  Lines wanted{"enter", "load complete"};
  for (const Lines& round : {Round({"combine Deck 1 <- Deck 0", "support Deck 2 <- Deck 3", "swap Battle 0 <- Deck 1",
                                    "swap Battle 1 <- Deck 2", "swap Battle 12 <- Battle 0", "swap Battle 17 <- Battle 1"}),
                             Round({"swap Battle 0 <- Deck 1", "swap Battle 13 <- Battle 0", "support Battle 12 <- Deck 0"}),
                             Round({"combine Battle 17 <- Deck 0"}, true)})
    wanted.insert(wanted.end(), round.begin(), round.end());

  const MazeRun run = Play(5, [](replay::MazeBattle& maze) {
    RecordingBattleUI& ui = maze.Battle().UI();
    BattleManager& bm = maze.Battle().Manager();
    EXPECT_EQ(ui.CountOf("StartNormalRound"), 1u);
    EXPECT_EQ(ui.CountOf("StartBattleRound"), 2u);  // the hard round and the boss round
    EXPECT_EQ(ui.CountOf("PlayBattleRoundResultEffect"), 3u);
    EXPECT_EQ(bm.m_iBattleRound, 3);
    EXPECT_TRUE(bm.UsedAutoBattle);

    // The slots as the server's answers left them: the combined and supported characters.
    for (int cell : {12, 13, 17}) {
      SCOPED_TRACE(cell);
      const loopback::ScriptedBattleServer::Card card = maze.Server().BoardAt(cell);
      EXPECT_EQ(ui.UIWorldSlotList[cell]->m_CardInfo.m_iCardID, card.id);
      EXPECT_EQ(ui.UIWorldSlotList[cell]->m_CardInfo.m_iCardGrade, card.grade);
    }
    EXPECT_EQ(maze.Server().BoardAt(12).grade, 2);
    EXPECT_EQ(maze.Server().BoardAt(12).supports.size(), 1u);  // the buff
    EXPECT_EQ(maze.Server().BoardAt(17).grade, 2);
    EXPECT_EQ(maze.Server().BoardAt(17).supports.size(), 1u);  // the upgrade

    EXPECT_EQ(ui.CountOf("ShowBattleResultPopup"), 1u);
    const auto* shown = dynamic_cast<const BattleMazeResultInfo*>(ui.shownResult.get());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->Win);
    EXPECT_EQ(shown->timesapn, 95);
    EXPECT_EQ(shown->UseCardCount, 8);
    ASSERT_EQ(shown->itemInfoList.size(), 1u);
    EXPECT_EQ(shown->itemInfoList[0].ItemID, 1);
    EXPECT_EQ(shown->itemInfoList[0].ItemCount, 300);
    EXPECT_EQ(shown->PerfectCount, 0);
    // Auto play is only offered in a maze cleared before: cleared again, it is listed once.
    EXPECT_EQ(UserInfoManager::Instance()->MazeClearList, std::vector<int32_t>{replay::MazeBattle::kMazeId});

    const auto& events = AnalyticsEventManager::Instance()->SentEvents();
    size_t results = 0;
    std::map<std::string, std::string> p;
    for (const auto& e : events)
      if (e.name == AnalyticsEvent::BATTLE_RESULT) {
        ++results;
        p = {e.parameters.begin(), e.parameters.end()};
      }
    EXPECT_EQ(results, 1u);
    for (auto [key, value] : std::initializer_list<std::pair<const char*, std::string>>{
             {"BATTLEZONE", "PVE"},
             {"MAP", "10001"},
             {"LASTROUND", "3"},
             {"WIN", "True"},
             {"DECKCARD_1", "1001000[1]"},
             {"DECKCARD_4", "2001000[1]"},
             {"CARDCREATE", std::to_string(bm.CardCreateCount)},
             {"CARDDESTROY", std::to_string(bm.CardDestroyCount)},
             {"SOULCHARGE", std::to_string(bm.SoulChargeCount)},
             {"SOULGIVE", std::to_string(bm.SoulGiveCount)},
             {"CHANGETROPHY", "0"},
             {"USEDAUTO", "True"}}) {
      SCOPED_TRACE(key);
      EXPECT_EQ(p[key], value);
    }
    // Automatic play sets up cards but neither charges nor gives soul points, nor makes or
    // destroys cards.
    EXPECT_EQ(p["CARDCREATE"] + p["CARDDESTROY"] + p["SOULCHARGE"] + p["SOULGIVE"], "0000");
  });
  EXPECT_EQ(run.requests, wanted);
}

TEST(MazeBattle, OneSeedGivesTheSameStepsAndTheSameRequestsOnTheSameFrames) {
  const MazeRun first = Play(5);
  const MazeRun second = Play(5);
  ASSERT_GT(first.digests.size(), 1000u);
  EXPECT_EQ(replay::FirstDifference(first.digests, second.digests), std::nullopt);
  ASSERT_EQ(first.sent.size(), second.sent.size());
  for (size_t i = 0; i < first.sent.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(first.sent[i].frame, second.sent[i].frame);
    EXPECT_EQ(first.sent[i].id, second.sent[i].id);
    EXPECT_EQ(first.sent[i].payload, second.sent[i].payload);
  }
}

// The hard round's support goes to the n-th of the three characters, n drawn from the fight's
// own stream, whose state there depends on the seed and on everything round 1 drew.
TEST(MazeBattle, InTheHardRoundTheSeedPicksTheCharacterThatTakesTheBuffSupport) {
  struct Pick {
    uint64_t seed;
    std::string support;
  };
  for (const Pick& pick : {Pick{5, "support Battle 12 <- Deck 0"}, Pick{3, "support Battle 13 <- Deck 0"},
                           Pick{1, "support Battle 17 <- Deck 0"}}) {
    SCOPED_TRACE(pick.seed);
    const MazeRun run = Play(pick.seed);
    Lines supports;
    for (const std::string& line : run.requests)
      if (line.starts_with("support Battle")) supports.push_back(line);
    EXPECT_EQ(supports, Lines{pick.support});
  }
}

}  // namespace
}  // namespace tavoril
