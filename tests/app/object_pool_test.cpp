/*
 * Exercises two kinds of object pool inside a test world. ObjectPoolManager keeps ObjListPool
 * pools that grow when every slot is out, while ResourceObjectPool is a queue that answers null
 * once it is empty. Registered templates and small JSON tables supply the ids and prefab paths, so
 * the tables must be loaded before the first take. Tests take instances through the manager, give
 * them back with ReturnObj, and then read the pools' public counters and lists. The managers and
 * tables are global, so TearDown clears them between tests.
 */
#include "app/pool/object_pool_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/pool/resource_object_pool.h"
#include "app/assets/resource_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/effect_unit.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/scene/templates.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

// Counts what the pools call on it.
class CountingPrefab final : public ManagedPrefab {
 public:
  int preLoads = 0;
  int activations = 0;
  void PreLoad() override { ++preLoads; }
  void SetActive(float) override { ++activations; }
};

// The name is captured by value because the builder runs after BuildWith has returned. The extra
// "Body" child gives the instance a small hierarchy below the component's object.
template <typename T>
engine::TemplateBuilder BuildWith(std::string name) {
  return [name](engine::Object* parent) {
    auto* root = engine::Object::Create(name, parent);
    root->AddComponent<T>();
    engine::Object::Create("Body", root);
    return root;
  };
}

// Plain gets no component, so it serves both the default ManagedPrefab test and the cases where a
// wanted component is absent.
REGISTER_TEMPLATE("Test/Pool/Plain", [](engine::Object* parent) { return engine::Object::Create("Plain", parent); });
REGISTER_TEMPLATE("Test/Pool/Counting", BuildWith<CountingPrefab>("Counting"));
REGISTER_TEMPLATE("Test/Pool/Knight", BuildWith<BattleCharacter>("Knight"));
REGISTER_TEMPLATE("Test/Pool/KnightAlt", BuildWith<BattleCharacter>("KnightAlt"));
REGISTER_TEMPLATE("Test/Pool/Slime", BuildWith<BattleCharacter>("Slime"));
REGISTER_TEMPLATE("Test/Pool/Spikes", BuildWith<CountingPrefab>("Spikes"));
REGISTER_TEMPLATE("Test/Pool/Poison", BuildWith<EffectUnit>("Poison"));

// The pool key is the id divided by 1000: 1001000 and 1001001 both fall under 1001. Id 1002000
// leads to a template without a BattleCharacter, and 1003000 to a path that no template is
// registered for.
constexpr const char* kCharacters = R"([
  {"ID": 1001000, "PrefabPath": "Test/Pool/Knight"},
  {"ID": 1001001, "PrefabPath": "Test/Pool/KnightAlt"},
  {"ID": 1002000, "PrefabPath": "Test/Pool/Plain"},
  {"ID": 1003000, "PrefabPath": "Test/Pool/Missing"}
])";
constexpr const char* kTraps = R"([{"ID": 4009000, "TrapPrefab": "Test/Pool/Spikes"}])";
// Effect 7 has a template with an EffectUnit, 8 one without it, and 9 names an unregistered path.
// Effect 6, used further down, has no row here.
constexpr const char* kBuffPrefabs = R"([
  {"ID": 7, "BuffPrefabPath": "Test/Pool/Poison"},
  {"ID": 8, "BuffPrefabPath": "Test/Pool/Plain"},
  {"ID": 9, "BuffPrefabPath": "Test/Pool/Missing"}
])";

// Pools are keyed by the effect id, not by the row id, so two rows with different ids can meet in
// one pool.
TBL::BUFFDATA Buff(int32_t id, int32_t applyEffectId) {
  TBL::BUFFDATA row;
  row.ID = id;
  row.ApplyEffectID = applyEffectId;
  return row;
}

struct PoolFixture : ::testing::Test {
  engine::TestWorld world;
  // Borrowed from the singleton and fetched again for each test, because TearDown resets the
  // manager.
  ObjectPoolManager* pools = nullptr;

  void SetUp() override {
    TBL::CHARACTERCOMMONDATA_TABLE::LoadFromJson(kCharacters);
    TBL::TRAPCOMMONDATA_TABLE::LoadFromJson(kTraps);
    TBL::BUFF_EFFECT_PREFAB_TABLE::LoadFromJson(kBuffPrefabs);
    pools = ObjectPoolManager::Instance();
  }
  void TearDown() override {
    // Runs while the world is still alive, since the world is a member and goes only after
    // TearDown. Pools or rows left behind would be found by the next test.
    ObjectPoolManager::Reset();
    ResourceManager::Reset();
    TBL::CHARACTERCOMMONDATA_TABLE::Clear();
    TBL::TRAPCOMMONDATA_TABLE::Clear();
    TBL::BUFF_EFFECT_PREFAB_TABLE::Clear();
  }

  static std::shared_ptr<engine::assets::Asset> Template(const std::string& name) {
    return ResourceManager::Instance().LoadAsset(name, AssetKind::Template);
  }
  // A pool of one, as the effect take makes it.
  ObjListPool* EffectPool(const std::string& name = "Test/Pool/Counting", bool preload = false) {
    // The dictionary key is the template's short name, "Counting" for "Test/Pool/Counting". A
    // repeated call works on the existing pool instead of making a second one.
    pools->AddEffectPool(Template(name), preload);
    return pools->DicEffectPool.at(ObjectPoolManager::TemplateName(*Template(name))).get();
  }
  // Expects the short name and an existing pool; without a pool the take answers null.
  ManagedPrefab* Take(const std::string& name = "Counting") { return pools->GetEffectObj(name, 0); }
};

TEST_F(PoolFixture, APoolOfOneHandsTheSameInstanceBackAndGrowsOnlyWhenAllAreOut) {
  ObjListPool* pool = EffectPool();
  ManagedPrefab* first = Take();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->GetObject().ActiveSelf());
  EXPECT_EQ(static_cast<CountingPrefab*>(first)->activations, 1);
  first->ReturnObj();
  // With its one slot free again the pool must hand out the same pointer, and the list stays at
  // one.
  EXPECT_EQ(Take(), first);
  EXPECT_EQ(pool->ObjList.size(), 1u);

  ManagedPrefab* second = Take();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(pool->ObjList.size(), 2u);
  // ManagedIndex is the instance's position in ObjList, so the instance added by growth gets 1.
  EXPECT_EQ(second->ManagedIndex, 1);
  EXPECT_EQ(second->ListPool.get(), pool);
  EXPECT_EQ(pool->AvailableCount, 0);
}

TEST_F(PoolFixture, ReturningTheSecondOfThreeHandsItOutAgainWithoutAFourth) {
  ObjListPool* pool = EffectPool();
  ManagedPrefab* taken[] = {Take(), Take(), Take()};
  // Slot 1 is the sole free one of three, so the take must find it although it is neither the
  // first nor the last.
  taken[1]->ReturnObj();
  EXPECT_EQ(Take(), taken[1]);
  EXPECT_EQ(pool->ObjList.size(), 3u);
}

TEST_F(PoolFixture, ABusyFirstTriedSlotScansForTheLowestFreeOne) {
  ObjListPool* pool = EffectPool();
  ManagedPrefab* taken[] = {Take(), Take(), Take(), Take()};
  taken[2]->ReturnObj();  // nothing else free: the next take tries slot 2
  taken[0]->ReturnObj();
  taken[1]->ReturnObj();
  // This take uses slot 2 and moves Index on to 3.
  EXPECT_EQ(Take(), taken[2]);
  EXPECT_EQ(pool->Index, 3);  // slot 3 is still out
  // Index 3 is busy, so the pool scans from the bottom. Slots 0 and 1 are both free, and the lower
  // one wins although slot 1 was returned last.
  EXPECT_EQ(Take(), taken[0]);
  EXPECT_EQ(pool->ObjList.size(), 4u);
}

TEST_F(PoolFixture, GivingBackTwiceCountsOnce) {
  ObjListPool* pool = EffectPool();
  ManagedPrefab* taken = Take();
  taken->ReturnObj();
  taken->ReturnObj();
  // A second count would claim two free instances in a pool that holds one.
  EXPECT_EQ(pool->AvailableCount, 1);
  Take();
  EXPECT_EQ(pool->AvailableCount, 0);
}

// Whether a slot is free must not be read from ActiveSelf, because a user may hide an instance it
// still holds.
TEST_F(PoolFixture, AnInstanceItsUserHidesStaysTakenUntilGivenBack) {
  ObjListPool* pool = EffectPool();
  ManagedPrefab* taken[] = {Take(), Take(), Take()};
  taken[0]->ReturnObj();
  taken[2]->ReturnObj();
  // Slot 0 was returned first, while nothing else was free, so it is tried first; Index then
  // points to slot 1, which is still out.
  EXPECT_EQ(Take(), taken[0]);
  taken[0]->GetObject().SetActive(false);  // a monster waits hidden for its entry
  // The next try finds slot 1 busy and scans: the hidden one is not free.
  EXPECT_EQ(Take(), taken[2]);
  taken[0]->ReturnObj();
  // Slots 1 and 2 are out at this point, so the returned slot 0 is the single free one.
  EXPECT_EQ(pool->AvailableCount, 1);
  EXPECT_EQ(Take(), taken[0]);
}

TEST_F(PoolFixture, ReturnedInstancesGoBackUnderThePoolInactiveAtScaleOne) {
  ObjListPool* pool = EffectPool();
  ManagedPrefab* taken = Take();
  auto elsewhere = world.Spawn("elsewhere");
  // The new parent and the uneven scale stand for what a user leaves behind; the return has to
  // undo both, or the next user would inherit them.
  taken->GetObject().SetParent(&elsewhere->GetObject());
  taken->GetTransform().localScale = {2, 3, 4};
  taken->ReturnObj();
  EXPECT_FALSE(taken->GetObject().ActiveSelf());
  EXPECT_EQ(taken->GetObject().Parent(), &pool->GetObject());
  EXPECT_FLOAT_EQ(taken->GetTransform().localScale.y, 1);
}

TEST_F(PoolFixture, ReturnOnAnObjectMadeOutsideAPoolChangesNothing) {
  auto parent = world.Spawn("parent");
  auto* object = engine::Templates::Instantiate("Test/Pool/Counting", &parent->GetObject());
  object->GetTransform().localScale = {2, 2, 2};
  // The object came straight from its template and belongs to no pool, so the return has nothing
  // to go back to and must leave activity, parent and scale alone.
  object->GetComponent<ManagedPrefab>()->ReturnObj();
  EXPECT_TRUE(object->ActiveSelf());
  EXPECT_EQ(object->Parent(), &parent->GetObject());
  EXPECT_FLOAT_EQ(object->GetTransform().localScale.x, 2);
}

TEST_F(PoolFixture, AnInstanceWithoutManagedPrefabGetsTheDefaultOne) {
  EffectPool("Test/Pool/Plain");
  ManagedPrefab* taken = Take("Plain");
  ASSERT_NE(taken, nullptr);
  // The pool adds this component itself when the template brings none, so that every instance can
  // carry its slot index and be returned.
  EXPECT_NE(dynamic_cast<DefultManagedPrefab*>(taken), nullptr);
  EXPECT_EQ(taken->ManagedIndex, 0);
}

TEST_F(PoolFixture, EffectPoolsPreloadOnceAndGrowByOneWithoutPreload) {
  ObjListPool* pool = EffectPool("Test/Pool/Counting", true);
  // A second preload of the same template must neither add an instance nor call PreLoad again,
  // hence the size and call count of 1.
  EffectPool("Test/Pool/Counting", true);
  ASSERT_EQ(pool->ObjList.size(), 1u);
  auto* preloaded = static_cast<CountingPrefab*>(pool->ObjList[0].get());
  EXPECT_TRUE(preloaded->GetObject().ActiveSelf());
  EXPECT_EQ(preloaded->preLoads, 1);

  // Without preload each call adds one inactive instance, even to an existing pool: 1 becomes 2
  // here, and 3 through the overload that takes the name.
  EffectPool("Test/Pool/Counting", false);
  ASSERT_EQ(pool->ObjList.size(), 2u);
  EXPECT_FALSE(pool->ObjList[1]->GetObject().ActiveSelf());
  pools->AddEffectPool(std::string("Counting"));
  EXPECT_EQ(pool->ObjList.size(), 3u);
  EXPECT_EQ(pool->GetObject().Name(), "Counting");
}

TEST_F(PoolFixture, CardIdsOfOneThousandShareTheCharacterPoolOfTheFirst) {
  // The first take decides the pool's template: 1001001 / 1000 is 1001, and the pool is built from
  // that id's row. The later take of 1001000 grows the same pool, but each instance still gets the
  // grade id it was asked for.
  BattleCharacter* alt = pools->GetCharacterObj<BattleCharacter>(1001001);
  BattleCharacter* knight = pools->GetCharacterObj<BattleCharacter>(1001000);
  ASSERT_NE(alt, nullptr);
  ASSERT_NE(knight, nullptr);
  EXPECT_EQ(pools->DicCharacterPool.size(), 1u);
  ObjListPool* pool = pools->DicCharacterPool.at(1001).get();
  EXPECT_EQ(pool->GetObject().Name(), "1001");
  EXPECT_EQ(knight->GetObject().Name(), "KnightAlt");  // made from the first id's row
  EXPECT_EQ(alt->CharacterGradeID, 1001001);
  EXPECT_EQ(knight->CharacterGradeID, 1001000);

  BattleCharacter* monster = pools->GetMonsterObj<BattleCharacter>("Test/Pool/Slime");
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(monster->CharacterGradeID, 1);
  // Monster pools are keyed by the full path, while the pool object is named after the path's last
  // part.
  EXPECT_EQ(pools->DicMonsterPool.at("Test/Pool/Slime")->GetObject().Name(), "Slime");
}

TEST_F(PoolFixture, BuffRowsOfOneEffectShareAPool) {
  const TBL::BUFFDATA burn = Buff(1, 7), poison = Buff(2, 7);
  // True means that a pool was made; the second row finds that pool, adds an instance to it and
  // answers false, which gives the size of 2.
  EXPECT_TRUE(pools->AddBuffEffectPool(&burn));
  EXPECT_FALSE(pools->AddBuffEffectPool(&poison));
  ObjListPool* pool = pools->DicBuffEffectPool.at(7).get();
  EXPECT_EQ(pool->ObjList.size(), 2u);
  EXPECT_EQ(pool->GetObject().Name(), "Poison");
  EXPECT_NE(pools->GetBuffEffectObj<EffectUnit>(&poison), nullptr);
  EXPECT_EQ(pools->DicBuffEffectPool.size(), 1u);
}

TEST_F(PoolFixture, BuffEffectPoolsAreMadeOnlyFromARowWithATemplate) {
  struct Case { const char* what; int32_t applyEffectId; };
  for (auto [what, applyEffectId] : {Case{"no effect", 0}, Case{"no prefab row", 6}, Case{"no template", 9}}) {
    SCOPED_TRACE(what);
    const TBL::BUFFDATA row = Buff(1, applyEffectId);
    // A refused add must also leave no empty entry behind, which the check after the loop confirms
    // for all three rows and the null one.
    EXPECT_FALSE(pools->AddBuffEffectPool(&row));
    EXPECT_EQ(pools->GetBuffEffectObj<EffectUnit>(&row), nullptr);
  }
  EXPECT_FALSE(pools->AddBuffEffectPool(nullptr));
  EXPECT_TRUE(pools->DicBuffEffectPool.empty());
}

TEST_F(PoolFixture, TakesThatCannotMakeTheirPoolAnswerNullAndMakeNothing) {
  engine::log::Capture log;
  // The takes are stored as functions so that each one runs inside the loop, under its own trace.
  struct Case { const char* what; std::function<bool()> takes; };
  for (const auto& [what, takes] : std::initializer_list<Case>{
           {"character without a row", [&] { return pools->GetCharacterObj<BattleCharacter>(1999000) != nullptr; }},
           {"character without its template", [&] { return pools->GetCharacterObj<BattleCharacter>(1003000) != nullptr; }},
           {"monster without its template", [&] { return pools->GetMonsterObj<BattleCharacter>("Test/Pool/Missing") != nullptr; }},
           {"trap without a row", [&] { return pools->GetTrap(4001000, 0) != nullptr; }},
           {"effect without a pool", [&] { return pools->GetEffectObj("Counting", 0) != nullptr; }}}) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(takes());
  }
  // A null template is ignored as well, so DicEffectPool stays empty.
  pools->AddEffectPool(nullptr, true);
  EXPECT_TRUE(pools->DicCharacterPool.empty());
  EXPECT_TRUE(pools->DicMonsterPool.empty());
  EXPECT_TRUE(pools->DicTrapPool.empty());
  EXPECT_TRUE(pools->DicEffectPool.empty());
  // One logged failure among those above is enough for this check.
  EXPECT_TRUE(log.Contains("pool skipped"));
}

TEST_F(PoolFixture, AnInstanceWithoutTheWantedComponentStaysInItsPool) {
  const TBL::BUFFDATA plainBuff = Buff(1, 8);
  // The pool is looked up through a function because it does not exist until the take has run; an
  // earlier at() would throw.
  struct Case { const char* what; std::function<bool()> takes; std::function<ObjListPool*()> pool; };
  for (const auto& [what, takes, pool] : std::initializer_list<Case>{
           {"character", [&] { return pools->GetCharacterObj<BattleCharacter>(1002000) != nullptr; },
            [&] { return pools->DicCharacterPool.at(1002).get(); }},
           {"monster", [&] { return pools->GetMonsterObj<BattleCharacter>("Test/Pool/Plain") != nullptr; },
            [&] { return pools->DicMonsterPool.at("Test/Pool/Plain").get(); }},
           {"buff effect", [&] { return pools->GetBuffEffectObj<EffectUnit>(&plainBuff) != nullptr; },
            [&] { return pools->DicBuffEffectPool.at(8).get(); }}}) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(takes());
    // The first take makes the pool, finds no wanted component and gives the instance back. If it
    // stayed out, this second take would grow the list to 2.
    EXPECT_FALSE(takes());
    ObjListPool* made = pool();
    EXPECT_EQ(made->ObjList.size(), 1u);
    EXPECT_EQ(made->AvailableCount, 1);
    EXPECT_FALSE(made->ObjList[0]->GetObject().ActiveSelf());
  }
}

TEST_F(PoolFixture, PreLoadEndPutsEveryInstanceOfEveryPoolBack) {
  pools->AddCharacterPool(1001000, true);
  pools->AddMonsterPool("Test/Pool/Slime", true);
  pools->AddTrapPool(4009000, true);
  EffectPool("Test/Pool/Counting", true);
  const TBL::BUFFDATA poison = Buff(1, 7);
  pools->AddBuffEffectPool(&poison);
  pools->GetCharacterObj<BattleCharacter>(1001000);
  pools->GetCharacterObj<BattleCharacter>(1001000);
  pools->GetBuffEffectObj<EffectUnit>(&poison);
  // The trap is moved out of the pool's hierarchy, so the parent check below shows that PreLoadEnd
  // brings it back.
  pools->GetTrap(4009000, 0)->GetObject().SetParent(nullptr);

  pools->PreLoadEnd();
  std::vector<ObjListPool*> all;
  for (auto& [key, pool] : pools->DicCharacterPool) all.push_back(pool.get());
  for (auto& [key, pool] : pools->DicMonsterPool) all.push_back(pool.get());
  for (auto& [key, pool] : pools->DicEffectPool) all.push_back(pool.get());
  for (auto& [key, pool] : pools->DicBuffEffectPool) all.push_back(pool.get());
  for (auto& [key, pool] : pools->DicTrapPool) all.push_back(pool.get());
  // One pool of each of the five kinds, so a kind that PreLoadEnd passed over would fail the
  // checks below.
  ASSERT_EQ(all.size(), 5u);
  for (ObjListPool* pool : all) {
    SCOPED_TRACE(pool->GetObject().Name());
    EXPECT_EQ(pool->AvailableCount, static_cast<int32_t>(pool->ObjList.size()));
    EXPECT_EQ(pool->Index, 0);
    for (auto& instance : pool->ObjList) {
      EXPECT_FALSE(instance->GetObject().ActiveSelf());
      EXPECT_EQ(instance->GetObject().Parent(), &pool->GetObject());
    }
  }
  // The preloaded instance stays out until the end of the preload: both takes made their own.
  EXPECT_EQ(pools->DicCharacterPool.at(1001)->ObjList.size(), 3u);
  EXPECT_EQ(pools->DicTrapPool.at(4009000)->GetObject().Name(), "Spikes");
}

TEST_F(PoolFixture, ClearManagerForgetsThePoolsAndAPoolGoneWithItsSceneIsMadeAgain) {
  pools->GetCharacterObj<BattleCharacter>(1001000);
  pools->ClearManager();
  EXPECT_TRUE(pools->DicCharacterPool.empty());

  pools->GetCharacterObj<BattleCharacter>(1001000);
  // The pool object is destroyed behind the manager's back, as a scene change would do it. The
  // next take has to notice this and make the pool anew instead of using the dead handle.
  world.Destroy(&pools->DicCharacterPool.at(1001)->GetObject());
  world.Step();
  EXPECT_NE(pools->GetCharacterObj<BattleCharacter>(1001000), nullptr);
  EXPECT_NE(pools->DicCharacterPool.at(1001).get(), nullptr);
}

// The base SetUp has to run first. The queue itself is a component owned by its spawned object, so
// the pointer is borrowed.
struct QueueFixture : PoolFixture {
  ResourceObjectPool* queue = nullptr;
  void SetUp() override {
    PoolFixture::SetUp();
    queue = world.Spawn("queue")->GetObject().AddComponent<ResourceObjectPool>();
  }
  void TearDown() override {
    // SceneLoading is a static hook; left in place, it would change how later tests create their
    // instances.
    ResourceObjectPool::SceneLoading = [] { return false; };
    PoolFixture::TearDown();
  }
};

TEST_F(QueueFixture, APathWithoutATemplateMarksThePoolEmpty) {
  EXPECT_FALSE(queue->InitPool("Test/Pool/Missing", 3));
  EXPECT_TRUE(queue->NonObj);
  EXPECT_EQ(queue->Count(), 0);
  // A pool marked empty answers null, as an exhausted one does.
  EXPECT_EQ(queue->GetOBJ(), nullptr);
}

TEST_F(QueueFixture, InstancesAreParkedAndActiveOnlyWhileTheSceneLoads) {
  for (bool loading : {false, true}) {
    SCOPED_TRACE(loading);
    ResourceObjectPool::SceneLoading = [loading] { return loading; };
    ASSERT_TRUE(queue->InitPool("Test/Pool/Counting", 2));
    ASSERT_EQ(queue->Count(), 2);
    for (auto& obj : queue->ObjQueue) {
      EXPECT_EQ(obj->ActiveSelf(), loading);
      EXPECT_EQ(obj->Parent(), &queue->GetObject());
      EXPECT_FLOAT_EQ(obj->Position().y, -10);
    }
  }
  // objCount adds up over both InitPool calls, 2 + 2, while Count gives the 2 instances in the
  // queue after the latest one.
  EXPECT_EQ(queue->objCount, 4);
  queue->PreLoadEnd();
  for (auto& obj : queue->ObjQueue) EXPECT_FALSE(obj->ActiveSelf());
}

TEST_F(QueueFixture, TakesAreFirstInFirstOutAndNeverGrow) {
  ASSERT_TRUE(queue->InitPool("Test/Pool/Counting", 2));
  engine::Object* first = queue->ObjQueue.front().get();
  engine::Object* a = queue->GetOBJ();
  engine::Object* b = queue->GetOBJ();
  EXPECT_EQ(a, first);
  EXPECT_NE(b, nullptr);
  // Both instances are out, so a third take gets null and nothing new is made.
  EXPECT_EQ(queue->GetOBJ(), nullptr);
  // Activated first, so that the check after the return proves ReturnOBJ switched it off.
  a->SetActive(true);
  queue->ReturnOBJ(a);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(queue->GetOBJ(), a);
}

TEST_F(QueueFixture, AddPreloadsAndQueuesInstancesBehindTheOthers) {
  ASSERT_TRUE(queue->InitPool(Template("Test/Pool/Counting"), 1));
  engine::Object* head = queue->ObjQueue.front().get();
  queue->Add(2);
  ASSERT_EQ(queue->Count(), 3);
  EXPECT_EQ(queue->objCount, 3);
  // The head came from InitPool, so it is taken off before the loop, which checks PreLoad on the
  // two that Add made. The loop ends when the empty queue answers null.
  EXPECT_EQ(queue->GetOBJ(), head);
  while (engine::Object* obj = queue->GetOBJ()) {
    EXPECT_EQ(obj->GetComponent<CountingPrefab>()->preLoads, 1);
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_FLOAT_EQ(obj->GetTransform().localPosition.y, -10);
  }
}

}  // namespace
}  // namespace tavoril
