/*
 * Checks how the UI manager makes, shows and closes the reward screen. The screen's template path
 * comes from the name table, so one test swaps that path and then removes it. The other follows a
 * full round: the screen takes over as current canvas, a click or the back key closes it, and the
 * lobby canvas becomes current again.
 */
#include "ui/popup/reward_ui.h"

#include <gtest/gtest.h>

#include "data/tbl.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "lobby/display_car_pack_card.h"
#include "testing/test_world.h"
#include "tests/ui/screen_test_support.h"
#include "ui/popup/popup_manager.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {
namespace {

using testing_support::Load;

// The reward screen under another path, as a pack may carry it.
REGISTER_TEMPLATE("Test/Packed/RewardUI", [](engine::Object* parent) {
  // Builds on the ordinary template and changes just the name, which is how a test can tell that
  // this path was taken.
  engine::Object* made = engine::Templates::Instantiate("RewardUI", parent);
  made->SetName("PackedRewardUI");
  return made;
});

// The lobby canvas is made current before InitManager, and the state set to Lobby, so there is a
// screen to return to. The name dictionary is static and is emptied on the way out, or a path set
// by one test would reach the next.
class RewardScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    PopupManager::Reset();
    testing_support::LoadSampleTemplateNames();
    Load<TBL::ITEMDATA_TABLE>(R"([{"ItemID": 1, "ItemType": 1}])");
    ui = UIManager::Instance();
    lobby = &engine::ui::MakeCanvas(nullptr, "LobbyCanvas");
    ui->NowUICanvas = lobby->GetHandle<engine::ui::Canvas>();
    ui->InitManager();
    ui->SetCurrentUI(CurrentUIType::Lobby);
  }
  void TearDown() override {
    PopupManager::Reset();
    UIManager::Reset();
    PrefabConstData::dic.clear();
  }
  engine::TestWorld world;
  UIManager* ui = nullptr;
  engine::ui::Canvas* lobby = nullptr;
};

TEST_F(RewardScreen, IsMadeFromTheTemplateTheNameTableGivesAndNotWithoutOne) {
  PrefabConstData::dic["RewardUI"] = "Test/Packed/RewardUI";
  ui->SetRewardUI(1, 500, {});
  ASSERT_TRUE(ui->rewardUI);
  EXPECT_EQ(ui->rewardUI->GetObject().Name(), "PackedRewardUI");
  // The manager keeps a screen it has made, so a fresh one is needed to see the lookup fail; the
  // old pointer has to be fetched again after the reset.
  UIManager::Reset();
  PrefabConstData::dic.erase("RewardUI");
  ui = UIManager::Instance();
  ui->SetRewardUI(1, 500, {});
  EXPECT_FALSE(ui->rewardUI);
}

TEST_F(RewardScreen, ShowsOverTheCurrentCanvasAndClosingReturnsToItOnce) {
  int closed = 0;
  ui->SetRewardUI(1, 500, [&] { ++closed; });
  ASSERT_TRUE(ui->rewardUI);
  EXPECT_EQ(ui->NowUICanvas.get(), ui->rewardUICanvas.get());
  EXPECT_EQ(ui->PrevUICnavas.get(), lobby);
  EXPECT_TRUE(lobby->Enabled());  // the screen below stays shown
  auto* card = dynamic_cast<DisplayCarPackCard*>(ui->rewardUI->DisplayCard.get());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->CardImage->sprite, "ImageResource/Item/card_coin_handful");
  EXPECT_EQ(card->CardCount->GetText(), "X500");

  engine::ui::EventSystem::Click(ui->rewardUICanvas->GetObject().Find("CloseButton"));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ui->rewardUICanvas->GetObject().ActiveSelf());
  EXPECT_EQ(ui->NowUICanvas.get(), lobby);

  // Made once, reused; the back key closes it like its button.
  auto* screen = ui->rewardUI.get();
  // Adding 10 rather than 1 tells the two actions apart: 1 + 10 = 11 means the new action ran once
  // and the first one did not run again.
  ui->SetRewardUI(1, 7, [&] { closed += 10; });
  EXPECT_EQ(ui->rewardUI.get(), screen);
  EXPECT_TRUE(ui->rewardUICanvas->GetObject().ActiveSelf());
  engine::ui::Input::InjectKeyDown(engine::ui::KeyCode::Escape);
  world.Step();
  EXPECT_EQ(closed, 11);
  EXPECT_EQ(ui->NowUICanvas.get(), lobby);
  ui->rewardUI->OnClickClose();  // a second close runs no action again
  EXPECT_EQ(closed, 11);
}

}  // namespace
}  // namespace tavoril
