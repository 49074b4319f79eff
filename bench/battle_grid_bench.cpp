// Path finding on an 8 x 5 battle map with a wall across row 3 open only at its right end, so
// no straight way leads from the attacker (cell 2) to its target (cell 37):
//   path      GetFindPath from 2 to 37
//   approach  FindEnableAttackEnemyCharacterGridIndex, attack range 3: one path search per free
//             cell in range
//   bfs       a plain breadth-first search over the same cells and neighbours from 2 to 37, the
//             floor any search of this grid pays
// The summary says whether 30 approach searches (a full round of characters deciding at once)
// fit in 1 ms. Build in release mode to measure.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "battle/field/grid/grid_manager.h"
#include "data/tbl.h"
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
};

Field& TheField() {
  static Field field;
  return field;
}

void BM_GetFindPath(benchmark::State& state) {
  GridManager* grid = TheField().grid;
  for (auto _ : state) benchmark::DoNotOptimize(grid->GetFindPath(kFrom, kTo));
}

void BM_ApproachSearch(benchmark::State& state) {
  Field& field = TheField();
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

BENCHMARK(BM_GetFindPath);
BENCHMARK(BM_ApproachSearch);
BENCHMARK(BM_BreadthFirstBaseline);

class TimeReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nanoseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      nanoseconds[run.run_name.function_name] =
          run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
          benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& t = reporter.nanoseconds;
  if (t.count("BM_GetFindPath") && t.count("BM_ApproachSearch") && t.count("BM_BreadthFirstBaseline")) {
    const double thirty = 30 * t["BM_ApproachSearch"] / 1000;
    fmt::print("path {:.0f} ns = {:.1f} x breadth-first ({:.0f} ns); approach {:.0f} ns\n", t["BM_GetFindPath"],
               t["BM_GetFindPath"] / t["BM_BreadthFirstBaseline"], t["BM_BreadthFirstBaseline"],
               t["BM_ApproachSearch"]);
    fmt::print("30 approach searches: {:.1f} us, {} 1 ms\n", thirty, thirty <= 1000 ? "fit in" : "do not fit in");
  }
  return 0;
}
