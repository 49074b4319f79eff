// Cost of one frame of the loop with many live components and routines, set against a plain loop
// of virtual calls, by the wall clock (work the frame hands to other threads or waits for counts).
// The goals (<= 10x), where the loop's own cost shows: the ticking frame of each size against the
// virtual calls of that size, and the idle frame of each size against the calls of the smallest:
// components without a callback cost the loop nothing each, so against as many calls the idle
// ratio would only shrink as the count grows and would hardly ever fail. The frame with
// components runs a routine beside each Spinner and is there to watch the routine path, with no goal.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_goals.h"
#include "engine/core/world.h"
#include "testing/test_world.h"

namespace {

constexpr int64_t kSizes[] = {30, 1000, 10000};

struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { angle += engine::Time().deltaTime; }
};

// The same work as PlainTicker::Update, so the two differ only by what the world adds around the call.
struct Ticker : engine::Component {
  float angle = 0;
  void Update() override { angle += 0.5f; }
};

// The baseline. With two overriders, both made, the call below stays an indirect call, as in the
// world; with one the compiler would inline it.
struct Plain {
  virtual ~Plain() = default;
  virtual void Update() = 0;
  float angle = 0;
};
struct PlainTicker final : Plain {
  void Update() override { angle += 0.5f; }
};
struct PlainOther final : Plain {
  void Update() override { angle -= 0.5f; }
};

engine::Routine Tick(int* n) {
  while (true) {
    co_await engine::NextFrame();
    ++*n;
  }
}

void BM_VirtualCall(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> owned;
  std::vector<Plain*> items;
  bool other = false;
  benchmark::DoNotOptimize(other);  // the compiler cannot know that no PlainOther is made
  for (int64_t i = 0; i < state.range(0); ++i) {
    if (other)
      owned.push_back(std::make_unique<PlainOther>());
    else
      owned.push_back(std::make_unique<PlainTicker>());
    items.push_back(owned.back().get());
  }
  for (auto _ : state) {
    for (Plain* p : items) p->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Components with no per-frame callback of their own: markers, routine hosts.
void BM_FrameIdle(benchmark::State& state) {
  engine::TestWorld world;
  for (int64_t i = 0; i < state.range(0); ++i) engine::Object::Create("o")->AddComponent<engine::Behaviour>();
  world.Step();
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FrameTicking(benchmark::State& state) {
  engine::TestWorld world;
  for (int64_t i = 0; i < state.range(0); ++i) engine::Object::Create("o")->AddComponent<Ticker>();
  world.Step();
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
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

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : kSizes) b->Arg(n);
}
BENCHMARK(BM_VirtualCall)->Apply(Sizes);
BENCHMARK(BM_FrameIdle)->Apply(Sizes);
BENCHMARK(BM_FrameTicking)->Apply(Sizes);
BENCHMARK(BM_FrameWithComponents)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  return tavoril::bench::RunWithGoals(argc, argv, [](tavoril::bench::Goals& goals) {
    const std::string fewest = fmt::format("BM_VirtualCall/{}", kSizes[0]);
    for (int64_t n : kSizes) {
      const std::string calls = fmt::format("BM_VirtualCall/{}", n);
      goals.AtMost(fmt::format("idle frame of {} components / {} virtual calls", n, kSizes[0]).c_str(),
                   goals.Ratio(fmt::format("BM_FrameIdle/{}", n), fewest), 10);
      goals.AtMost(fmt::format("ticking frame of {} components / {} virtual calls", n, n).c_str(),
                   goals.Ratio(fmt::format("BM_FrameTicking/{}", n), calls), 10);
      if (auto routines = goals.Ratio(fmt::format("BM_FrameWithComponents/{}", n), calls))
        std::printf("frame of %lld components with a routine each / virtual calls: %.3f (no goal)\n",
                    static_cast<long long>(n), *routines);
    }
  });
}
