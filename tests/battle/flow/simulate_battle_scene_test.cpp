// The battle simulator's scene is opened without the start-up: its scene manager loads the static
// tables itself.
#include <gtest/gtest.h>

#include "app/tavoril_app.h"
#include "battle/flow/game_manager.h"
#include "data/tbl.h"
#include "testing/sample_data.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

TEST(SimulateBattleScene, ItsGameManagerLoadsTheTablesAndTheBattleScenesDoesNot) {
  engine::TestWorld world;
  sample::ClearAllTables();
  ASSERT_TRUE(sample::InstallPacks(world));
  for (const char* name : {"BattleScene", "SimulateBattleScene"})
    world.RegisterScene(name, [](engine::Scene&) {
      engine::Object::Create("GameManager")->AddComponent<GameManager>();
    });

  ASSERT_TRUE(world.LoadScene("BattleScene"));
  world.Step();
  EXPECT_TRUE(TBL::CARDDATA_TABLE::RowsRef().empty());

  ASSERT_TRUE(world.LoadScene(std::string(GameManager::kSimulateBattleScene)));
  world.Step();
  EXPECT_FALSE(TBL::CARDDATA_TABLE::RowsRef().empty());
  EXPECT_EQ(TavorilApp::Instance().GetGameConstantDataIntValue("MaxLevel"), 15);
  sample::UninstallPacks();
  sample::ClearAllTables();
}

}  // namespace
}  // namespace tavoril
