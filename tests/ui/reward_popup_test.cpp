/*
 * Fills the item, card and string tables by hand, opens a reward popup for a list of item ids and
 * counts, and checks the text it builds, its size, and that a null list empties it.
 */
#include "ui/popup/reward_popup.h"

#include <gtest/gtest.h>

#include "data/tbl.h"
#include "engine/ui/builders.h"
#include "engine/ui/screen.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

// Local to this test, so the popup has to accept it as a template argument; the two field names
// are what the popup reads.
struct Item {
  int32_t ItemID;
  int64_t ItemCount;
};

TEST(RewardPopup, OneLinePerItemNamedByItsType) {
  engine::TestWorld world;
  PopupManager::Reset();
  TBL::ITEMDATA_TABLE::Clear();
  TBL::CARDDATA_TABLE::Clear();
  TBL::STRINGTABLEDATA_TABLE::Clear();
  TBL::ITEMDATA_TABLE::LoadFromJson(R"([{"ItemID": 1, "ItemType": 1}, {"ItemID": 21, "ItemType": 21},
                                        {"ItemID": 1001, "ItemType": 101}, {"ItemID": 7, "ItemType": 99}])");
  TBL::CARDDATA_TABLE::LoadFromJson(R"([{"CardID": 1001, "CardName": "Card_1001_Name"}])");
  TBL::STRINGTABLEDATA_TABLE::LoadFromJson(R"([{"ID": "Card_1001_Name", "Description": "기사"}])");
  auto& canvas = engine::ui::MakeCanvas(nullptr, "Canvas");
  engine::Handle<engine::ui::Canvas> h = canvas.GetHandle<engine::ui::Canvas>();
  PopupManager::Instance().NowUICanvas = [h] { return h.get(); };

  // Types 1 and 21 have fixed names, type 101 goes through the card row to its string, and both
  // the unknown type 99 and the missing id 404 still get a line, with an empty name.
  std::vector<Item> items{{1, 500}, {21, -3}, {1001, 2}, {7, 1}, {404, 9}};
  auto* popup = RewardPopup::ShowRewardPopup(&items);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->text->GetText(), "Gold : 500\nTrophy : -3\n기사 : 2\n : 1\n : 9\n");
  EXPECT_EQ(engine::ui::RectOf(popup->GetObject()).sizeDelta,
            engine::Vec2(static_cast<float>(engine::ui::Screen::Width()),
                         static_cast<float>(engine::ui::Screen::Height())));
  // A bare nullptr would not tell the template which item type is meant, hence the cast.
  popup->SetPopup(static_cast<const std::vector<Item>*>(nullptr));
  EXPECT_EQ(popup->text->GetText(), "");

  PopupManager::Reset();
  TBL::ITEMDATA_TABLE::Clear();
  TBL::CARDDATA_TABLE::Clear();
  TBL::STRINGTABLEDATA_TABLE::Clear();
}

}  // namespace
}  // namespace tavoril
