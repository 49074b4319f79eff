#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "testing/test_world.h"

namespace {

using engine::Object;
using engine::TestWorld;

// Writes every callback it receives into a shared journal.
class Recorder : public engine::Component {
 public:
  Recorder(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  int updates = 0, fixedUpdates = 0, lateUpdates = 0;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (updates++ == 0) Note("Update");
  }
  void FixedUpdate() override {
    if (fixedUpdates++ == 0) Note("FixedUpdate");
  }
  void LateUpdate() override {
    if (lateUpdates++ == 0) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { journal_->push_back(tag_ + ":" + what); }
  std::vector<std::string>* journal_;
  std::string tag_;
};

TEST(Lifecycle, CallbacksRunInOrderAndDestroyWaitsForTheEndOfTheFrame) {
  std::vector<std::string> journal;  // outlives the world, whose teardown still reports
  TestWorld world;
  auto* object = Object::Create("a");
  auto* rec = object->AddComponent<Recorder>(&journal, "a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));

  world.SetFixedDeltaTime(0.02f);
  world.Step(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update",
                                               "a:LateUpdate"}));

  // Fixed steps follow the fixed interval, not the frame rate.
  world.Advance(1.0, 1.0f / 60);
  EXPECT_NEAR(rec->fixedUpdates, 51, 1);
  EXPECT_EQ(rec->updates, 61);

  journal.clear();
  auto handle = rec->GetHandle<Recorder>();
  // A destroy asked for inside a frame completes at its end; the handle reads empty after.
  world.Post([&] {
    world.Destroy(object);
    EXPECT_TRUE(handle);
  });
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.get(), nullptr);
}

TEST(Lifecycle, InactiveObjectsWakeWhenActivatedAndChildrenFollowTheirParent) {
  std::vector<std::string> journal;  // outlives the world, whose teardown still reports
  TestWorld world;
  auto* parent = Object::Create("p");
  parent->SetActive(false);
  auto* child = Object::Create("c", parent);
  child->AddComponent<Recorder>(&journal, "c");
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child->ActiveInHierarchy());

  parent->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(journal.back(), "c:OnDisable");
  world.Step();
  EXPECT_EQ(journal.size(), 3u);  // no Start or Update while inactive

  EXPECT_EQ(parent->Find("c"), child);
  EXPECT_EQ(child->Path(), "p/c");
  EXPECT_EQ(parent->Find("missing"), nullptr);
}

TEST(Lifecycle, BuildBatchWakesComponentsAfterTheTreeIsWired) {
  TestWorld world;
  struct Needy : engine::Component {
    Object* target = nullptr;
    bool sawTarget = false;
    void Awake() override { sawTarget = target != nullptr; }
  };
  world.BeginBuild();
  auto* root = Object::Create("root");
  auto* needy = root->AddComponent<Needy>();
  needy->target = Object::Create("target", root);
  world.EndBuild();
  EXPECT_TRUE(needy->sawTarget);
}

TEST(Lifecycle, DestroyedParentTakesItsChildrenAndTheirCallbacks) {
  std::vector<std::string> journal;  // outlives the world, whose teardown still reports
  TestWorld world;
  auto* parent = Object::Create("p");
  parent->AddComponent<Recorder>(&journal, "p");
  Object::Create("c", parent)->AddComponent<Recorder>(&journal, "c");
  journal.clear();
  world.Destroy(parent);  // outside a frame: at once
  EXPECT_EQ(journal, (std::vector<std::string>{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
  EXPECT_TRUE(world.ActiveScene()->Roots().empty());
}

TEST(Transform, WorldPositionFollowsParentRotationAndScale) {
  TestWorld world;
  auto* parent = Object::Create("p");
  parent->GetTransform().localPosition = {10, 0, 0};
  parent->GetTransform().localRotation = engine::Quat::Euler(0, 0, 90);
  parent->GetTransform().localScale = {2, 2, 2};
  auto* child = Object::Create("c", parent);
  child->GetTransform().localPosition = {1, 0, 0};
  EXPECT_TRUE(engine::Approximately(child->Position(), engine::Vec3{10, 2, 0}));
  child->SetPosition({0, 0, 0});
  EXPECT_TRUE(engine::Approximately(child->Position(), engine::Vec3{0, 0, 0}));
  child->SetParent(nullptr, true);
  EXPECT_TRUE(engine::Approximately(child->Position(), engine::Vec3{0, 0, 0}));
  EXPECT_EQ(child->Parent(), nullptr);
}

}  // namespace
