#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/templates.h"
#include "testing/test_world.h"

namespace {

using engine::Object;
using engine::TestWorld;

struct Marker : engine::Component {
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

engine::Object* BuildPanel(engine::Object* parent) {
  auto* root = Object::Create("Panel", parent);
  root->AddComponent<Marker>();
  Object::Create("Title", Object::Create("BG", root));
  return root;
}
REGISTER_TEMPLATE("Test/Panel", BuildPanel);

TEST(Scenes, SingleLoadReplacesScenesAndKeepsSurvivors) {
  TestWorld world;
  world.RegisterScene("One", [](engine::Scene&) { Object::Create("inOne")->AddComponent<Marker>(); });
  world.RegisterScene("Two", [](engine::Scene&) { Object::Create("inTwo"); });
  ASSERT_TRUE(world.LoadScene("One"));
  auto* keeper = Object::Create("keeper");
  world.DontDestroyOnLoad(keeper);
  Marker::destroyed = 0;

  ASSERT_TRUE(world.LoadScene("Two"));
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_EQ(world.ActiveScene()->Name(), "Two");
  EXPECT_NE(world.ActiveScene()->Find("inTwo"), nullptr);
  EXPECT_EQ(world.PersistentScene()->Find("keeper"), keeper);

  ASSERT_TRUE(world.LoadScene("One", engine::LoadSceneMode::Additive));
  EXPECT_EQ(world.LoadedScenes().size(), 2u);
  EXPECT_EQ(world.ActiveScene()->Name(), "Two");
  EXPECT_TRUE(world.MergeScenes("One", "Two"));
  EXPECT_NE(world.ActiveScene()->Find("inOne"), nullptr);
}

TEST(Scenes, UnknownNamesFailCleanly) {
  TestWorld world;
  engine::log::Capture log;
  EXPECT_FALSE(world.LoadScene("Nowhere"));
  auto op = world.LoadSceneAsync("Nowhere");
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->succeeded);
  EXPECT_EQ(engine::Templates::Instantiate("Nope/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains("Nowhere"));
  EXPECT_TRUE(log.Contains("Nope/Nothing"));
}

TEST(Scenes, AsyncLoadReportsProgressAndInFrameLoadsWaitForTheEnd) {
  TestWorld world;
  world.RegisterScene("Later", [](engine::Scene&) { Object::Create("x"); });
  auto op = world.LoadSceneAsync("Later");
  world.Step();
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  world.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->succeeded);
  EXPECT_EQ(world.ActiveScene()->Name(), "Later");

  bool sawOldSceneDuringFrame = false;
  world.RegisterScene("Other", [](engine::Scene&) {});
  world.Post([&] {
    world.LoadScene("Other");
    sawOldSceneDuringFrame = world.ActiveScene()->Name() == "Later";
  });
  world.Step();
  EXPECT_TRUE(sawOldSceneDuringFrame);
  EXPECT_EQ(world.ActiveScene()->Name(), "Other");
}

TEST(Templates, InstantiateBuildsTheNamedTreeUnderItsParent) {
  TestWorld world;
  auto* canvas = Object::Create("Canvas");
  auto* panel = engine::Templates::Instantiate("Test/Panel", canvas);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Parent(), canvas);
  EXPECT_NE(canvas->Find("Panel/BG/Title"), nullptr);
  EXPECT_NE(engine::Templates::InstantiateAs<Marker>("Test/Panel"), nullptr);
}

}  // namespace
