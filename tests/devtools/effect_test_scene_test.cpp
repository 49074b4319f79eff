// The effect test scene, opened straight in a development build, brings the application root up
// at its start; the root then stays in that scene rather than leaving for "AppStart".
#include <gtest/gtest.h>

#include <string>

#include "app/address_config.h"
#include "client/app_init.h"
#include "devtools/effect_test_scene.h"
#include "testing/process_state.h"
#include "testing/sample_data.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

TEST(EffectTestScene, OpenedStraightItBringsTheApplicationRootUp) {
  const auto savedFolder = AddressConfig::builtinFolder;
  AddressConfig::builtinFolder = sample::SourceDir() / "sample";
  {
    engine::TestWorld world;
    ASSERT_EQ(AppInit::Instance(), nullptr);
    ASSERT_TRUE(world.LoadScene(std::string(EffectTestScene::kSceneName)));
    world.Advance(1);
    EXPECT_NE(AppInit::Instance(), nullptr);
    ASSERT_NE(world.ActiveScene(), nullptr);
    EXPECT_EQ(world.ActiveScene()->Name(), EffectTestScene::kSceneName);
  }
  process_state::Forget();
  AddressConfig::builtinFolder = savedFolder;
}

}  // namespace
}  // namespace tavoril
