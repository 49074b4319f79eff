// The sample tables are the data the client runs on: every reference between them must resolve.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/tbl.h"
#include "engine/io/files.h"

namespace tavoril::TBL {
namespace {

class SampleTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* dir = std::getenv("TAVORIL_SOURCE_DIR");
    std::filesystem::path folder = std::filesystem::path(dir ? dir : ".") / "sample/tables";
    ForEachTable([&](auto table) {
      using T = typename decltype(table)::type;
      T::Clear();
      if (!T::LoadedByClient) return;
      auto text = engine::io::ReadFile(folder / (std::string(T::Name) + ".json"));
      ASSERT_TRUE(text) << T::Name;
      T::LoadFromJson(*text);
    });
  }
  static void TearDownTestSuite() {
    ForEachTable([](auto table) { decltype(table)::type::Clear(); });
  }

  static void ExpectText(const std::string& key, const std::string& where) {
    if (key.empty()) return;
    EXPECT_TRUE(STRINGTABLEDATA_TABLE::FindById(key)) << where << ": no text " << key;
  }
  template <typename Table>
  static void ExpectRows(const std::optional<std::vector<int32_t>>& ids, const std::string& where) {
    if (!ids) return;
    for (int32_t id : *ids) EXPECT_TRUE(Table::FindById(id)) << where << ": no " << Table::Name << " " << id;
  }
  static void ExpectItem(int32_t id, const std::string& where) {
    EXPECT_TRUE(ITEMDATA_TABLE::FindById(id)) << where << ": no item " << id;
  }
};

TEST_F(SampleTables, CardsHaveTheRowsTheirKindNeeds) {
  ASSERT_FALSE(CARDDATA_TABLE::RowsRef().empty());
  for (const auto& card : CARDDATA_TABLE::RowsRef()) {
    const int32_t id = card->CardID;
    SCOPED_TRACE(id);
    EXPECT_EQ(id % 1000, 0) << "card ids leave room for grade x 100 + level";
    ExpectText(card->CardName, "CardName");
    ExpectText(card->CardSkillInfo, "CardSkillInfo");
    EXPECT_TRUE(CARDCLASSDATA_TABLE::FindById(card->CardClassType) || card->CardType == E_CARDTYPE::Monster);
    switch (card->CardType) {
      case E_CARDTYPE::Character:
        EXPECT_TRUE(CHARACTERCOMMONDATA_TABLE::FindById(id));
        EXPECT_TRUE(CHARACTERGRADEDATA_TABLE::FindById(id + 1));
        EXPECT_TRUE(STATSDATA_TABLE::FindById(id + 100 + 1));
        EXPECT_TRUE(CARDRATINGFRAMEDATA_TABLE::FindById(card->CardRating));
        if (CHARACTERGRADEDATA_TABLE::FindById(id + 1)->MaxSp > 0) {
          EXPECT_TRUE(SKILLDATA_TABLE::FindById(id + 101));
        }
        break;
      case E_CARDTYPE::Monster:
        EXPECT_TRUE(CHARACTERCOMMONDATA_TABLE::FindById(id));
        EXPECT_TRUE(CHARACTERGRADEDATA_TABLE::FindById(id + 1));
        EXPECT_TRUE(MONSTERDATA_TABLE::FindById(id));
        break;
      case E_CARDTYPE::Support:
        EXPECT_TRUE(SUPPORTGRADEDATA_TABLE::FindById(id + 1));
        break;
      case E_CARDTYPE::Trap:
        EXPECT_TRUE(TRAPCOMMONDATA_TABLE::FindById(id));
        EXPECT_TRUE(TRAPGRADEDATA_TABLE::FindById(id + 1));
        break;
      case E_CARDTYPE::Util:
        EXPECT_TRUE(UTILCOMMONDATA_TABLE::FindById(id));
        break;
    }
    if (card->CardType != E_CARDTYPE::Monster) ExpectItem(id, "card reward");
  }
  for (const auto& m : MONSTERDATA_TABLE::RowsRef()) {
    ExpectText(m->MonsterName, "MonsterName");
    ExpectText(m->MonsterInfo, "MonsterInfo");
  }
}

TEST_F(SampleTables, BuffAndActionListsNameExistingRows) {
  for (const auto& r : CHARACTERGRADEDATA_TABLE::RowsRef()) ExpectRows<BUFFDATA_TABLE>(r->BuffList, "grade");
  for (const auto& r : CHARACTERLEVELDATA_TABLE::RowsRef()) ExpectRows<BUFFDATA_TABLE>(r->BuffList, "level");
  for (const auto& r : SUPPORTGRADEDATA_TABLE::RowsRef())
    ExpectRows<BUFFDATA_TABLE>(r->BuffList, "support grade");
  for (const auto& r : SUPPORTLEVELDATA_TABLE::RowsRef())
    ExpectRows<BUFFDATA_TABLE>(r->BuffList, "support level");
  for (const auto& r : TRAPGRADEDATA_TABLE::RowsRef())
    ExpectRows<ACTIONDATA_TABLE>(r->TrapActionList, "trap grade");
  for (const auto& r : TRAPLEVELDATA_TABLE::RowsRef())
    ExpectRows<ACTIONDATA_TABLE>(r->TrapActionList, "trap level");
  for (const auto& r : SKILLDATA_TABLE::RowsRef()) {
    std::string where = "skill " + std::to_string(r->SkillID);
    ExpectRows<BUFFDATA_TABLE>(r->MyBuffList, where);
    ExpectRows<BUFFDATA_TABLE>(r->TargetBuffList, where);
    ExpectRows<ACTIONDATA_TABLE>(r->SkillStartActionList, where);
    ExpectRows<ACTIONDATA_TABLE>(r->SkillActiveActionList, where);
  }
  for (const auto& r : BUFFDATA_TABLE::RowsRef()) {
    std::string where = "buff " + std::to_string(r->ID);
    ExpectRows<ACTIONDATA_TABLE>(r->ApplyActionList, where);
    ExpectRows<ACTIONDATA_TABLE>(r->ExpiredActionList, where);
    ExpectRows<BUFFDATA_TABLE>(r->TargetBuffList, where);
    if (r->ApplyEffectID != 0) {
      EXPECT_TRUE(BUFF_EFFECT_PREFAB_TABLE::FindById(r->ApplyEffectID)) << where;
    }
  }
  for (const auto& r : ACTIONDATA_TABLE::RowsRef()) {
    if (r->ActionType == E_ACTIONTYPE::Buff && r->ActionID >= 1) {
      EXPECT_TRUE(BUFFDATA_TABLE::FindById(r->ActionID));
    }
  }
  for (const auto& r : STATSDATA_TABLE::RowsRef()) ExpectRows<PLUSSTATSDATA_TABLE>(r->List, "stats");
}

TEST_F(SampleTables, MazeAndCooperationMapsResolveTheirRoundsLayoutsAndRewards) {
  ASSERT_FALSE(MAZEMAPDATA_TABLE::RowsRef().empty());
  for (const auto& maze : MAZEMAPDATA_TABLE::RowsRef()) {
    SCOPED_TRACE(maze->MazeID);
    ASSERT_TRUE(maze->RoundDataID);
    EXPECT_EQ(static_cast<int>(maze->RoundDataID->size()), maze->MaxRound);
    ExpectRows<BATTLEROUNDDATA_TABLE>(maze->RoundDataID, "maze rounds");
    ExpectRows<CHARACTERCOMMONDATA_TABLE>(maze->MazeMobID, "maze mobs");
    EXPECT_TRUE(BATTLEMAPCOMMONDATA_TABLE::FindById(maze->CommonID));
    EXPECT_TRUE(MAZEREWARDDATA_TABLE::FindById(maze->RewardID));
    EXPECT_TRUE(MAZETHEMEDATA_TABLE::FindById(maze->MazeID - maze->Lv));
    ExpectText(maze->MazeName, "MazeName");
  }
  for (const auto& coop : COOPMAPDATA_TABLE::RowsRef()) {
    SCOPED_TRACE(coop->CoopMapID);
    ExpectRows<BATTLEROUNDDATA_TABLE>(coop->RoundDataID, "coop rounds");
    EXPECT_TRUE(COOPTHEMEDATA_TABLE::FindById(coop->CoopThemeID));
    EXPECT_TRUE(BATTLEMAPCOMMONDATA_TABLE::FindById(coop->CoopThemeID));
    EXPECT_TRUE(BATTLEMAPCOMMONDATA_TABLE::FindById(coop->CoopMapID));
  }
  EXPECT_TRUE(BATTLEMAPCOMMONDATA_TABLE::FindById(1)) << "the tutorial battles use layout 1";
  for (const auto& round : BATTLEROUNDDATA_TABLE::RowsRef())
    ExpectRows<CHARACTERCOMMONDATA_TABLE>(round->Monster_ID, "round monsters");
  for (const auto& r : MAZEREWARDDATA_TABLE::RowsRef()) ExpectItem(r->RewardID, "maze reward");
  for (const auto& r : COOPREWARDDATA_TABLE::RowsRef()) ExpectItem(r->RewardID, "coop reward");
}

TEST_F(SampleTables, LobbyTablesNameExistingItemsAndTexts) {
  for (const auto& r : ITEMDATA_TABLE::RowsRef()) ExpectText(r->Name, "item name");
  for (const auto& r : QUESTDATA_TABLE::RowsRef()) {
    ExpectItem(r->RewardID, "quest reward");
    ExpectText(r->QuestNameID, "quest name");
    ExpectText(r->QuestInfoID, "quest info");
  }
  for (const auto& r : DAILYREWARDDATA_TABLE::RowsRef()) ExpectItem(r->RewardID, "daily reward");
  for (const auto& r : TROPHYCOLLECTREWARD_TABLE::RowsRef()) {
    ExpectItem(r->RewardID, "trophy reward");
    EXPECT_TRUE(CLASSDATA_TABLE::FindById(r->ID / 100));
  }
  for (const auto& r : SEASONPASSDATA_TABLE::RowsRef()) {
    ExpectItem(r->BuyRewardID, "season pass");
    ExpectItem(r->FreeRewardID, "season pass");
  }
  for (const auto& r : CARDUPGRADEDATA_TABLE::RowsRef()) ExpectItem(r->ItemID, "upgrade cost");
  for (const auto& r : CARDPACKDATA_TABLE::RowsRef()) {
    auto pack = ITEMDATA_TABLE::FindById(r->PackOpenID - r->Class);
    ASSERT_TRUE(pack) << r->PackOpenID;
    EXPECT_EQ(pack->ItemType, 102);  // a card pack
    EXPECT_TRUE(ITEMIMAGEDATA_TABLE::FindById(pack->ItemID));
  }
  for (const auto& r : CLASSDATA_TABLE::RowsRef()) {
    ExpectText(r->ClassString, "class");
    ExpectText(r->ClassTextString, "class text");
  }
  for (const auto& r : MASTERYDATA_TABLE::RowsRef()) {
    ExpectText(r->MasteryName, "mastery");
    ExpectText(r->MasteryInfo, "mastery info");
  }
  for (const auto& r : MASTERYDETAILDATA_TABLE::RowsRef())
    EXPECT_TRUE(MASTERYDATA_TABLE::FindById(r->ID / 100));
  for (const auto& r : LOADINGTIPDATA_TABLE::RowsRef()) ExpectText(r->LoadingTipText, "loading tip");
  EXPECT_GE(EMOTICONDATA_TABLE::RowsRef().size(), 6u);
}

TEST_F(SampleTables, EveryGameConstantTheClientReadsIsThere) {
  for (const char* name :
       {"BattleRound_LimitSec", "BurningTime_Second", "BurningTime_ApplyBuffID", "PVP_SG_Value",
        "PVE_SG_Value", "Coop_SG_Value", "SoulCharging_Max", "MAX_CARD_GRADE", "MaxLevel",
        "CardPack_Open_CashAmount", "CardPack_Open_CashTime", "MasteryRefreshCostID",
        "MasteryRefreshCostCount", "NickNameChangeCostID", "NickNameChangeCostCount"}) {
    int found = 0;
    int32_t value = 0;
    for (const auto& r : GAMECONSTANTDATA_TABLE::RowsRef()) {
      if (r->Name == name) {
        ++found;
        value = r->IntValue;
      }
    }
    EXPECT_EQ(found, 1) << name;
    if (std::string(name) == "BurningTime_ApplyBuffID") {
      EXPECT_TRUE(BUFFDATA_TABLE::FindById(value));
    }
  }
}

}  // namespace
}  // namespace tavoril::TBL
