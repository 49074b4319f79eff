// The sample tables are the data the client runs on: every reference between them must resolve,
// and every grade and level a card reaches must have the rows its views and battles read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/tbl.h"
#include "testing/sample_data.h"

namespace tavoril::TBL {
namespace {

using IntKeys = std::vector<int32_t>;
using TextKeys = std::vector<std::string>;

IntKeys KeysIn(int32_t key) { return {key}; }
IntKeys KeysIn(const std::optional<std::vector<int32_t>>& keys) { return keys ? *keys : IntKeys{}; }
TextKeys KeysIn(const std::string& key) { return key.empty() ? TextKeys{} : TextKeys{key}; }  // empty: none

std::string Shown(int32_t key) { return std::to_string(key); }
std::string Shown(const std::string& key) { return '"' + key + '"'; }

// One reference column: the keys that each row of one table names in another table.
struct Reference {
  std::string column;  // "TABLE.Field", or the rule by which callers compose the key
  std::string_view target;
  std::function<std::vector<std::string>()> dangling;  // one line for each key without its row
};

template <typename From, typename To, typename KeysOf>
Reference Column(const std::string& table, const std::string& field, KeysOf keysOf) {
  auto dangling = [field, keysOf] {
    std::vector<std::string> lines;
    for (const auto& row : From::RowsRef()) {
      for (const auto& key : keysOf(*row)) {
        if (To::FindById(key)) continue;
        lines.push_back(std::string(From::Name) + " row " + Shown(From::KeyOf(*row)) + ", " + field +
                        ": no " + std::string(To::Name) + " row " + Shown(key));
      }
    }
    return lines;
  };
  return {table + "." + field, To::Name, dangling};
}

// FROM.FIELD holds keys of TO: one key, a list of keys, or a text key.
#define REFERS(FROM, FIELD, TO) \
  Column<FROM##_TABLE, TO##_TABLE>(#FROM, #FIELD, [](const FROM& r) { return KeysIn(r.FIELD); })
// The same, in the rows for which WHEN (an expression over the row r) holds.
#define REFERS_IF(FROM, FIELD, TO, WHEN) \
  Column<FROM##_TABLE, TO##_TABLE>(      \
      #FROM, #FIELD, [](const FROM& r) { return (WHEN) ? KeysIn(r.FIELD) : decltype(KeysIn(r.FIELD)){}; })
// A key that callers compose from the row by a fixed rule (KEY, an expression over the row r).
#define REFERS_BY(FROM, RULE, TO, KEY) \
  Column<FROM##_TABLE, TO##_TABLE>(#FROM, RULE, [](const FROM& r) { return IntKeys{KEY}; })
// A game constant whose value is a key of TO.
#define CONSTANT_REFERS(NAME, TO)              \
  Column<GAMECONSTANTDATA_TABLE, TO##_TABLE>(  \
      "GAMECONSTANTDATA", "IntValue of " NAME, \
      [](const GAMECONSTANTDATA& r) { return r.Name == NAME ? IntKeys{r.IntValue} : IntKeys{}; })

// Every field of the loaded tables that the client reads as a key of another table, and the keys
// that callers compose from a row. Fields the client never reads are left out.
const std::vector<Reference>& References() {
  static const std::vector<Reference> references = {
      // Cards.
      REFERS(CARDDATA, CardName, STRINGTABLEDATA),
      REFERS(CARDDATA, CardSkillInfo, STRINGTABLEDATA),
      REFERS_BY(CARDDATA, "CardRating (a monster's 0 or less as 1)", CARDRATINGFRAMEDATA,
                r.CardType == E_CARDTYPE::Monster && r.CardRating <= 0 ? 1 : r.CardRating),
      REFERS_IF(CARDDATA, CardClassType, CARDCLASSDATA, r.CardType != E_CARDTYPE::Monster),
      REFERS_IF(CARDDATA, CardID, ITEMDATA, r.CardType != E_CARDTYPE::Monster),  // card rewards
      REFERS(CHARACTERCOMMONDATA, ID, CARDDATA),
      REFERS_BY(CHARACTERGRADEDATA, "ID / 100 * 100", CHARACTERCOMMONDATA, r.ID / 100 * 100),
      REFERS(CHARACTERGRADEDATA, BuffList, BUFFDATA),
      REFERS_BY(CHARACTERLEVELDATA, "ID / 100 * 100", CHARACTERCOMMONDATA, r.ID / 100 * 100),
      REFERS(CHARACTERLEVELDATA, BuffList, BUFFDATA),
      REFERS_BY(SUPPORTGRADEDATA, "ID / 100 * 100", CARDDATA, r.ID / 100 * 100),
      REFERS(SUPPORTGRADEDATA, BuffList, BUFFDATA),
      REFERS_BY(SUPPORTLEVELDATA, "ID / 100 * 100", CARDDATA, r.ID / 100 * 100),
      REFERS(SUPPORTLEVELDATA, BuffList, BUFFDATA),
      REFERS(TRAPCOMMONDATA, ID, CARDDATA),
      REFERS_BY(TRAPGRADEDATA, "ID / 100 * 100", TRAPCOMMONDATA, r.ID / 100 * 100),
      REFERS(TRAPGRADEDATA, TrapActionList, ACTIONDATA),
      REFERS_BY(TRAPLEVELDATA, "ID / 100 * 100", TRAPCOMMONDATA, r.ID / 100 * 100),
      REFERS(TRAPLEVELDATA, TrapActionList, ACTIONDATA),
      REFERS(UTILCOMMONDATA, ID, CARDDATA),
      REFERS_BY(UTILGRADEDATA, "ID / 100 * 100", UTILCOMMONDATA, r.ID / 100 * 100),
      REFERS_BY(UTILLEVELDATA, "ID / 100 * 100", UTILCOMMONDATA, r.ID / 100 * 100),
      REFERS(MONSTERDATA, MonsterID, CARDDATA),
      REFERS(MONSTERDATA, MonsterName, STRINGTABLEDATA),
      REFERS(MONSTERDATA, MonsterInfo, STRINGTABLEDATA),
      REFERS_BY(STATSDATA, "ID / 1000 * 1000", CARDDATA, r.ID / 1000 * 1000),
      REFERS(STATSDATA, List, PLUSSTATSDATA),
      REFERS(PLUSSTATSDATA, CardSkillName, STRINGTABLEDATA),
      REFERS(CARDUPGRADEDATA, ItemID, ITEMDATA),
      REFERS(CARDCLASSDATA, ClassName, STRINGTABLEDATA),
      REFERS(CARDCLASSDATA, Tooltip, STRINGTABLEDATA),
      // Skills, buffs and actions.
      REFERS_BY(SKILLDATA, "SkillID / 1000 * 1000", CHARACTERCOMMONDATA, r.SkillID / 1000 * 1000),
      REFERS(SKILLDATA, MyBuffList, BUFFDATA),
      REFERS(SKILLDATA, TargetBuffList, BUFFDATA),
      REFERS(SKILLDATA, SkillStartActionList, ACTIONDATA),
      REFERS(SKILLDATA, SkillActiveActionList, ACTIONDATA),
      REFERS(BUFFDATA, ApplyActionList, ACTIONDATA),
      REFERS(BUFFDATA, ExpiredActionList, ACTIONDATA),
      REFERS(BUFFDATA, TargetBuffList, BUFFDATA),
      REFERS_IF(BUFFDATA, ApplyEffectID, BUFF_EFFECT_PREFAB, r.ApplyEffectID != 0),
      REFERS_IF(ACTIONDATA, ActionID, BUFFDATA,
                (r.ActionType == E_ACTIONTYPE::Buff || r.ActionType == E_ACTIONTYPE::SuicideBombing) &&
                    r.ActionID >= 1),
      CONSTANT_REFERS("BurningTime_ApplyBuffID", BUFFDATA),
      // Items and card packs.
      REFERS(ITEMDATA, Name, STRINGTABLEDATA),
      REFERS_IF(ITEMDATA, ItemID, CARDDATA, r.ItemType == 101),  // a card as an item
      REFERS(ITEMIMAGEDATA, ItemID, ITEMDATA),
      REFERS_BY(CARDPACKDATA, "PackOpenID - Class", ITEMDATA, r.PackOpenID - r.Class),
      REFERS_BY(CARDPACKDATA, "PackOpenID - Class", ITEMIMAGEDATA, r.PackOpenID - r.Class),
      REFERS(CARDPACKDATA, Class, CLASSDATA),
      CONSTANT_REFERS("MasteryRefreshCostID", ITEMDATA),
      CONSTANT_REFERS("NickNameChangeCostID", ITEMDATA),
      // Quests, rewards, classes, season pass and masteries.
      REFERS(QUESTDATA, RewardID, ITEMDATA),
      REFERS(QUESTDATA, QuestNameID, STRINGTABLEDATA),
      REFERS(QUESTDATA, QuestInfoID, STRINGTABLEDATA),
      REFERS(DAILYREWARDDATA, RewardID, ITEMDATA),
      REFERS(CLASSDATA, ClassString, STRINGTABLEDATA),
      REFERS(CLASSDATA, ClassBackString, STRINGTABLEDATA),
      REFERS(CLASSDATA, ClassTextString, STRINGTABLEDATA),
      REFERS_BY(TROPHYCOLLECTREWARD, "ID / 100", CLASSDATA, r.ID / 100),
      REFERS(TROPHYCOLLECTREWARD, RewardID, ITEMDATA),
      REFERS(SEASONPASSDATA, BuyRewardID, ITEMDATA),
      REFERS(SEASONPASSDATA, FreeRewardID, ITEMDATA),
      REFERS(MASTERYDATA, MasteryName, STRINGTABLEDATA),
      REFERS(MASTERYDATA, MasteryInfo, STRINGTABLEDATA),
      REFERS_BY(MASTERYDETAILDATA, "ID / 100", MASTERYDATA, r.ID / 100),
      REFERS(MASTERYDETAILDATA, MasteryNo, MASTERYDATA),
      // Mazes, cooperation maps and rounds.
      REFERS(MAZETHEMEDATA, MazeMapNameID, STRINGTABLEDATA),
      REFERS(MAZETHEMEDATA, MazeID, MAZEMAPDATA),
      REFERS(MAZETHEMEDATA, InfoTooltipID, STRINGTABLEDATA),
      REFERS(MAZETHEMEDATA, BossName, STRINGTABLEDATA),
      REFERS_BY(MAZEMAPDATA, "MazeID - Lv", MAZETHEMEDATA, r.MazeID - r.Lv),
      REFERS(MAZEMAPDATA, MazeName, STRINGTABLEDATA),
      REFERS(MAZEMAPDATA, MazeComment, STRINGTABLEDATA),
      REFERS(MAZEMAPDATA, MazeMobID, MONSTERDATA),
      REFERS(MAZEMAPDATA, MazeMobID_End, MONSTERDATA),
      REFERS(MAZEMAPDATA, RewardID, MAZEREWARDDATA),
      REFERS(MAZEMAPDATA, CommonID, BATTLEMAPCOMMONDATA),
      REFERS(MAZEMAPDATA, RoundDataID, BATTLEROUNDDATA),
      REFERS(MAZEREWARDDATA, RewardID, ITEMDATA),
      REFERS(COOPTHEMEDATA, CoopToolTipID, STRINGTABLEDATA),
      REFERS(COOPMAPDATA, CoopMapID, BATTLEMAPCOMMONDATA),
      REFERS(COOPMAPDATA, CoopThemeID, COOPTHEMEDATA),
      REFERS(COOPMAPDATA, CoopThemeID, BATTLEMAPCOMMONDATA),
      REFERS(COOPMAPDATA, RoundDataID, BATTLEROUNDDATA),
      REFERS(COOPREWARDDATA, CoopThemeID, COOPTHEMEDATA),
      REFERS(COOPREWARDDATA, RewardID, ITEMDATA),
      REFERS(BATTLEROUNDDATA, Monster_ID, CHARACTERCOMMONDATA),
      // Loading screen.
      REFERS(LOADINGTIPDATA, LoadingTipText, STRINGTABLEDATA),
      // The battle simulator's teams: the obstacle (999) and rows skipped as invalid name no card.
      REFERS_IF(BATTLESIMULATEDATA, CharacterID, CARDDATA, r.CharacterID != 999 && r.Grade > 0 && r.Level > 0),
      REFERS(BATTLESIMULATEDATA, SupportApply, BATTLESIMULATESUPPORTDATA),
      REFERS(BATTLESIMULATESUPPORTDATA, CardID, CARDDATA),
      REFERS_BY(BATTLESIMULATESUPPORTDATA, "CardID + Grade", SUPPORTGRADEDATA, r.CardID + r.Grade),
  };
  return references;
}

std::vector<std::string> AllDangling() {
  std::vector<std::string> lines;
  for (const auto& reference : References()) {
    auto dangling = reference.dangling();
    lines.insert(lines.end(), dangling.begin(), dangling.end());
  }
  return lines;
}

// The value of a game constant as the client reads it: the last row of the name, else 0.
int32_t Constant(std::string_view name) {
  int32_t value = 0;
  for (const auto& r : GAMECONSTANTDATA_TABLE::RowsRef())
    if (r->Name == name) value = r->IntValue;
  return value;
}

// The level a card starts at: a stored level below its start level is raised to it.
int32_t StartLevel(const CARDDATA& card) { return std::max(1, card.StartCardLv); }

class SampleTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sample::LoadCatalogue();
    // The simulator's tables are loaded by its scene, not with the others.
    BATTLESIMULATEDATA_TABLE::LoadFromJson(sample::TableText(BATTLESIMULATEDATA_TABLE::Name));
    BATTLESIMULATESUPPORTDATA_TABLE::LoadFromJson(sample::TableText(BATTLESIMULATESUPPORTDATA_TABLE::Name));
  }
  static void TearDownTestSuite() { sample::ClearAllTables(); }

  void SetUp() override {
    maxGrade_ = Constant("MAX_CARD_GRADE");
    maxLevel_ = Constant("MaxLevel");
    ASSERT_GE(maxGrade_, 1);
    ASSERT_GE(maxLevel_, 1);
    // Grade x 100 + level must stay below the next card id, which is 1000 further on.
    ASSERT_LT(maxGrade_ * 100 + maxLevel_, 1000);
  }

  int32_t maxGrade_ = 0;
  int32_t maxLevel_ = 0;
};

TEST_F(SampleTables, EveryReferenceNamesAnExistingRow) {
  for (const auto& reference : References()) {
    SCOPED_TRACE(reference.column + " -> " + std::string(reference.target));
    EXPECT_THAT(reference.dangling(), ::testing::IsEmpty());
  }
}

TEST_F(SampleTables, CardsHaveTheRowsOfTheirKindAtEveryGrade) {
  ASSERT_FALSE(CARDDATA_TABLE::RowsRef().empty());
  for (const auto& card : CARDDATA_TABLE::RowsRef()) {
    const int32_t id = card->CardID;
    SCOPED_TRACE("card " + std::to_string(id));
    EXPECT_EQ(id % 1000, 0) << "card ids leave room for grade x 100 + level";
    switch (card->CardType) {
      case E_CARDTYPE::Character:
        EXPECT_TRUE(CHARACTERCOMMONDATA_TABLE::FindById(id));
        for (int32_t grade = 1; grade <= maxGrade_; ++grade)
          EXPECT_TRUE(CHARACTERGRADEDATA_TABLE::FindById(id + grade))
              << "no CHARACTERGRADEDATA row " << id + grade;
        break;
      case E_CARDTYPE::Monster:  // its grades come with the rounds it appears in
        EXPECT_TRUE(CHARACTERCOMMONDATA_TABLE::FindById(id));
        EXPECT_TRUE(MONSTERDATA_TABLE::FindById(id));
        break;
      case E_CARDTYPE::Support:
        for (int32_t grade = 1; grade <= maxGrade_; ++grade)
          EXPECT_TRUE(SUPPORTGRADEDATA_TABLE::FindById(id + grade))
              << "no SUPPORTGRADEDATA row " << id + grade;
        break;
      case E_CARDTYPE::Trap:
        EXPECT_TRUE(TRAPCOMMONDATA_TABLE::FindById(id));
        for (int32_t grade = 1; grade <= maxGrade_; ++grade)
          EXPECT_TRUE(TRAPGRADEDATA_TABLE::FindById(id + grade)) << "no TRAPGRADEDATA row " << id + grade;
        break;
      case E_CARDTYPE::Util:
        EXPECT_TRUE(UTILCOMMONDATA_TABLE::FindById(id));
        break;
    }
  }
  // A character row makes a battle character only for a card of the matching kind.
  for (const auto& common : CHARACTERCOMMONDATA_TABLE::RowsRef()) {
    auto card = CARDDATA_TABLE::FindById(common->ID);
    if (!card) continue;  // a reference of its own
    EXPECT_EQ(card->CardType, common->CharacterType == E_CHARACTERTYPE::MonsterType ? E_CARDTYPE::Monster
                                                                                    : E_CARDTYPE::Character)
        << "CHARACTERCOMMONDATA row " << common->ID;
  }
}

TEST_F(SampleTables, EveryCharacterGradeAndLevelWithSkillPointsHasItsSkill) {
  auto expectSkill = [](int32_t card, int32_t grade, int32_t level) {
    auto gradeRow = CHARACTERGRADEDATA_TABLE::FindById(card + grade);
    if (!gradeRow) return;  // reported with the card or the round
    int32_t maxSp = gradeRow->MaxSp;
    if (level >= 2) {
      if (auto levelRow = CHARACTERLEVELDATA_TABLE::FindById(card + level)) maxSp += levelRow->MaxSp;
    }
    const int32_t skill = card + grade * 100 + level;
    if (maxSp > 0 && !SKILLDATA_TABLE::FindById(skill)) {
      ADD_FAILURE() << "card " << card << " grade " << grade << " level " << level << " (max SP " << maxSp
                    << "): no SKILLDATA row " << skill;
    }
  };
  for (const auto& card : CARDDATA_TABLE::RowsRef()) {
    if (card->CardType != E_CARDTYPE::Character) continue;
    for (int32_t grade = 1; grade <= maxGrade_; ++grade)
      for (int32_t level = StartLevel(*card); level <= maxLevel_; ++level)
        expectSkill(card->CardID, grade, level);
  }
  for (const auto& round : BATTLEROUNDDATA_TABLE::RowsRef()) {
    SCOPED_TRACE("BATTLEROUNDDATA row " + std::to_string(round->Round));
    const auto monsters = KeysIn(round->Monster_ID), grades = KeysIn(round->Grade),
               levels = KeysIn(round->Level);
    ASSERT_EQ(grades.size(), monsters.size());
    ASSERT_EQ(levels.size(), monsters.size());
    for (size_t i = 0; i < monsters.size(); ++i) {
      EXPECT_TRUE(CHARACTERGRADEDATA_TABLE::FindById(monsters[i] + grades[i]))
          << "monster " << monsters[i] << " grade " << grades[i] << ": no CHARACTERGRADEDATA row "
          << monsters[i] + grades[i];
      expectSkill(monsters[i], grades[i], levels[i]);
    }
  }
}

TEST_F(SampleTables, CardUpgradeStepsLeadFromLevelOneToTheMaximumLevel) {
  std::vector<int32_t> ratings;
  for (const auto& card : CARDDATA_TABLE::RowsRef())
    if (card->CardType != E_CARDTYPE::Monster) ratings.push_back(card->CardRating);
  std::sort(ratings.begin(), ratings.end());
  ratings.erase(std::unique(ratings.begin(), ratings.end()), ratings.end());
  for (int32_t rating : ratings) {
    int32_t previousCount = 0;
    for (int32_t level = 1; level < maxLevel_; ++level) {  // at the maximum level no step is read
      const int32_t id = rating * 100 + level;
      auto step = CARDUPGRADEDATA_TABLE::FindById(id);
      if (!step) {
        ADD_FAILURE() << "rating " << rating << " level " << level << ": no CARDUPGRADEDATA row " << id;
        continue;
      }
      EXPECT_EQ(step->CardRating, rating) << "CARDUPGRADEDATA row " << id;
      EXPECT_EQ(step->CardLv, level) << "CARDUPGRADEDATA row " << id;
      // Counts are totals from the start level: each step needs more copies than the one before.
      EXPECT_GT(step->UpgradeCount, previousCount) << "CARDUPGRADEDATA row " << id;
      previousCount = step->UpgradeCount;
    }
  }
}

TEST_F(SampleTables, StatsCoverEveryGradeAndLevelEachCardReaches) {
  for (const auto& card : CARDDATA_TABLE::RowsRef()) {
    if (card->CardType == E_CARDTYPE::Monster) continue;  // monsters have no card view
    for (int32_t grade = 1; grade <= maxGrade_; ++grade) {
      for (int32_t level = StartLevel(*card); level <= maxLevel_; ++level) {
        const int32_t id = card->CardID + grade * 100 + level;
        EXPECT_TRUE(STATSDATA_TABLE::FindById(id)) << "card " << card->CardID << " grade " << grade
                                                   << " level " << level << ": no STATSDATA row " << id;
      }
    }
  }
}

TEST_F(SampleTables, TablesHoldWhatTheirReadersTakeForGranted) {
  for (const auto& maze : MAZEMAPDATA_TABLE::RowsRef())
    EXPECT_EQ(KeysIn(maze->RoundDataID).size(), static_cast<size_t>(maze->MaxRound))
        << "MAZEMAPDATA row " << maze->MazeID;
  for (const auto& coop : COOPMAPDATA_TABLE::RowsRef())
    EXPECT_EQ(KeysIn(coop->RoundDataID).size(), static_cast<size_t>(coop->MaxRound))
        << "COOPMAPDATA row " << coop->CoopMapID;
  EXPECT_TRUE(BATTLEMAPCOMMONDATA_TABLE::FindById(1)) << "the tutorial battles use layout 1";
  for (const auto& pack : CARDPACKDATA_TABLE::RowsRef()) {
    if (auto item = ITEMDATA_TABLE::FindById(pack->PackOpenID - pack->Class)) {
      EXPECT_EQ(item->ItemType, 102) << "CARDPACKDATA row " << pack->PackOpenID << " names no card pack";
    }
  }
  EXPECT_GE(EMOTICONDATA_TABLE::RowsRef().size(), 6u) << "the first six emoticons are in use at the start";
}

TEST_F(SampleTables, ThePlayerStateFindsWhatItReads) {
  // An item of every kind of goods and ticket that the server may give.
  for (int32_t type : {1, 2, 11, 12, 13, 14, 15, 21, 22, 201, 202, 203, 204, 205, 206, 207}) {
    const auto& items = ITEMDATA_TABLE::RowsRef();
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const auto& r) { return r->ItemType == type; }))
        << "no ITEMDATA row of item type " << type;
  }
  // The cooperation theme that the user-data reply sets, with its reward rounds.
  EXPECT_TRUE(COOPTHEMEDATA_TABLE::FindById(100));
  const auto& rewards = COOPREWARDDATA_TABLE::RowsRef();
  EXPECT_TRUE(std::any_of(rewards.begin(), rewards.end(), [](const auto& r) { return r->CoopThemeID == 100; }));
  // Classes are looked up by id from 1 to the row count.
  for (int32_t id = 1; id <= static_cast<int32_t>(CLASSDATA_TABLE::RowsRef().size()); ++id)
    EXPECT_TRUE(CLASSDATA_TABLE::FindById(id)) << "no CLASSDATA row " << id;
  for (const char* key : {"Time_Hour", "Time_Min", "Time_Sec"})
    EXPECT_TRUE(STRINGTABLEDATA_TABLE::FindById(key)) << key;
}

TEST_F(SampleTables, EveryGameConstantTheClientReadsIsThere) {
  for (const char* name :
       {"BattleRound_LimitSec", "BurningTime_Second", "BurningTime_ApplyBuffID", "PVP_SG_Value",
        "PVE_SG_Value", "Coop_SG_Value", "SoulCharging_Max", "MAX_CARD_GRADE", "MaxLevel",
        "CardPack_Open_CashAmount", "CardPack_Open_CashTime", "MasteryRefreshCostID",
        "MasteryRefreshCostCount", "NickNameChangeCostID", "NickNameChangeCostCount"}) {
    auto rows =
        std::count_if(GAMECONSTANTDATA_TABLE::RowsRef().begin(), GAMECONSTANTDATA_TABLE::RowsRef().end(),
                      [&](const auto& r) { return r->Name == name; });
    EXPECT_EQ(rows, 1) << name;
  }
}

// The reference list on small tables of its own: each kind of column reports a key without its
// row, naming the table, the row, the field and the key, and skips what names nothing.
TEST(SampleTableReferences, ReportEveryKeyWithoutItsRow) {
  sample::ClearAllTables();
  ITEMDATA_TABLE::LoadFromJson(R"([{"ItemID": 1, "ItemType": 1, "Name": "Item_Gold"},
                                   {"ItemID": 2, "ItemType": 2, "Name": ""}])");
  QUESTDATA_TABLE::LoadFromJson(R"([{"QuestID": 7, "RewardID": 9}, {"QuestID": 8, "RewardID": 1}])");
  CHARACTERCOMMONDATA_TABLE::LoadFromJson(R"([{"ID": 1001000}])");
  CARDDATA_TABLE::LoadFromJson(R"([{"CardID": 1001000, "CardType": 2, "CardRating": 0}])");  // framed as 1
  CARDRATINGFRAMEDATA_TABLE::LoadFromJson(R"([{"ID": 1}])");
  SKILLDATA_TABLE::LoadFromJson(R"([{"SkillID": 1001101, "MyBuffList": [5]}, {"SkillID": 2001101}])");
  GAMECONSTANTDATA_TABLE::LoadFromJson(R"([{"ID": 3, "Name": "BurningTime_ApplyBuffID", "IntValue": 104}])");
  ACTIONDATA_TABLE::LoadFromJson(R"([{"ID": 1, "ActionType": 0, "ActionID": 0},
                                     {"ID": 2, "ActionType": 1, "ActionID": 77},
                                     {"ID": 3, "ActionType": 4, "ActionID": 77}])");
  EXPECT_THAT(AllDangling(),
              ::testing::UnorderedElementsAre(
                  "ITEMDATA row 1, Name: no STRINGTABLEDATA row \"Item_Gold\"",
                  "QUESTDATA row 7, RewardID: no ITEMDATA row 9",
                  "SKILLDATA row 1001101, MyBuffList: no BUFFDATA row 5",
                  "SKILLDATA row 2001101, SkillID / 1000 * 1000: no CHARACTERCOMMONDATA row 2001000",
                  "GAMECONSTANTDATA row 3, IntValue of BurningTime_ApplyBuffID: no BUFFDATA row 104",
                  "ACTIONDATA row 3, ActionID: no BUFFDATA row 77"));
  sample::ClearAllTables();
}

}  // namespace
}  // namespace tavoril::TBL
