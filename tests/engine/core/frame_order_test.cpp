#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "testing/test_world.h"

namespace {

using engine::Object;
using engine::TestWorld;
using Journal = std::vector<std::string>;

// Notes Start, FixedUpdate and Update with the frame they ran in; runs each hook once.
class Noter : public engine::Component {
 public:
  Noter(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  std::function<void()> onUpdate;
  std::function<void()> onFixedUpdate;

 protected:
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    Note("FixedUpdate");
    if (auto f = std::exchange(onFixedUpdate, nullptr)) f();
  }
  void Update() override {
    Note("Update");
    if (auto f = std::exchange(onUpdate, nullptr)) f();
  }

 private:
  void Note(const char* what) {
    journal_->push_back(tag_ + ":" + what + "@" + std::to_string(engine::Time().frameCount));
  }
  Journal* journal_;
  std::string tag_;
};

Noter* AddNoter(Journal& journal, const std::string& tag) {
  return Object::Create(tag)->AddComponent<Noter>(&journal, tag);
}

TEST(FrameOrder, StartComesOnceBeforeTheFirstCallbackOfTheFrameAComponentBecomesLiveIn) {
  using Between = std::function<void()>;  // runs between frame 1 and frame 2
  struct Case {
    const char* name;
    float fixedInterval;
    std::function<Between(Journal&)> setUp;
    Journal expected;
  };
  constexpr float kNoFixedStep = 10;
  const Case cases[] = {
      {"disabled before its first frame: starts once enabled", kNoFixedStep,
       [](Journal& j) -> Between {
         auto* a = AddNoter(j, "a");
         a->SetEnabled(false);
         return [a] { a->SetEnabled(true); };
       },
       {"a:Start@2", "a:Update@2"}},
      {"enabled after a later one was made: starts in creation order", kNoFixedStep,
       [](Journal& j) -> Between {
         auto* a = AddNoter(j, "a");
         a->SetEnabled(false);
         return [a, &j] {
           AddNoter(j, "b");
           a->SetEnabled(true);
         };
       },
       {"a:Start@2", "b:Start@2", "a:Update@2", "b:Update@2"}},
      {"added during an Update: starts on the next frame", kNoFixedStep,
       [](Journal& j) -> Between {
         auto* a = AddNoter(j, "a");
         a->onUpdate = [&j] { AddNoter(j, "b"); };
         return {};
       },
       {"a:Start@1", "a:Update@1", "b:Start@2", "a:Update@2", "b:Update@2"}},
      {"enabled during an Update: starts on the next frame", kNoFixedStep,
       [](Journal& j) -> Between {
         auto* a = AddNoter(j, "a");
         auto* b = AddNoter(j, "b");
         b->SetEnabled(false);
         a->onUpdate = [b] { b->SetEnabled(true); };
         return {};
       },
       {"a:Start@1", "a:Update@1", "b:Start@2", "a:Update@2", "b:Update@2"}},
      {"added during a fixed step: starts before this frame's Update", 0.02f,
       [](Journal& j) -> Between {
         auto* a = AddNoter(j, "a");
         a->onFixedUpdate = [&j] { AddNoter(j, "b"); };
         return {};
       },
       {"a:Start@1", "a:FixedUpdate@1", "b:Start@1", "a:Update@1", "b:Update@1", "a:FixedUpdate@2",
        "b:FixedUpdate@2", "a:Update@2", "b:Update@2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Journal journal;
    TestWorld world;
    world.SetFixedDeltaTime(c.fixedInterval);
    Between between = c.setUp(journal);
    world.Step(0.02f);
    if (between) between();
    world.Step(0.02f);
    EXPECT_EQ(journal, c.expected);
  }
}

// Counts its Update calls and notes them in a shared order.
struct Tally : engine::Component {
  Journal* order = nullptr;
  std::function<void()> onUpdate;
  void Update() override {
    order->push_back(GetObject().Name());
    if (onUpdate) onUpdate();
  }
};

TEST(FrameOrder, UpdatesKeepCreationOrderThroughDestroysAndAnImmediateDestroyMidWalk) {
  Journal order;
  TestWorld world;
  std::vector<Object*> objects;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    objects.push_back(Object::Create(name));
    objects.back()->AddComponent<Tally>()->order = &order;
  }
  world.Destroy(objects[1]);
  world.Step();
  EXPECT_EQ(order, (Journal{"a", "c", "d", "e"}));

  // A destroy after the lists were tidied takes the right one out, and later ones are unharmed.
  order.clear();
  world.Destroy(objects[3]);
  Object::Create("f")->AddComponent<Tally>()->order = &order;
  world.Step();
  EXPECT_EQ(order, (Journal{"a", "c", "e", "f"}));

  // One removed at once by an earlier Update of the same walk gets no Update.
  order.clear();
  objects[0]->GetComponent<Tally>()->onUpdate = [&] { world.DestroyImmediate(objects[2]); };
  world.Step();
  EXPECT_EQ(order, (Journal{"a", "e", "f"}));
}

TEST(FrameOrder, EachPerFrameCallbackRunsEveryFrameForTypesThatOverrideOnlySomeOrInheritThem) {
  struct OnlyLate : engine::Component {
    int calls = 0;
    void LateUpdate() override { ++calls; }
  };
  struct OnlyFixed : engine::Component {
    int calls = 0;
    void FixedUpdate() override { ++calls; }
  };
  struct Base : engine::Component {
    int calls = 0;
    void Update() override { ++calls; }
  };
  struct Inherits : Base {};
  TestWorld world;
  world.SetFixedDeltaTime(0.02f);
  auto* o = Object::Create("o");
  auto* late = o->AddComponent<OnlyLate>();
  auto* fixed = o->AddComponent<OnlyFixed>();
  auto* inherits = o->AddComponent<Inherits>();
  for (int i = 0; i < 3; ++i) world.Step(0.02f);
  EXPECT_EQ(late->calls, 3);
  EXPECT_EQ(fixed->calls, 3);
  EXPECT_EQ(inherits->calls, 3);
}

// Notes its object's name at each fixed step and each Update.
struct Stepper : engine::Component {
  Journal* fixed = nullptr;
  Journal* updates = nullptr;
  void FixedUpdate() override { fixed->push_back(GetObject().Name()); }
  void Update() override { updates->push_back(GetObject().Name()); }
};

TEST(FrameOrder, LowerExecutionOrderRunsFirstThenCreationOrderEvenBeforeOlderPooledObjects) {
  Journal fixed, updates;
  TestWorld world;
  world.SetFixedDeltaTime(0.02f);
  auto add = [&](const char* name, int key) {
    auto* s = Object::Create(name)->AddComponent<Stepper>();
    s->fixed = &fixed;
    s->updates = &updates;
    if (key != 0) s->SetExecutionOrder(key);  // after it was listed for its start
    return s;
  };
  auto step = [&] {
    fixed.clear();
    updates.clear();
    world.Step(0.02f);
  };
  // Pooled characters, made and started before the manager; one is parked inactive.
  auto* c1 = add("c1", 0);
  auto* c2 = add("c2", 0);
  auto* c3 = add("c3", 0);
  step();
  c2->GetObject().SetActive(false);
  add("manager", -100);
  step();
  EXPECT_EQ(fixed, (Journal{"manager", "c1", "c3"}));
  EXPECT_EQ(updates, (Journal{"manager", "c1", "c3"}));

  c2->GetObject().SetActive(true);  // taken from the pool again: back at its creation place
  step();
  EXPECT_EQ(fixed, (Journal{"manager", "c1", "c2", "c3"}));

  c3->SetExecutionOrder(-200);  // a key changed once listed counts from the next frame
  step();
  EXPECT_EQ(updates, (Journal{"c3", "manager", "c1", "c2"}));

  // A destroy outside a frame leaves a hole at the end of the lists; it hides nothing.
  world.Destroy(&c2->GetObject());
  world.Destroy(&c1->GetObject());
  add("early", -150);
  step();
  EXPECT_EQ(updates, (Journal{"c3", "early", "manager"}));
}

TEST(FrameOrder, StartsOfAFrameFollowTheExecutionOrderToo) {
  struct Starter : engine::Component {
    Journal* journal = nullptr;
    void Start() override { journal->push_back(GetObject().Name()); }
  };
  Journal starts;
  TestWorld world;
  for (auto [name, key] : std::initializer_list<std::pair<const char*, int>>{{"a", 0}, {"b", 5}, {"c", -5}, {"d", 0}}) {
    auto* s = Object::Create(name)->AddComponent<Starter>();
    s->journal = &starts;
    s->SetExecutionOrder(key);
  }
  world.Step();
  EXPECT_EQ(starts, (Journal{"c", "a", "d", "b"}));
}

}  // namespace
