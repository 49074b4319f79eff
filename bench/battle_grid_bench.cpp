// Path finding on an 8 x 5 battle map with a wall across row 3 open only at its right end, so
// no straight way leads from the attacker (cell 2) to its target (cell 37):
//   path      GetFindPath from 2 to 37
//   approach  FindEnableAttackEnemyCharacterGridIndex, attack range 3: which free cells in range
//             a path reaches, and the first step toward the nearest
//   bfs       a plain breadth-first search over the same cells and neighbours from 2 to 37, the
//             floor any search of this grid pays
// and the fight that uses it, a maze round the client fights itself (testing/maze_round.h) on the
// same 8 x 5 map, timed over the frames from the fighters' entry until one side is gone:
//   fight/N           N own melee fighters against N monsters
//   fight_baseline/N  the same frames with the scene and no characters
// The fight's work per frame is fight less baseline, per frame fought (the counter "frames", out
// of the round's "window"). Goal: 15 v 15 costs at most 4 x 5 v 5 per frame, as a fight whose
// characters each decide once a step should. The summary also says whether 30 approach searches
// (a full round of characters deciding at once) fit in 1 ms.
// Build in release mode to measure.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "bench/bench_goals.h"
#include "bench/offline_client.h"
#include "data/tbl.h"
#include "testing/battle_recording.h"
#include "testing/maze_round.h"
#include "testing/test_world.h"

namespace {

using tavoril::GridManager;
using tavoril::IGridOccupant;

constexpr int kRows = 8, kColumns = 5;
constexpr int kFrom = 2, kTo = 37;
constexpr std::array kWall = {15, 16, 17, 18};

struct Character final : IGridOccupant {
  int32_t index = -1;
  engine::Vec3 position;
  const IGridOccupant* target = nullptr;
  bool IsFindMovePosition() const override { return false; }
  int32_t CurrentIndex() const override { return index; }
  float GetAttackRange() const override { return 3; }
  engine::Vec3 GetWorldPosition() const override { return position; }
  const IGridOccupant* GetAITarget() const override { return target; }
};

struct Field {
  engine::TestWorld world;
  GridManager* grid = nullptr;
  Character attacker, target;

  Field() {
    tavoril::TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
    tavoril::TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(
        R"([{"ID": 3, "RowCount": 8, "ColumnCount": 5, "CellWidth": 1.6, "CellHeight": 1.4,
             "OriginPos_X": -4, "OriginPos_Z": -3.5}])");
    grid = GridManager::Instance();
    grid->InitializeMapData(3, false);
    for (int cell : kWall) grid->SetMarkObstacleByIndex(cell, true);
    attacker.index = kFrom;
    attacker.position = *grid->GetBattleZoneCellPosition(kFrom);
    attacker.target = &target;
    target.index = kTo;
    grid->SetLocatedCharacterIDByIndex(kFrom, 1);
    grid->SetLocatedCharacterIDByIndex(kTo, 2);
  }
  ~Field() { tavoril::TBL::BATTLEMAPCOMMONDATA_TABLE::Clear(); }
};

// Each benchmark keeps its own field: the fight's benchmarks bring worlds of their own.
void BM_GetFindPath(benchmark::State& state) {
  Field field;
  for (auto _ : state) benchmark::DoNotOptimize(field.grid->GetFindPath(kFrom, kTo));
}

void BM_ApproachSearch(benchmark::State& state) {
  Field field;
  for (auto _ : state) benchmark::DoNotOptimize(field.grid->FindEnableAttackEnemyCharacterGridIndex(&field.attacker));
}

// The same grid as plain cells: blocked where the wall is, eight neighbours, parents kept.
int BreadthFirst(const std::array<bool, kRows * kColumns>& blocked) {
  std::array<int, kRows * kColumns> parent;
  parent.fill(-2);
  std::array<int, kRows * kColumns> queue;
  int head = 0, tail = 0;
  queue[tail++] = kFrom;
  parent[kFrom] = -1;
  while (head < tail) {
    const int cell = queue[head++];
    if (cell == kTo) break;
    const int r = cell / kColumns, c = cell % kColumns;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const int nr = r + dr, nc = c + dc;
        if ((dr == 0 && dc == 0) || nr < 0 || nc < 0 || nr >= kRows || nc >= kColumns) continue;
        const int next = nr * kColumns + nc;
        if (parent[next] != -2 || (blocked[next] && next != kTo)) continue;
        parent[next] = cell;
        queue[tail++] = next;
      }
  }
  int steps = 0;
  for (int cell = kTo; parent[cell] >= 0; cell = parent[cell]) ++steps;
  return steps;
}

void BM_BreadthFirstBaseline(benchmark::State& state) {
  std::array<bool, kRows * kColumns> blocked{};
  for (int cell : kWall) blocked[cell] = true;
  blocked[kFrom] = blocked[kTo] = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(blocked);
    benchmark::DoNotOptimize(BreadthFirst(blocked));
  }
}

using tavoril::bench::OfflineClient;
using tavoril::replay::BattleReplay;
using tavoril::replay::Recording;

Recording FightRound(int32_t n, bool withCharacters) {
  tavoril::replay::MazeCast cast = tavoril::replay::MazeLines(n);
  cast.seed = 1;
  if (!withCharacters) cast.own.clear(), cast.monsters.clear();
  return tavoril::replay::MazeRound(cast);
}

bool Decided(const BattleReplay& battle) {
  return battle.Manager().CheckBattleRoundResult() != NetworkTavoril::BattleResultType_None;
}

// The frame on which the round is decided, or its last: a side gone early would leave frames of
// result effects that the baseline lacks and that no character decides in.
int32_t FoughtUntil(const Recording& fight) {
  auto client = std::make_unique<OfflineClient>();
  std::optional<BattleReplay> battle;
  battle.emplace(client->world, fight);
  while (battle->Frame() <= tavoril::replay::kMazeEnterFrame) battle->Step();
  while (!battle->Done() && !Decided(*battle)) battle->Step();
  return battle->Frame();
}

// The frames from the fighters' entry to the fight's decision, each as long as the fixed step; the
// baseline times the same frames.
void PlayFight(benchmark::State& state, bool withCharacters) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const Recording fight = FightRound(n, true);
  const int32_t end = FoughtUntil(fight);
  const Recording recording = withCharacters ? fight : FightRound(n, false);
  for (auto _ : state) {
    state.PauseTiming();
    auto client = std::make_unique<OfflineClient>();
    std::optional<BattleReplay> battle;
    battle.emplace(client->world, recording);
    while (battle->Frame() <= tavoril::replay::kMazeEnterFrame) battle->Step();
    state.ResumeTiming();
    while (battle->Frame() < end) battle->Step();
    state.PauseTiming();
    // The seed fixes the fight: every run is decided on the same frame.
    if (withCharacters && end < recording.frames && !Decided(*battle))
      state.SkipWithError("the fight went on");
    battle.reset();
    client.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = end - tavoril::replay::kMazeEnterFrame - 1;
  state.counters["window"] = recording.frames - tavoril::replay::kMazeEnterFrame - 1;
}

void BM_Fight(benchmark::State& state) { PlayFight(state, true); }
void BM_FightBaseline(benchmark::State& state) { PlayFight(state, false); }

BENCHMARK(BM_GetFindPath);
BENCHMARK(BM_ApproachSearch);
BENCHMARK(BM_BreadthFirstBaseline);
// The 5 v 5 fight's work is small beside the frames' own: more repetitions steady the medians.
BENCHMARK(BM_Fight)->Name("fight")->Arg(5)->Arg(15)->Repetitions(9)->UseRealTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_FightBaseline)
    ->Name("fight_baseline")
    ->Arg(5)
    ->Arg(15)
    ->Repetitions(9)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Nanoseconds of fight work in one frame of an n v n round.
std::optional<double> FightWorkPerFrame(const tavoril::bench::Goals& goals, const char* n) {
  const std::string fight = std::string("fight/") + n, baseline = std::string("fight_baseline/") + n;
  auto withCharacters = goals.Runs().Nanos(fight), without = goals.Runs().Nanos(baseline);
  auto frames = goals.Runs().Counter(fight, "frames");
  if (!withCharacters || !without || !frames || *frames <= 0) return std::nullopt;
  return (*withCharacters - *without) / *frames;
}

}  // namespace

int main(int argc, char** argv) {
  return tavoril::bench::RunWithGoals(argc, argv, [](tavoril::bench::Goals& goals) {
    const auto& runs = goals.Runs();
    auto path = runs.Nanos("BM_GetFindPath"), approach = runs.Nanos("BM_ApproachSearch"),
         bfs = runs.Nanos("BM_BreadthFirstBaseline");
    if (path && approach && bfs) {
      const double thirty = 30 * *approach / 1000;
      fmt::print("path {:.0f} ns = {:.1f} x breadth-first ({:.0f} ns); approach {:.0f} ns\n", *path, *path / *bfs,
                 *bfs, *approach);
      fmt::print("30 approach searches: {:.1f} us, {} 1 ms\n", thirty, thirty <= 1000 ? "fit in" : "do not fit in");
    }
    const auto five = FightWorkPerFrame(goals, "5"), fifteen = FightWorkPerFrame(goals, "15");
    for (const char* n : {"5", "15"}) {
      const std::string fight = std::string("fight/") + n;
      auto frames = runs.Counter(fight, "frames"), window = runs.Counter(fight, "window");
      if (frames && window) fmt::print("{} v {} fought {:.0f} of {:.0f} frames\n", n, n, *frames, *window);
    }
    if (five && fifteen)
      fmt::print("fight work per frame: 5 v 5 {:.1f} us, 15 v 15 {:.1f} us\n", *five / 1000, *fifteen / 1000);
    std::optional<double> ratio;
    if (five && fifteen && *five > 0) ratio = *fifteen / *five;
    goals.AtMost("15 v 15 fight work per frame / 5 v 5", ratio, 4);
  });
}
