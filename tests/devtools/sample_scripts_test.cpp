// The test and sample scripts: the notifier latch, the observable store, the particle-layer
// model's values and reads.
#include <gtest/gtest.h>

#include <algorithm>

#include "devtools/controller_object.h"
#include "devtools/key_value_dictionary_observable.h"
#include "devtools/particle_layer_model.h"
#include "devtools/reactive_samples.h"
#include "engine/core/random.h"
#include "engine/scene/templates.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

using namespace ParticleLayer;

// While a callback is held, setting another does nothing; only after nullptr has cleared it is the
// next one taken. The context text has no such latch: each new value replaces the last.
TEST(ControllerObject, TheNotifierLatchesTheFirstCallbackUntilItIsCleared) {
  ControllerObject controller;
  EXPECT_EQ(controller.ContextOfNotify(), "");
  int first = 0, second = 0;
  controller.Notifier([&] { ++first; });
  controller.Notifier([&] { ++second; });  // ignored while latched
  // The first pair of parentheses reads the held callback, the second calls it.
  controller.Notifier()();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  controller.Notifier(nullptr);
  EXPECT_FALSE(controller.Notifier());
  controller.Notifier([&] { ++second; });
  controller.Notifier()();
  EXPECT_EQ(second, 1);

  controller.ContextOfNotify("gold");
  controller.ContextOfNotify("cash");
  EXPECT_EQ(controller.ContextOfNotify(), "cash");
  controller.ContextOfNotify(std::nullopt);
  EXPECT_EQ(controller.ContextOfNotify(), "");
}

TEST(KeyValueDictionaryObservable, EachReportedValueNotifiesTheEntrysCurrentController) {
  KeyValueDictionaryObservable store;
  ControllerObject a, b;
  int toA = 0, toB = 0;
  a.Notifier([&] { ++toA; });
  b.Notifier([&] { ++toB; });
  EXPECT_EQ(store.GetVal("red-dot"), nullptr);

  store.SetVal("red-dot", false, &a);
  EXPECT_EQ(toA, 1);  // the flag reports its first value at once
  store.SetVal("red-dot", true, &a);
  EXPECT_EQ(toA, 2);
  store.SetVal("red-dot", true, &a);  // no change, nothing reported
  EXPECT_EQ(toA, 2);
  store.SetVal("red-dot", false, &b);  // the value is reported before the controller changes
  EXPECT_EQ(toA, 3);
  // This change goes to b, which the previous call stored, whatever controller is passed here.
  store.SetVal("red-dot", true, nullptr);
  EXPECT_EQ(toB, 1);
  EXPECT_TRUE(store.GetVal("red-dot")->Value());

  store.Remove("red-dot");
  EXPECT_EQ(store.GetVal("red-dot"), nullptr);
  store.SetVal("x", true, &a);
  store.Clear();
  EXPECT_EQ(store.GetVal("x"), nullptr);
}

// The bounds are the average times (1 - variation) and (1 + variation): 2 with 0.5 gives 1 and 3.
// A negative average turns them round, so -1 with 0.5 has a minimum of -0.5 above its maximum of
// -1.5, and it does not count as defined.
TEST(StochasticParameter, DefinesItsRangeAroundTheAverage) {
  struct Case {
    float average, variation;
    bool defined;
    float min, max;
  };
  // A fixed seed makes the draws the same on every run.
  engine::Random::Seed(7);
  for (const Case& c : std::initializer_list<Case>{
           {0, 0, false, 0, 0}, {2, 0.5f, true, 1, 3}, {-1, 0.5f, false, -0.5f, -1.5f}, {4, 0, true, 4, 4}}) {
    SCOPED_TRACE(c.average);
    StochasticParameter p;
    p.Set(c.average, c.variation);
    EXPECT_EQ(p.IsDefined(), c.defined);
    EXPECT_FLOAT_EQ(p.GetMinValue(), c.min);
    EXPECT_FLOAT_EQ(p.GetMaxValue(), c.max);
    // r is in 0..1, so a value lies between the average and the maximum.
    const float lo = std::min(c.average, c.max), hi = std::max(c.average, c.max);
    // For the average -1 the draws must fall between -1.5 and -1, which is why lo and hi are
    // ordered by min and max rather than taken as they come.
    for (int i = 0; i < 20; ++i) {
      const float v = p.GetRandomValue();
      EXPECT_TRUE(v >= lo - 1e-6f && v <= hi + 1e-6f) << v;
    }
  }
}

TEST(StochasticParameter, DataExchangeXMLReadsTheNamedChildOnly) {
  ElementNode layer{"particlelayer", {}, {{"speed", {{"average", "2.5"}, {"variation", "0.25"}}, {}}}};
  StochasticParameter p;
  // The 9s differ from the values in the element, so a failed read that still wrote something
  // would show.
  p.Set(9, 9);
  EXPECT_FALSE(p.DataExchangeXML("speed", nullptr, false));
  EXPECT_FALSE(p.DataExchangeXML("inertia", &layer, false));
  EXPECT_FLOAT_EQ(p.fAverage, 9);  // untouched without the element
  EXPECT_TRUE(p.DataExchangeXML("speed", &layer, true));  // reads even when asked to write
  EXPECT_FLOAT_EQ(p.fAverage, 2.5f);
  EXPECT_FLOAT_EQ(p.fVariation, 0.25f);
}

// The match is exact and case-sensitive: "Point" gives None, and so do "plane" and "mesh".
TEST(Emitter, KindsFromTextAreOnlyPointSphereAndBox) {
  for (auto [text, kind] : std::initializer_list<std::pair<std::string_view, EmitterType>>{
           {"point", EmitterType::Point}, {"sphere", EmitterType::Sphere}, {"box", EmitterType::Box},
           {"plane", EmitterType::None}, {"mesh", EmitterType::None}, {"Point", EmitterType::None},
           {"", EmitterType::None}}) {
    SCOPED_TRACE(text);
    Emitter emitter;
    emitter.SetEmitterType(text);
    EXPECT_EQ(emitter.type, kind);
  }
}

TEST(ShaderRegistry, PropertyNamesComeFromTheShadersOwnList) {
  // The dictionary is static and shared by the whole process, so the test clears it before and
  // after its own entry.
  ShaderRegistry::ClearPropertyNameDic();
  ShaderRegistry::PropertyNameDic()["Particles/Additive"] = {"_MainTex", "_TintColor"};
  EXPECT_TRUE(ShaderRegistry::ExistPropertyNameList("Particles/Additive"));
  EXPECT_EQ(ShaderRegistry::GetPropertyName("Particles/Additive", 1), "_TintColor");
  // A shader without a list yields an empty name instead of failing.
  EXPECT_EQ(ShaderRegistry::GetPropertyName("Particles/Alpha", 0), "");
  ShaderRegistry::ClearPropertyNameDic();
  EXPECT_FALSE(ShaderRegistry::ExistPropertyNameList("Particles/Additive"));
}

TEST(Foobar, ActionAsyncEmitsOnceAfterThreeSeconds) {
  engine::TestWorld world;
  auto* foobar = engine::Object::Create("Foobar")->AddComponent<Foobar>();
  int emitted = 0;
  foobar->ActionAsync()->Subscribe([&] { ++emitted; });
  // The checks at 2.9 s and 3.1 s leave a margin on both sides of the three seconds, so rounding
  // in the summed steps cannot decide the result. The further 5 s show that it does not repeat.
  world.Advance(2.9);
  EXPECT_EQ(emitted, 0);
  world.Advance(0.2);
  EXPECT_EQ(emitted, 1);
  world.Advance(5);
  EXPECT_EQ(emitted, 1);
}

TEST(ObjectPoolAsObservable, PreparesTenInstancesUnderItselfThreeAFrame) {
  // The factory passes the parent on to Create; the count under the host at the end relies on
  // that.
  engine::Templates::Register("Test/Foobar", [](engine::Object* parent) {
    engine::Object* o = engine::Object::Create("Foobar", parent);
    o->AddComponent<Foobar>();
    return o;
  });
  engine::TestWorld world;
  engine::Object* host = engine::Object::Create("Pool");
  auto* sample = host->AddComponent<ObjectPoolAsObservable>();
  // Set before the first step, because that step already creates the pool and its first three
  // instances.
  sample->prefab = "Test/Foobar";
  world.Step();
  ASSERT_NE(sample->pool, nullptr);
  EXPECT_EQ(sample->pool->Count(), 3u);
  world.Step();
  EXPECT_EQ(sample->pool->Count(), 6u);
  // Two more frames are needed: the third brings the count to 9, and the fourth adds only the one
  // still missing from ten.
  world.Advance(0.1);
  EXPECT_EQ(sample->pool->Count(), 10u);
  EXPECT_EQ(host->GetComponentsInChildren<Foobar>(true).size(), 10u);
}

}  // namespace
}  // namespace tavoril
