// The battle simulator's scene is opened without the start-up: its scene manager loads the static
// tables itself.
#include <gtest/gtest.h>

#include "app/tavoril_app.h"
#include "battle/flow/game_manager.h"
#include "client/app_init.h"
#include "data/tbl.h"
#include "testing/process_state.h"
#include "testing/sample_data.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

TEST(SimulateBattleScene, ItsGameManagerLoadsTheTablesAndTheBattleScenesDoesNot) {
  engine::TestWorld world;
  sample::ClearAllTables();
  // The application root is up before the packs are opened, as on a device that has patched; the
  // scene would make one otherwise, whose patch manager knows no packs here.
  engine::Object::Create(std::string(AppInit::SCENE_NAME))->AddComponent<AppInit>();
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
  process_state::Forget();
}

}  // namespace
}  // namespace tavoril
