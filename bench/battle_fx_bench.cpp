// One frame of a battle's presentation on the virtual clock, 30 characters on the field:
//   effects   each character with 3 endless buff effects following it (looping particles), a
//             50-particle flight under way to a far target, and a hit flash kept running on one
//             character (restarted as it ends)
//   baseline  the same 30 characters without any effect
// The effects' cost is the difference of the two (each the median of its repetitions); the goal is
// the frame's budget for them, 1 ms. Build in release mode to measure.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/effect_unit.h"
#include "bench/bench_goals.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/render/material.h"
#include "engine/scene/templates.h"
#include "testing/test_world.h"
#include "ui/widget/particle_movement.h"

namespace {

using engine::Object;
using tavoril::BattleCharacter;

constexpr int kCharacters = 30;
constexpr int kBuffsEach = 3;
constexpr int kFlightParticles = 50;
constexpr int kFlashFrames = 20;  // a flash fades in about a third of a second

const auto kIdle = std::make_shared<const engine::anim::AnimatorController>(
    engine::anim::AnimatorController{{}, {engine::anim::AnimatorState("IDLE", 1).Looping()}, {}});

REGISTER_TEMPLATE("Bench/Fx/Character", [](Object* parent) {
  auto* root = Object::Create("Character", parent);
  auto* c = root->AddComponent<BattleCharacter>();
  c->Center = Object::Create("Center", root)->GetHandle();
  auto* model = Object::Create("Model", root);
  model->AddComponent<engine::render::SkinnedMeshRenderer>();
  model->AddComponent<engine::anim::Animator>()->SetController(kIdle);
  return root;
});
REGISTER_TEMPLATE("Bench/Fx/Buff", [](Object* parent) {
  auto* root = Object::Create("Buff", parent);
  auto* ps = root->AddComponent<engine::anim::ParticleSystem>();
  ps->main.duration = 2;
  ps->main.startLifetime = 1;
  ps->main.startSpeed = 1;
  ps->main.maxParticles = 40;
  ps->emission.rateOverTime = 20;
  root->AddComponent<tavoril::EffectUnit>()->NonDuration = true;
  return root;
});
Object* BuildFlight(Object* parent) {
  auto* root = Object::Create("Flight", parent);
  auto* ps = root->AddComponent<engine::anim::ParticleSystem>();
  ps->main.duration = 1e7f;  // the flight outlasts any run
  ps->main.loop = false;
  ps->main.startLifetime = 1e7f;
  ps->main.startSpeed = 0;
  ps->main.maxParticles = kFlightParticles;
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0, kFlightParticles}};
  root->AddComponent<tavoril::Effects::ParticleMovement>();
  return root;
}
REGISTER_TEMPLATE("Bench/Fx/Flight", BuildFlight);

struct Field {
  engine::TestWorld world;
  std::vector<BattleCharacter*> characters;

  explicit Field(bool effects) {
    for (int i = 0; i < kCharacters; ++i) {
      auto* c = engine::Templates::InstantiateAs<BattleCharacter>("Bench/Fx/Character");
      c->GetObject().SetPosition({static_cast<float>(i % 6), 0, static_cast<float>(i / 6)});
      characters.push_back(c);
    }
    if (effects) AddEffects();
    world.Step();
  }
  ~Field() {
    tavoril::ObjectPoolManager::Reset();
    tavoril::ResourceManager::Reset();
  }

  void AddEffects() {
    auto* pools = tavoril::ObjectPoolManager::Instance();
    auto load = [](const char* path) {
      return tavoril::ResourceManager::Instance().LoadAsset(path, tavoril::AssetKind::Template);
    };
    pools->AddEffectPool(load("Bench/Fx/Buff"), false);
    pools->AddEffectPool(load("Bench/Fx/Flight"), false);
    for (BattleCharacter* c : characters)
      for (int b = 0; b < kBuffsEach; ++b)
        if (auto* unit = dynamic_cast<tavoril::EffectUnit*>(pools->GetEffectObj("Buff", 0)))
          unit->SetPosUpdate(c->Center);
    auto* target = world.CreateObject("FarTarget");
    target->SetPosition({0, 0, 1e7f});
    if (auto* flight = pools->GetEffectObj("Flight", 0))
      if (auto* move = flight->GetObject().GetComponent<tavoril::Effects::ParticleMovement>())
        move->InitAttractorMove(target->GetHandle(), false, nullptr);
  }

  void Frame(int64_t n, bool flash) {
    if (flash && n % kFlashFrames == 0) characters[0]->FlashEffect();
    world.Step(engine::TestWorld::kFrame);
  }
};

void RunFrames(benchmark::State& state, bool effects) {
  Field field(effects);
  int64_t n = 0;
  for (auto _ : state) field.Frame(n++, effects);
  // The live particles of the last frame: the work the effects frame carries.
  int particles = 0;
  for (auto* scene : field.world.LoadedScenes(true))
    for (auto* root : scene->Roots())
      for (auto* ps : root->GetComponentsInChildren<engine::anim::ParticleSystem>()) particles += ps->ParticleCount();
  state.counters["particles"] = particles;
}

void BM_Effects(benchmark::State& state) { RunFrames(state, true); }
void BM_Baseline(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(BM_Effects)->Name("frame/effects")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline)->Name("frame/baseline")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return tavoril::bench::RunWithGoals(argc, argv, [](tavoril::bench::Goals& goals) {
    const auto effects = goals.Runs().Nanos("frame/effects"), baseline = goals.Runs().Nanos("frame/baseline");
    std::optional<double> work;
    if (effects && baseline) work = (*effects - *baseline) / 1e6;
    goals.AtMost("effects' work in a frame of 30 characters (effects less baseline), ms", work, 1);
  });
}
