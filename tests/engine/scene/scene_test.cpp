/*
 * Checks loading, merging and replacing scenes, and building object trees from named templates. A
 * scene is registered as a builder function, which runs when the scene is loaded and fills it
 * through Object::Create. Loads asked for between frames happen at once, those asked for within a
 * frame wait for its end, and asynchronous ones return an operation to poll while the world steps.
 * Components with static counters show what was woken or destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/templates.h"
#include "testing/test_world.h"

namespace {

using engine::Object;
using engine::TestWorld;

struct Marker : engine::Component {
  // Shared by all instances and tests, so a test must reset it just before the part it measures.
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

engine::Object* BuildPanel(engine::Object* parent) {
  auto* root = Object::Create("Panel", parent);
  root->AddComponent<Marker>();
  // The inner call runs first and makes BG under the root; Title then goes under BG.
  Object::Create("Title", Object::Create("BG", root));
  return root;
}
// Registered at namespace scope, not in a world, so the name is there for every test below.
REGISTER_TEMPLATE("Test/Panel", BuildPanel);

TEST(Scenes, SingleLoadReplacesScenesAndKeepsSurvivors) {
  TestWorld world;
  world.RegisterScene("One", [](engine::Scene&) { Object::Create("inOne")->AddComponent<Marker>(); });
  world.RegisterScene("Two", [](engine::Scene&) { Object::Create("inTwo"); });
  ASSERT_TRUE(world.LoadScene("One"));
  auto* keeper = Object::Create("keeper");
  world.DontDestroyOnLoad(keeper);
  // Reset after the first load, so only what the replacement destroys is counted: the marker on
  // inOne.
  Marker::destroyed = 0;

  ASSERT_TRUE(world.LoadScene("Two"));
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_EQ(world.ActiveScene()->Name(), "Two");
  EXPECT_NE(world.ActiveScene()->Find("inTwo"), nullptr);
  EXPECT_EQ(world.PersistentScene()->Find("keeper"), keeper);

  ASSERT_TRUE(world.LoadScene("One", engine::LoadSceneMode::Additive));
  EXPECT_EQ(world.LoadedScenes().size(), 2u);
  // An additive load leaves the active scene as it was.
  EXPECT_EQ(world.ActiveScene()->Name(), "Two");
  // The first scene's objects move into the second, which is why inOne is then found in the active
  // scene.
  EXPECT_TRUE(world.MergeScenes("One", "Two"));
  EXPECT_NE(world.ActiveScene()->Find("inOne"), nullptr);
}

TEST(Scenes, UnknownNamesFailCleanly) {
  TestWorld world;
  engine::log::Capture log;
  EXPECT_FALSE(world.LoadScene("Nowhere"));
  // An unknown name still yields an operation, already done and failed, so a caller can poll it
  // without a null check.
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
  // The first step brings the load to 0.9 and no further; the second finishes it.
  world.Step();
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  world.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->succeeded);
  EXPECT_EQ(world.ActiveScene()->Name(), "Later");

  bool sawOldSceneDuringFrame = false;
  world.RegisterScene("Other", [](engine::Scene&) {});
  // The posted function runs inside the next step, so this load is asked for in mid-frame and the
  // old scene must still be active on the line after it.
  world.Post([&] {
    world.LoadScene("Other");
    sawOldSceneDuringFrame = world.ActiveScene()->Name() == "Later";
  });
  world.Step();
  EXPECT_TRUE(sawOldSceneDuringFrame);
  EXPECT_EQ(world.ActiveScene()->Name(), "Other");
}

struct Ticker : engine::Component {
  static inline int awoken = 0;
  int updates = 0;
  void Awake() override { ++awoken; }
  void Update() override { ++updates; }
};

TEST(Scenes, ABuilderThatThrowsFailsTheLoadAndLeavesTheWorldRunning) {
  for (auto mode : {engine::LoadSceneMode::Single, engine::LoadSceneMode::Additive}) {
    SCOPED_TRACE(mode == engine::LoadSceneMode::Single ? "single" : "additive");
    TestWorld world;
    engine::log::Capture log;
    world.RegisterScene("Home", [](engine::Scene&) { Object::Create("home")->AddComponent<Ticker>(); });
    world.RegisterScene("Broken", [](engine::Scene&) {
      Object::Create("half")->AddComponent<Ticker>();
      throw std::runtime_error("missing table");
    });
    ASSERT_TRUE(world.LoadScene("Home"));
    auto* home = world.ActiveScene()->Find("home")->GetComponent<Ticker>();
    // Reset once Home's ticker has woken, so any count from here on would come from the broken
    // scene.
    Ticker::awoken = 0;

    auto op = world.LoadSceneAsync("Broken", mode);
    // The limit keeps a load that never finishes from hanging the test.
    ASSERT_TRUE(world.RunUntil([&] { return op->isDone; }, 1.0));
    EXPECT_FALSE(op->succeeded);
    EXPECT_NE(op->error.find("missing table"), std::string::npos);
    EXPECT_TRUE(log.Contains("'Broken' failed to build: missing table"));
    EXPECT_FALSE(log.Contains("scene loaded: Broken"));
    EXPECT_EQ(world.GetScene("Broken"), nullptr);
    EXPECT_EQ(Ticker::awoken, 0);  // the half-built tree never woke
    EXPECT_FALSE(world.InFrame());

    ASSERT_NE(world.ActiveScene(), nullptr);
    // Home is followed up only after an additive load, which must leave it active and updating.
    // After a single load nothing here reads `home` again.
    if (mode == engine::LoadSceneMode::Additive) {
      EXPECT_EQ(world.ActiveScene()->Name(), "Home");
      int before = home->updates;
      world.Step();
      EXPECT_EQ(home->updates, before + 1);
    }
    // Objects made after the failure must land in a working scene and be updated in the very next
    // step.
    auto* later = Object::Create("later")->AddComponent<Ticker>();
    world.Step();
    EXPECT_EQ(later->updates, 1);
    auto again = world.LoadSceneAsync("Home");
    ASSERT_TRUE(world.RunUntil([&] { return again->isDone; }, 1.0));
    EXPECT_TRUE(again->succeeded);
    EXPECT_EQ(world.ActiveScene()->Name(), "Home");

    // A load that happens at once says so at once.
    EXPECT_FALSE(world.LoadScene("Broken", mode));
  }
}

TEST(Templates, InstantiateBuildsTheNamedTreeUnderItsParent) {
  TestWorld world;
  auto* canvas = Object::Create("Canvas");
  auto* panel = engine::Templates::Instantiate("Test/Panel", canvas);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Parent(), canvas);
  EXPECT_NE(canvas->Find("Panel/BG/Title"), nullptr);
  // Here the result is the component on the built root, and no parent is given.
  EXPECT_NE(engine::Templates::InstantiateAs<Marker>("Test/Panel"), nullptr);
}

}  // namespace
