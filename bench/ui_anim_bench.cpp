// Frames with many running tweens, and hit tests over a screen of buttons.
#include <benchmark/benchmark.h>

#include "engine/anim/tween.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "testing/test_world.h"

namespace {

void BM_FrameWithTweens(benchmark::State& state) {
  engine::TestWorld world;
  std::vector<float> values(static_cast<size_t>(state.range(0)));
  for (auto& v : values)
    engine::anim::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
        ->SetLoops(-1, engine::anim::LoopType::Yoyo);
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithTweens)->Arg(100)->Arg(1000);

void BM_RaycastOverButtons(benchmark::State& state) {
  engine::TestWorld world;
  auto& canvas = engine::ui::MakeCanvas(nullptr, "Canvas");
  for (int i = 0; i < state.range(0); ++i) {
    auto& b = engine::ui::MakeButton(&canvas.GetObject(), "b" + std::to_string(i));
    engine::ui::RectOf(b.GetObject())
        .SetAnchoredPosition({static_cast<float>(i % 10) * 50, static_cast<float>(i / 10) * 50});
  }
  for (auto _ : state) benchmark::DoNotOptimize(engine::ui::EventSystem::Raycast({540, 1200}));
}
BENCHMARK(BM_RaycastOverButtons)->Arg(50)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
