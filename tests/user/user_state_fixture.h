#pragma once
// A world with small tables of its own for the player's state: items of every goods and ticket
// kind, a few cards with their upgrade steps, the time texts and the game constants.
#include <gtest/gtest.h>

#include "app/device_config_manager.h"
#include "app/sound/sound_manager.h"
#include "app/system_def.h"
#include "app/tavoril_app.h"
#include "client/app_init.h"
#include "data/tbl.h"
#include "testing/test_world.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril::testing_user {

inline constexpr int32_t kKnight = 1001000;  // character, rating 1, start level 1
inline constexpr int32_t kArcher = 1002000;  // character, rating 2, start level 2
inline constexpr int32_t kBanner = 2001000;  // support (buff), rating 1
inline constexpr int32_t kSlime = 5001000;   // monster: never in the collection

class UserStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearTables();
    DeviceConfigManager::Reset();  // opens in this world's data folder
    using namespace TBL;
    ITEMDATA_TABLE::LoadFromJson(R"([
      {"ItemID": 1, "ItemType": 1}, {"ItemID": 2, "ItemType": 2}, {"ItemID": 11, "ItemType": 11},
      {"ItemID": 12, "ItemType": 12}, {"ItemID": 13, "ItemType": 13}, {"ItemID": 14, "ItemType": 14},
      {"ItemID": 15, "ItemType": 15}, {"ItemID": 21, "ItemType": 21}, {"ItemID": 22, "ItemType": 22},
      {"ItemID": 201, "ItemType": 201}, {"ItemID": 2010, "ItemType": 201}, {"ItemID": 202, "ItemType": 202},
      {"ItemID": 203, "ItemType": 203}, {"ItemID": 204, "ItemType": 204}, {"ItemID": 205, "ItemType": 205},
      {"ItemID": 206, "ItemType": 206}, {"ItemID": 207, "ItemType": 207}, {"ItemID": 60000, "ItemType": 102},
      {"ItemID": 1001000, "ItemType": 101}])");
    CARDDATA_TABLE::LoadFromJson(R"([
      {"CardID": 1001000, "CardType": 0, "CardName": "CardName_1001000", "CardRating": 1, "CardClassType": 1, "StartCardLv": 1},
      {"CardID": 1002000, "CardType": 0, "CardName": "CardName_1002000", "CardRating": 2, "CardClassType": 2, "StartCardLv": 2},
      {"CardID": 2001000, "CardType": 1, "SupportType": 1, "CardRating": 1, "CardClassType": 1, "StartCardLv": 1},
      {"CardID": 5001000, "CardType": 2, "CardRating": 0, "StartCardLv": 0}])");
    // Totals from the start level: rating 1 needs 10, 30, 60; rating 2 (from level 2) 5, 15.
    CARDUPGRADEDATA_TABLE::LoadFromJson(R"([
      {"ID": 101, "CardRating": 1, "CardLv": 1, "UpgradeCount": 10},
      {"ID": 102, "CardRating": 1, "CardLv": 2, "UpgradeCount": 30},
      {"ID": 103, "CardRating": 1, "CardLv": 3, "UpgradeCount": 60},
      {"ID": 202, "CardRating": 2, "CardLv": 2, "UpgradeCount": 5},
      {"ID": 203, "CardRating": 2, "CardLv": 3, "UpgradeCount": 15}])");
    CARDRATINGFRAMEDATA_TABLE::LoadFromJson(
        R"([{"ID": 1, "CardRatingBG": "bg_1", "Ratingicon": "rating_1", "nfo_Ratingicon": "info_rating_1"}])");
    CARDCLASSDATA_TABLE::LoadFromJson(R"([{"CardClassID": 1, "ImagePath": "class_1"}])");
    STRINGTABLEDATA_TABLE::LoadFromJson(
        R"([{"ID": "Time_Hour", "Description": "{0}시간"}, {"ID": "Time_Min", "Description": "{0}분"}])");
    GAMECONSTANTDATA_TABLE::LoadFromJson(R"([
      {"ID": 1, "Name": "MaxLevel", "IntValue": 5}, {"ID": 2, "Name": "MAX_CARD_GRADE", "IntValue": 5},
      {"ID": 3, "Name": "CardPack_Open_CashTime", "IntValue": 600},
      {"ID": 4, "Name": "CardPack_Open_CashAmount", "IntValue": 6}])");
    TavorilApp::Instance().InitializeGameConstantData();
    user = UserInfoManager::Instance();
  }

  void TearDown() override {
    UserInfoManager::Reset();
    UIManager::Reset();
    SoundManager::Reset();
    DeviceConfigManager::Reset();
    TavorilApp::Reset();
    UserInfoManager::requestSender = nullptr;
    AppInit::ShowFrameLog = false;
    SystemDef::unixNow = nullptr;
    SystemDef::localNow = nullptr;
    ClearTables();
  }

  static void ClearTables() {
    TBL::ForEachTable([](auto table) { decltype(table)::type::Clear(); });
  }

  // The collection as the user-data reply builds it: every card that is not a monster, none owned.
  static UserInfoManager::CardDataMap EmptyCollection() {
    UserInfoManager::CardDataMap collection;
    for (const auto& row : TBL::CARDDATA_TABLE::RowsRef()) {
      if (row->CardType == TBL::E_CARDTYPE::Monster) continue;
      auto card = std::make_shared<CardDataInfo>();
      card->SetCardData(row->CardID, 0, 0);
      card->CardDataRefresh();
      collection.emplace(row->CardID, std::move(card));
    }
    return collection;
  }

  CardDataInfo& Card(int32_t id) { return *user->CardDataDic.at(id); }

  engine::TestWorld world;
  UserInfoManager* user = nullptr;
};

}  // namespace tavoril::testing_user
