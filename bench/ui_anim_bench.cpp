// Frames with many running tweens, hit tests over a screen of buttons against a flat scan of the
// same rectangles, and idle UI frames against empty ones. The goals print after the table.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "bench/bench_goals.h"

#include <cstdio>
#include <map>
#include <string>

#include "engine/anim/tween.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_registry.h"
#include "testing/test_world.h"

namespace {

using engine::ui::Rect;
using engine::ui::RectOf;

std::string Named(const char* prefix, int64_t i) { return fmt::format("{}{}", prefix, i); }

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
    auto& b = engine::ui::MakeButton(&canvas.GetObject(), Named("b", i));
    RectOf(b.GetObject()).SetAnchoredPosition({static_cast<float>(i % 10) * 50, static_cast<float>(i / 10) * 50});
  }
  for (auto _ : state) benchmark::DoNotOptimize(engine::ui::EventSystem::Raycast({540, 1200}));
}
BENCHMARK(BM_RaycastOverButtons)->Arg(50)->Arg(500);

// 500 buttons of 100x40 in a 20x25 grid over the screen, in 10 groups of 50, each group under a
// chain of eight stretched panels.
constexpr int kButtons = 500;
constexpr int kDepth = 8;
constexpr engine::Vec2 kTap{948, 1180};  // inside button 317

engine::Vec2 Cell(int i) { return {static_cast<float>(i % 20) * 54 + 27, static_cast<float>(i / 20) * 76 + 38}; }

// Returns the button moved by BM_TapAfterAMove, one in the tapped group.
engine::Object* BuildDeepButtons() {
  engine::ui::Screen::SetSize(1080, 1920);
  auto& canvas = engine::ui::MakeCanvas(nullptr, "Canvas");
  engine::Object* moved = nullptr;
  for (int group = 0; group < 10; ++group) {
    engine::Object* at = &canvas.GetObject();
    for (int d = 0; d < kDepth; ++d) at = engine::ui::MakeStretchedPanel(at, Named("p", d));
    for (int i = group * 50; i < group * 50 + 50; ++i) {
      auto& rt = RectOf(engine::ui::MakeButton(at, Named("b", i)).GetObject());
      rt.sizeDelta = {50, 36};
      rt.SetAnchoredPosition(Cell(i) - engine::Vec2{540, 960});
      if (i == 310) moved = &rt.GetObject();
    }
  }
  return moved;
}

void BM_TapOnDeepButtons(benchmark::State& state) {
  engine::TestWorld world;
  BuildDeepButtons();
  if (!engine::ui::EventSystem::Raycast(kTap)) state.SkipWithError("the tap hits nothing");
  for (auto _ : state) benchmark::DoNotOptimize(engine::ui::EventSystem::Raycast(kTap));
}
BENCHMARK(BM_TapOnDeepButtons);

// The same tap after a button of the tapped group has moved: the extents kept along its path are
// found again.
void BM_TapAfterAMove(benchmark::State& state) {
  engine::TestWorld world;
  engine::Object* moved = BuildDeepButtons();
  float step = 1;
  for (auto _ : state) {
    moved->GetTransform().localPosition.x += step;
    step = -step;
    benchmark::DoNotOptimize(engine::ui::EventSystem::Raycast(kTap));
  }
}
BENCHMARK(BM_TapAfterAMove);

// The floor: the same 500 screen rectangles in a vector, scanned for the topmost under the point.
void BM_FlatScanOfTheSameRects(benchmark::State& state) {
  std::vector<Rect> rects;
  for (int i = 0; i < kButtons; ++i) rects.push_back({Cell(i).x - 25, Cell(i).y - 18, 50, 36});
  for (auto _ : state) {
    benchmark::DoNotOptimize(rects.data());
    int top = -1;
    for (int i = 0; i < kButtons; ++i)
      if (rects[static_cast<size_t>(i)].Contains(kTap)) top = i;
    benchmark::DoNotOptimize(top);
  }
}
BENCHMARK(BM_FlatScanOfTheSameRects);

// A canvas of n images in rows of ten, the last of each row hidden.
void BuildQuietCanvas(int64_t n) {
  auto& canvas = engine::ui::MakeCanvas(nullptr, "Canvas");
  engine::Object* row = nullptr;
  for (int64_t i = 0; i < n; ++i) {
    if (i % 10 == 0) row = engine::ui::MakePanel(&canvas.GetObject(), Named("row", i));
    auto& image = engine::ui::MakeImage(row, Named("i", i));
    if (i % 10 == 9) image.GetObject().SetActive(false);
  }
}

// A frame in which nothing changes.
void BM_IdleUiFrame(benchmark::State& state) {
  engine::TestWorld world;
  BuildQuietCanvas(state.range(0));
  world.Step();
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_IdleUiFrame)->Arg(0)->Arg(5000);

// The UI's own share of that frame: the refresh that places canvases and rectangles.
void BM_IdleUiRefresh(benchmark::State& state) {
  engine::TestWorld world;
  BuildQuietCanvas(state.range(0));
  world.Step();
  auto& reg = engine::ui::UiRegistry::Get();
  for (auto _ : state) reg.Refresh();
}
BENCHMARK(BM_IdleUiRefresh)->Arg(0)->Arg(5000);

}  // namespace

int main(int argc, char** argv) {
  return tavoril::bench::RunWithGoals(argc, argv, [](tavoril::bench::Goals& goals) {
    goals.AtMost("tap on 500 buttons 8 deep / flat scan", goals.Ratio("BM_TapOnDeepButtons", "BM_FlatScanOfTheSameRects"), 20);
    if (auto moved = goals.Ratio("BM_TapAfterAMove", "BM_FlatScanOfTheSameRects"))
      std::printf("the same tap after a move / flat scan: %.3f (no goal)\n", *moved);
    goals.AtMost("idle frame, 5000 nodes / none", goals.Ratio("BM_IdleUiFrame/5000", "BM_IdleUiFrame/0"), 3);
    goals.AtMost("idle UI refresh, 5000 nodes / none", goals.Ratio("BM_IdleUiRefresh/5000", "BM_IdleUiRefresh/0"), 3);
  });
}
