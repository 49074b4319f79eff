/*
 * Drives GameManager through a test world and checks three behaviours: the rotation of its
 * floating texts, the cycling of camera presets, and the round reset that puts stored cards back
 * into their slots. Each test builds its own world before asking for the manager, then sets the
 * manager's public lists directly and reads the outcome from them or from the scene objects. The
 * floating-text test also depends on the template registered here, which it reaches through the
 * shared prefab name table.
 */
#include "battle/flow/game_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/assets/prefab_const_data.h"
#include "battle/flow/cards/card.h"
#include "battle/flow/cards/slot.h"
#include "battle/screen/hud_text.h"
#include "engine/scene/camera.h"
#include "engine/scene/templates.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

class CountedText final : public HUD_Text {
 public:
  void Enable(const std::string&, HUDTextStyle, engine::Vec3) override {}
};

engine::Object* BuildHudText(engine::Object* parent) {
  auto* o = engine::Object::Create("HUD_TEXT", parent);
  o->AddComponent<CountedText>();
  return o;
}
REGISTER_TEMPLATE("Test/HUD_TEXT", BuildHudText);

// The floating texts come from the template the name table gives for "HUD_TEXT".
TEST(GameManager, FloatingTextsAreHandedOutInTurnFromTheSecond) {
  engine::TestWorld world;
  const auto saved = PrefabConstData::dic;
  // The entry must be in place before the manager is created and stepped, because its texts are
  // built from the template named here.
  PrefabConstData::dic["HUD_TEXT"] = "Test/HUD_TEXT";
  auto* gm = GameManager::Instance();
  world.Step();
  ASSERT_EQ(gm->HUD_Texts.size(), 30u);
  std::vector<HUD_Text*> handed;
  // With 30 texts, 31 calls go once round and one further: call 0 gives index 1, call 28 gives 29,
  // call 29 wraps to 0 and call 30 gives 1 again.
  for (int i = 0; i < 31; ++i) handed.push_back(gm->GetPrintHUDText());
  EXPECT_EQ(handed[0], gm->HUD_Texts[1].get());
  EXPECT_EQ(handed[28], gm->HUD_Texts[29].get());
  EXPECT_EQ(handed[29], gm->HUD_Texts[0].get());
  EXPECT_EQ(handed[30], gm->HUD_Texts[1].get());
  PrefabConstData::dic = saved;
}

TEST(GameManager, CameraPresetsCycleFromTheFirst) {
  engine::TestWorld world;
  auto* camera = engine::Object::Create("Main Camera")->AddComponent<engine::Camera>();
  camera->isMain = true;
  auto* gm = GameManager::Instance();
  gm->CameraPosList = {{{0, 0, 0}, {0, 0, 0}}, {{1, 0, 0}, {0, 90, 0}}, {{2, 0, 0}, {30, 0, 0}}};
  std::vector<int> seen;
  // Three presets and four clicks: the index leaves 0 for 1 and 2, wraps to 0, then reaches 1
  // again.
  for (int i = 0; i < 4; ++i) {
    gm->OnClickCameraChangePos();
    seen.push_back(gm->nowCameraPos);
    EXPECT_EQ(camera->GetObject().Position(), gm->CameraPosList[gm->nowCameraPos].Pos);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

TEST(GameManager, RoundResetWritesTheStoredCardsBackAndEmptiesTheLists) {
  engine::TestWorld world;
  auto* gm = GameManager::Instance();
  auto* slot = engine::Object::Create("Slot")->AddComponent<Slot>();
  gm->MyResetDataList.push_back({CardInfo(1000, 2, 3, TBL::E_CARDTYPE::Character), slot->GetHandle<Slot>()});
  // Clearing the slot first means the ID 1000 and level 3 checked below can come only from the
  // stored entry.
  slot->m_CardInfo.Reset();
  gm->ResetCharacterCardInfo();
  EXPECT_EQ(slot->m_CardInfo.m_iCardID, 1000);
  EXPECT_EQ(slot->m_CardInfo.m_iCardLevel, 3);
  EXPECT_TRUE(gm->MyResetDataList.empty());
}

TEST(GameManager, RoundResetShowsTheRestoredCardsOnBothSidesOfTheBoard) {
  engine::TestWorld world;
  auto* gm = GameManager::Instance();
  std::vector<Slot*> cells;
  // One slot per list, so a reset that handled just one side would leave the other face hidden.
  for (auto* list : {&gm->MyResetDataList, &gm->PartnerResetDataList}) {
    auto* slot = engine::Object::Create("Cell")->AddComponent<Slot>();
    slot->IsBattleSlot = true;
    slot->card = BuildCardFace(&slot->GetObject())->GetComponent<Card>()->GetHandle<Card>();
    slot->RefreshCard(false);  // empty while its character fights: the face is hidden
    ASSERT_FALSE(slot->card->GetObject().ActiveSelf());
    list->push_back({CardInfo(1000, 2, 3, TBL::E_CARDTYPE::Character), slot->GetHandle<Slot>()});
    cells.push_back(slot);
  }
  gm->ResetCharacterCardInfo();
  for (Slot* slot : cells) EXPECT_TRUE(slot->card->GetObject().ActiveSelf());
}

}  // namespace
}  // namespace tavoril
