// Cost of one frame of the loop with many live components and routines.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "testing/test_world.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { angle += engine::Time().deltaTime; }
};

engine::Routine Tick(int* n) {
  while (true) {
    co_await engine::NextFrame();
    ++*n;
  }
}

void BM_FrameWithComponents(benchmark::State& state) {
  engine::TestWorld world;
  int ticks = 0;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto* o = engine::Object::Create("o");
    o->AddComponent<Spinner>();
    o->AddComponent<engine::Behaviour>()->StartRoutine(Tick(&ticks));
  }
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_FrameWithComponents)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
