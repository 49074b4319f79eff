// The end-of-battle sequences: the banner, the outcome, the player's progress, the analytics event
// and the result popup's record.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/services/analytics_event_manager.h"
#include "battle/screen/battle_result_info.h"
#include "tests/battle/flow/battle_result_fixture.h"

namespace tavoril {
namespace {

using Items = std::vector<std::pair<int32_t, int32_t>>;
// One changed quest as a test lists it, in the order slot, id, count: {2, 600, 4} is quest 600 in
// slot 2 with a count of 4. The state is not part of it, since QuestList marks each entry as done.
struct Quest {
  uint8_t slot;
  int32_t id;
  uint8_t count;
};

// Writes the items into the builder in the order given and returns their offsets. Flatbuffers
// cannot build a table inside another, so this has to run before the table that refers to the list
// is started.
std::vector<flatbuffers::Offset<NT::ItemInfo>> ItemList(FB& b, const Items& items) {
  std::vector<flatbuffers::Offset<NT::ItemInfo>> list;
  for (auto [id, count] : items) list.push_back(NT::CreateItemInfo(b, id, count));
  return list;
}

std::vector<flatbuffers::Offset<NT::QuestInfo>> QuestList(FB& b, const std::vector<Quest>& quests) {
  std::vector<flatbuffers::Offset<NT::QuestInfo>> list;
  for (auto q : quests) list.push_back(NT::CreateQuestInfo(b, q.slot, q.id, NT::QuestState_Done, q.count));
  return list;
}

// Delivers the result message used for both maze and co-op zones; the zone set beforehand decides
// how it is read. The fixed 12 and 3 come back in the record as UseCardCount and PerfectCount.
// Without quests a null is passed, which leaves the field out of the message instead of sending an
// empty list.
void MazeResult(bool win, const Items& items, int32_t playTime, int32_t clearedMaze, uint8_t maxCoopRound,
                const std::vector<Quest>& quests = {}) {
  Deliver<NT::S2C_Battle_Zone_Battle_Result>([&](FB& b) {
    auto rewards = ItemList(b, items);
    auto changed = QuestList(b, quests);
    return NT::CreateS2C_Battle_Zone_Battle_ResultDirect(b, win, &rewards, playTime, 12, nullptr,
                                                         quests.empty() ? nullptr : &changed, clearedMaze,
                                                         maxCoopRound, 3);
  });
}

// The PvP counterpart of MazeResult: it names a winning team rather than a win flag, and its fixed
// 2 comes back as PerfectCount.
void PvpResult(NT::BattleTeamType winTeam, const Items& items, const std::vector<Quest>& quests = {}) {
  Deliver<NT::S2C_Battle_Zone_PVPBattle_Result>([&](FB& b) {
    auto rewards = ItemList(b, items);
    auto changed = QuestList(b, quests);
    return NT::CreateS2C_Battle_Zone_PVPBattle_ResultDirect(b, winTeam, &rewards,
                                                            quests.empty() ? nullptr : &changed, 2);
  });
}

struct BattleResultSequenceTest : BattleResultFixture {
  void SetUp() override {
    BattleResultFixture::SetUp();
    // Items 40 and 41 share type 21, which the tests expect to be counted as trophies, while item
    // 1 has another type. Item 77 has no row on purpose.
    TBL::ITEMDATA_TABLE::LoadFromJson(
        R"([{"ItemID": 1, "ItemType": 1}, {"ItemID": 40, "ItemType": 21}, {"ItemID": 41, "ItemType": 21}])");
    AnalyticsEventManager::Instance()->EnableSendEvent = true;
  }
  void TearDown() override {
    AnalyticsEventManager::Reset();
    BattleResultFixture::TearDown();
  }
  // The sequence runs behind the end banner.
  void Finish() { world.Advance(RecordingBattleUI::kBattleEndSeconds + 0.2f, kFrame); }
  // Reads the record handed to the popup as the concrete type the test expects. A missing record
  // or one of the other type fails the test, yet an empty record is returned so that the caller's
  // remaining checks run without a null dereference.
  template <typename Record>
  const Record& Shown() const {
    auto* record = dynamic_cast<const Record*>(ui->shownResult.get());
    EXPECT_NE(record, nullptr);
    // Static because a reference to it is returned and must outlive the call.
    static const Record none;
    return record ? *record : none;
  }
  // Looks at the last event only. If none was sent, or the last one has another name, the map is
  // empty, so a lookup gives an empty string and the comparison fails.
  static std::map<std::string, std::string> LastAnalytics() {
    auto& sent = AnalyticsEventManager::Instance()->SentEvents();
    if (sent.empty() || sent.back().name != AnalyticsEvent::BATTLE_RESULT) return {};
    return {sent.back().parameters.begin(), sent.back().parameters.end()};
  }
};

TEST_F(BattleResultSequenceTest, APvpResultWithoutAWinningTeamIsALossAndTheOtherSideShowsTheWin) {
  // With auto play on, the result is expected to press the auto button exactly once.
  bm->battleUI->Auto = true;
  PvpResult(NT::BattleTeamType_None, {});
  EXPECT_EQ(ui->CountOf("OnClickAutoButton"), 1u);
  EXPECT_EQ(ui->CountOf("PlayBattleEndEffect"), 1u);
  // Stops 0.2 seconds short of the banner's end, where the popup must still be absent; Finish then
  // goes well past it.
  world.Advance(RecordingBattleUI::kBattleEndSeconds - 0.2f, kFrame);
  EXPECT_TRUE(ui->CallsOf("ShowBattleResultPopup").empty());  // behind the banner
  Finish();
  EXPECT_EQ(Triggers(ui->myAni), (std::vector<std::string>{"Game_lose"}));
  EXPECT_EQ(Triggers(ui->enemyAni), (std::vector<std::string>{"Game_Win"}));
  EXPECT_EQ(myStone->ArgsOf("PlayPlatformCharacterBattleResult"), (std::vector<std::string>{"false"}));
  EXPECT_EQ(otherStone->ArgsOf("PlayPlatformCharacterBattleResult"), (std::vector<std::string>{"true"}));
  EXPECT_FALSE(Shown<BattlePVPResultInfo>().Win);
  EXPECT_EQ(Shown<BattlePVPResultInfo>().PerfectCount, 2);
  EXPECT_EQ(UiArgs("ShowBattleResultPopup"), (std::vector<std::string>{"pvp,BattleUI/UICanvas/SafeArea"}));
  ASSERT_TRUE(bm->resultPopup);
  EXPECT_EQ(bm->resultPopup->Name(), "BattleResultPopup");
  EXPECT_EQ(UIManager::Instance()->PrevGameType(), PlayGameType::PVP);
  EXPECT_EQ(LastAnalytics()["WIN"], "False");
}

TEST_F(BattleResultSequenceTest, ARepeatedResultOpensOnePopupAndSendsOneEvent) {
  struct Case {
    NT::BattleZoneType zone;
    std::function<void()> result;
  };
  for (const Case& c : std::initializer_list<Case>{
           {NT::BattleZoneType_PVP_Matching, [] { PvpResult(NT::BattleTeamType_Red, {}); }},
           {NT::BattleZoneType_PVE, [] { MazeResult(true, {}, 10, 7, 0); }}}) {
    SCOPED_TRACE(c.zone);
    SetZone(c.zone);
    // The flag left by the previous case would make this case's first result count as a repeat.
    bm->BattleResultTaken = false;
    ui->ClearCalls();
    // Counts result events alone. The comparison adds 1 for a matching name and 0 for another.
    auto resultEvents = [] {
      size_t n = 0;
      for (auto& e : AnalyticsEventManager::Instance()->SentEvents()) n += e.name == AnalyticsEvent::BATTLE_RESULT;
      return n;
    };
    // Sent events pile up over both cases, unlike the UI calls cleared above, so only the
    // difference from this count is checked.
    const size_t before = resultEvents();
    c.result();
    // The repeat arrives while the first result's sequence is still waiting behind the banner.
    c.result();
    Finish();
    EXPECT_EQ(ui->CountOf("ShowBattleResultPopup"), 1u);
    EXPECT_EQ(ui->CountOf("PlayBattleEndEffect"), 1u);
    EXPECT_EQ(resultEvents() - before, 1u);
  }
}

TEST_F(BattleResultSequenceTest, RewardsKeepTheirOrderAndTheLastTrophyItemIsTheTrophyChange) {
  // Two trophy items, 40 with 25 and then 41 with -4: the event must report -4, neither the first
  // value nor the sum of 21.
  PvpResult(NT::BattleTeamType_Red, {{40, 25}, {1, 300}, {41, -4}, {77, 9}});
  Finish();
  const auto& record = Shown<BattlePVPResultInfo>();
  EXPECT_TRUE(record.Win);
  EXPECT_EQ(record.itemInfoList,
            (std::vector<UserItemInfo>{{40, 25}, {1, 300}, {41, -4}, {77, 9}}));  // a row-less item stays
  EXPECT_EQ(LastAnalytics()["CHANGETROPHY"], "-4");
  EXPECT_EQ(Triggers(ui->enemyAni), (std::vector<std::string>{"Game_lose"}));
}

TEST_F(BattleResultSequenceTest, AClearedMazeIsListedOnceAndItsPlayTimeIsTheRecordsSpan) {
  SetZone(NT::BattleZoneType_PVE);
  // Maze 3 is already listed, so clearing it again adds nothing; clearing maze 4 afterwards gives
  // {3, 4}.
  UserInfoManager::Instance()->MazeClearList = {3};
  MazeResult(true, {{1, 50}}, 125, 3, 0);
  Finish();
  bm->BattleResultTaken = false;  // the next battle's result
  MazeResult(true, {}, 90, 4, 0);
  Finish();
  EXPECT_EQ(UserInfoManager::Instance()->MazeClearList, (std::vector<int32_t>{3, 4}));
  const auto& record = Shown<BattleMazeResultInfo>();
  // The popup's record now belongs to the second result, hence 90 and not 125.
  EXPECT_DOUBLE_EQ(record.timesapn, 90);
  EXPECT_EQ(record.UseCardCount, 12);
  EXPECT_EQ(record.PerfectCount, 3);
  // Stays false although the maze was won, because the zone is not a co-op one.
  EXPECT_FALSE(record.COOP_IsClear);
  // Two triggers, since the recorder was not cleared between the two battles.
  EXPECT_EQ(Triggers(ui->myAni), (std::vector<std::string>{"Game_Win", "Game_Win"}));
  EXPECT_TRUE(Triggers(ui->enemyAni).empty());  // a maze has no other player
  EXPECT_TRUE(otherStone->ArgsOf("PlayPlatformCharacterBattleResult").empty());
  EXPECT_EQ(UIManager::Instance()->PrevGameType(), PlayGameType::MAZE);
}

TEST_F(BattleResultSequenceTest, ACoopResultRecordsTheRoundAndTheClearedRoundOnlyRises) {
  SetZone(NT::BattleZoneType_Coop_Friendly);
  UserInfoManager::Instance()->SetCooperationClearedRound(9);
  bm->m_iBattleRound = 6;
  // A lost co-op run reporting round 5 against a stored 9: the stored round stays 9. The played
  // round in the record comes from the manager's 6, not from the message.
  MazeResult(false, {}, 60, 0, 5);
  Finish();
  const auto& record = Shown<BattleMazeResultInfo>();
  EXPECT_FALSE(record.COOP_IsClear);
  EXPECT_EQ(record.COOP_CurrentPlayRound, 6);
  EXPECT_EQ(UserInfoManager::Instance()->CooperationClearedRound(), 9);
  EXPECT_EQ(Triggers(ui->enemyAni), (std::vector<std::string>{"Game_lose"}));  // the partner lost too
  EXPECT_EQ(otherStone->ArgsOf("PlayPlatformCharacterBattleResult"), (std::vector<std::string>{"false"}));
  EXPECT_TRUE(UserInfoManager::Instance()->MazeClearList.empty());
}

TEST_F(BattleResultSequenceTest, AQuestNamedTwiceKeepsOneEntryWithTheLaterCount) {
  // Quest 500 comes in slots 1 and 3. Its single entry keeps slot 1 from the first mention and
  // takes count 2 from the last.
  PvpResult(NT::BattleTeamType_Red, {}, {{1, 500, 1}, {2, 600, 4}, {3, 500, 2}});
  Finish();
  const auto& quests = Shown<BattlePVPResultInfo>().QuestCompleteInfoList;
  ASSERT_EQ(quests.size(), 2u);
  EXPECT_EQ(quests.at(500).QuestSlotID, 1);
  EXPECT_EQ(quests.at(500).QuestCompleteCount, 2);
  EXPECT_EQ(quests.at(600).QuestState, NT::QuestState_Done);
}

TEST_F(BattleResultSequenceTest, TheAnalyticsEventCarriesTheBattleFieldByField) {
  SetZone(NT::BattleZoneType_PVE);
  NetworkManager* net = NetworkManager::Instance();
  net->SetBattleMapID(31);
  FB b;
  std::vector<flatbuffers::Offset<NT::st_battle_deck_info>> deck{
      NT::Createst_battle_deck_info(b, 0, 1006000, 3), NT::Createst_battle_deck_info(b, 1, 2001000, 1)};
  b.Finish(NT::CreateBattleZoneUserInfoDirect(b, kMe, "나", 0, 0, NT::BattleTeamType_Red,
                                              NT::BattleLocationType_South, 0, 0, &deck));
  // Participants already present are dropped, so the deck in the event can only be the one built
  // above.
  net->BattleGameUserInfos.clear();
  net->AddBattleGameUserInfo(flatbuffers::GetRoot<NT::BattleZoneUserInfo>(b.GetBufferPointer()));
  UserInfoManager::Instance()->SetClass(4);
  UserInfoManager::Instance()->SetLevel(17);
  bm->m_iBattleRound = 8;
  bm->CardCreateCount = 5;
  bm->CardDestroyCount = 2;
  bm->SoulChargeCount = 3;
  bm->SoulGiveCount = 1;
  bm->UsedAutoBattle = true;
  // Item 41 is a trophy item, which is where the expected CHANGETROPHY of 12 comes from.
  MazeResult(true, {{41, 12}}, 10, 7, 0);
  Finish();
  auto p = LastAnalytics();
  // Deck cards are numbered from 1 in deck order and written as id[count], so card 1006000 with
  // count 3 becomes "1006000[3]".
  for (auto [key, value] :
       std::initializer_list<std::pair<const char*, const char*>>{{"MAP", "31"},
                                                                  {"LASTROUND", "8"},
                                                                  {"WIN", "True"},
                                                                  {"DECKCARD_1", "1006000[3]"},
                                                                  {"DECKCARD_2", "2001000[1]"},
                                                                  {"CARDCREATE", "5"},
                                                                  {"CARDDESTROY", "2"},
                                                                  {"SOULCHARGE", "3"},
                                                                  {"SOULGIVE", "1"},
                                                                  {"CHANGETROPHY", "12"},
                                                                  {"USEDAUTO", "True"},
                                                                  {"MATCHAI", "False"}}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(p[key], value);
  }
  // Uses count because indexing the map with a missing key would insert it.
  EXPECT_EQ(p.count("DECKCARD_3"), 0u);
  EXPECT_NE(p["USERINFO"].find("CL:4,SL17"), std::string::npos);
  EXPECT_FALSE(p["BATTLEZONE"].empty());
}

TEST_F(BattleResultSequenceTest, WithoutAScreenThePlayersStateAndAnalyticsStillFollow) {
  SetZone(NT::BattleZoneType_PVE);
  // Only the manager's link to the screen is cut. The recorder itself lives on, so the last check
  // can prove that nothing was called on it.
  bm->battleUI = {};
  MazeResult(true, {}, 30, 9, 0);
  // A single frame is enough here: the state, the event and the character's reaction are checked
  // without waiting for the banner's time.
  world.Step(kFrame);
  EXPECT_EQ(UserInfoManager::Instance()->MazeClearList, (std::vector<int32_t>{9}));
  EXPECT_EQ(LastAnalytics()["WIN"], "True");
  EXPECT_EQ(myStone->ArgsOf("PlayPlatformCharacterBattleResult"), (std::vector<std::string>{"true"}));
  Finish();
  EXPECT_TRUE(ui->Calls().empty());
}

}  // namespace
}  // namespace tavoril
