/*
 * Soul stones made in the scene put themselves in the battle manager's slots on their first step,
 * by their SoulStoneType, and the manager's hooks then act on them. The host interface is checked
 * on the same manager.
 */
#include <gtest/gtest.h>

#include "battle/field/stones/soul_stone_object.h"
#include "battle_result_fixture.h"

namespace tavoril {
namespace {

using SoulStoneWiring = BattleResultFixture;

TEST_F(SoulStoneWiring, StonesThatStartTakeTheirSidesPlaceAndTheManagersStoneHooksReachThem) {
  auto* mine = engine::Object::Create("MySoulStone")->AddComponent<SoulStoneObject>();
  auto* enemy = engine::Object::Create("EnemySoulStone")->AddComponent<SoulStoneObject>();
  // Set before the step, because the stone takes its side when it starts; the other stone's
  // default side is the player's.
  enemy->SoulStoneType = SoulStone::Enemy;
  world.Step(kFrame);
  EXPECT_EQ(bm->MySoulStoneObject.get(), mine);
  EXPECT_EQ(bm->EnemySoulStoneObject.get(), enemy);

  ASSERT_TRUE(bm->hooks.UpdateMySoulStoneCharge);
  bm->hooks.UpdateMySoulStoneCharge(2);
  EXPECT_EQ(mine->CurrentChargeCount, 2);
  ASSERT_TRUE(bm->hooks.HideEnemyPlatformCharacter);
  bm->hooks.HideEnemyPlatformCharacter();  // no character on a bare stone: nothing to hide

  IBattleFieldHost* host = bm;
  EXPECT_EQ(host->AnotherBattleUserUAID(), kOther);
  host->AddBattleUserSoulPoint(kOther, 30, true);
  EXPECT_EQ(Other().SoulPoint, 30);
}

}  // namespace
}  // namespace tavoril
