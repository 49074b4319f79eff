/*
 * Exercises the battle grid through its public queries: path search, cell geometry, range shapes,
 * dash landings and the choice of an approach cell. The fixture loads three map rows and answers
 * the grid's occupant lookup from its own `characters` map, so the id on a cell and the StandIn
 * under that id together decide whether an unmarked cell blocks. A test that needs cells calls
 * InitializeMapData first and adds marks after it, because a new map drops the old marks. The
 * board tests at the end check the answers of a single search against separate path searches.
 */
#include "battle/field/grid/grid_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/tbl.h"
#include "sample_maps.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

using engine::Vec3;
using TBL::E_TARGETRANGETYPE;

constexpr int kDefaultMap = 1;  // 6 rows x 5 columns of 3.82 x 5.25 at the world origin
constexpr int kLongMap = 2;     // 8 x 5 of 1.6 x 1.4, origin away from zero
// This row exists but has a ColumnCount of 0, so it describes no cells; id 99, tried beside it,
// has no row at all.
constexpr int kNoColumnsMap = 3;

// A character as the grid sees it.
struct StandIn final : IGridOccupant {
  bool moving = false;
  int32_t index = -1;
  // Counted in cells with the fraction dropped: 3.9 reaches three cells out and 2.5 reaches two.
  float attackRange = 3;
  Vec3 position;
  const IGridOccupant* target = nullptr;

  bool IsFindMovePosition() const override { return moving; }
  int32_t CurrentIndex() const override { return index; }
  float GetAttackRange() const override { return attackRange; }
  Vec3 GetWorldPosition() const override { return position; }
  const IGridOccupant* GetAITarget() const override { return target; }
};

// SetUp loads the table rows but leaves InitializeMapData to each test, which the test of the
// unset grid relies on.
class GridManagerTest : public ::testing::Test {
 public:  // the case table's marks reach in
  void SetUp() override {
    TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([
      {"ID": 1, "RowCount": 6, "ColumnCount": 5, "CellWidth": 3.82, "CellHeight": 5.25},
      {"ID": 2, "RowCount": 8, "ColumnCount": 5, "CellWidth": 1.6, "CellHeight": 1.4,
       "OriginPos_X": 10, "OriginPos_Y": 1, "OriginPos_Z": -20},
      {"ID": 3, "RowCount": 6, "ColumnCount": 0, "CellWidth": 1.6, "CellHeight": 1.4}])");
    grid = GridManager::Instance();
    // An id without a StandIn gives null, which is how the tests make an occupant the battle does
    // not know. The lambda reads the live map, so StandIns placed or erased later count in the
    // next search.
    grid->SetOccupantLookup([this](int32_t id) -> const IGridOccupant* {
      auto it = characters.find(id);
      return it == characters.end() ? nullptr : &it->second;
    });
  }
  // The table is static and would otherwise carry these rows, or sample maps loaded by a test,
  // into the next test.
  void TearDown() override { TBL::BATTLEMAPCOMMONDATA_TABLE::Clear(); }

  // A character of battle id `id` standing (or passing) on node `cell`.
  StandIn& Place(int32_t id, int32_t cell, bool moving = false) {
    // A std::map keeps its elements in place on insertion, so the reference from one Place stays
    // good after the next. Placing an id a second time moves its StandIn but leaves the id on the
    // old node as well.
    StandIn& c = characters[id];
    c.index = cell;
    c.moving = moving;
    // A cell off the grid has no position, and the StandIn then keeps the one it had.
    if (auto at = grid->GetBattleZoneCellPosition(cell)) c.position = *at;
    grid->SetLocatedCharacterIDByIndex(cell, id);
    return c;
  }

  // Keeps "no path" (nullopt) apart from an empty path, which is the answer for a walk that ends
  // where it starts.
  static std::optional<std::vector<int32_t>> Indices(const std::optional<GridManager::Path>& path) {
    if (!path) return std::nullopt;
    std::vector<int32_t> out;
    for (const Node* step : *path) out.push_back(step->Index);
    return out;
  }

  engine::TestWorld world;
  GridManager* grid = nullptr;
  std::map<int32_t, StandIn> characters;
};

using Steps = std::optional<std::vector<int32_t>>;

TEST_F(GridManagerTest, PathsOnTheDefaultMap) {
  struct Case {
    std::string name;
    std::function<void(GridManagerTest&)> marks;
    int32_t from, to;
    Steps steps;
  };
  auto none = [](GridManagerTest&) {};
  // Cells 6, 7 and 8 close the middle of row 1, so the straight climb 1 -> 6 -> 11 -> 16 has to
  // swing out through 5.
  auto standingRow = [](GridManagerTest& t) {
    for (int32_t cell : {6, 7, 8}) t.Place(100 + cell, cell);
  };
  const std::vector<Case> cases{
      {"along a row", none, 0, 2, std::vector<int32_t>{1, 2}},
      {"one step up", none, 0, 6, std::vector<int32_t>{6}},
      // Equal estimates expand in the order they were found; any other order strays from this.
      {"corner to corner", none, 0, 29, std::vector<int32_t>{6, 12, 18, 24, 29}},
      {"around standing characters", standingRow, 1, 16, std::vector<int32_t>{5, 11, 16}},
      {"through a character under way",
       [](GridManagerTest& t) {
         // Here the character on 6 is under way and the other two stand. The search may pass
         // through 6, so the straight climb comes back.
         for (int32_t cell : {6, 7, 8}) t.Place(100 + cell, cell, cell == 6);
       },
       1, 16, std::vector<int32_t>{6, 11, 16}},
      {"an occupant the battle does not know blocks",
       [](GridManagerTest& t) {
         // Ids 906 to 908 have no StandIn. The null lookup has to count as a standing character,
         // giving the same detour through 5.
         for (int32_t cell : {6, 7, 8}) t.grid->SetLocatedCharacterIDByIndex(cell, 900 + cell);
       },
       1, 16, std::vector<int32_t>{5, 11, 16}},
      {"onto a standing character", standingRow, 1, 8, std::vector<int32_t>{2, 8}},
      {"onto a reserved obstacle",
       [](GridManagerTest& t) {
         // Both marks sit on the end cell itself: they bar passing through a cell, not ending on
         // it.
         t.grid->SetMarkObstacleByIndex(2, true);
         t.grid->SetMarkMoveReservationByIndex(2, true);
       },
       0, 2, std::vector<int32_t>{1, 2}},
      {"around obstacles, first discovery kept",
       [](GridManagerTest& t) {
         t.grid->SetMarkObstacleByIndex(12, true);
         t.grid->SetMarkObstacleByIndex(13, true);
       },
       25, 3, std::vector<int32_t>{21, 17, 11, 7, 3}},
      {"to itself", none, 14, 14, std::vector<int32_t>{}},
      {"walled off",
       [](GridManagerTest& t) {
         // Corner cell 29 has just these three neighbours, so reserving them leaves no way in. The
         // answer is nullopt, not an empty path.
         for (int32_t cell : {23, 24, 28}) t.grid->SetMarkMoveReservationByIndex(cell, true);
       },
       0, 29, std::nullopt},
      {"start off the grid", none, -1, 3, std::nullopt},
      {"end off the grid", none, 3, 30, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the map again drops the marks of the case before, and its StandIns go too. The new
    // marks come after both, or they would be wiped.
    grid->InitializeMapData(kDefaultMap, false);
    characters.clear();
    c.marks(*this);
    EXPECT_EQ(Indices(grid->GetFindPath(c.from, c.to)), c.steps);
  }
}

TEST_F(GridManagerTest, ACellKeepsTheCostOfItsFirstDiscovery) {
  grid->InitializeMapData(kDefaultMap, false);
  grid->SetMarkObstacleByIndex(12, true);
  grid->SetMarkObstacleByIndex(13, true);
  // A diagonal step costs sqrt(3.82² + 5.25²), about 6.493, and five of them make 32.46. The way
  // 21, 16, 11, 7, 3 has three diagonals and two steps of 5.25, or 19.48 + 10.5 = 29.98. A search
  // that lowered a cell's cost on a better find would take the cheaper way and fail here.
  auto path = grid->GetFindPath(25, 3);
  ASSERT_TRUE(path && !path->empty());
  // Five diagonals, though 29.98 by the straight cells of column 4 was on offer.
  EXPECT_NEAR(path->back()->nodeTotalCost, 32.46f, 0.005f);
}

TEST_F(GridManagerTest, SearchesStartAfreshEachTime) {
  grid->InitializeMapData(kDefaultMap, false);
  ASSERT_EQ(Indices(grid->GetFindPath(0, 29)), (std::vector<int32_t>{6, 12, 18, 24, 29}));
  grid->SetMarkObstacleByIndex(12, true);
  grid->SetMarkObstacleByIndex(13, true);
  ASSERT_EQ(Indices(grid->GetFindPath(25, 3)), (std::vector<int32_t>{21, 17, 11, 7, 3}));
  // The first route runs through 12, so the obstacles have to go before it can be asked for again.
  // What could still change the answer is state left by the two earlier searches.
  grid->ClearFindPathObstacleInfo();
  EXPECT_EQ(Indices(grid->GetFindPath(0, 29)), (std::vector<int32_t>{6, 12, 18, 24, 29}));
}

// On a reversed 6 x 5 grid the node index is 29 minus the cell, so cell 0 is node 29 and cell 7 is
// node 22. MapTileNode and GetGridCellCenter take the place on the board, while marks, paths and
// GetBattleZoneCellPosition take node indices. Mixing the two lands on the opposite side of the
// board.
TEST_F(GridManagerTest, ReversedGridSpeaksInNodeIndices) {
  grid->InitializeMapData(kDefaultMap, true);
  ASSERT_NE(grid->MapTileNode(0, 0), nullptr);
  EXPECT_EQ(grid->MapTileNode(0, 0)->Index, 29);
  EXPECT_EQ(grid->MapTileNode(5, 4)->Index, 0);
  EXPECT_EQ(grid->GetBattleZoneCellPosition(29), grid->GetGridCellCenter(0));
  EXPECT_EQ(grid->GetBattleZoneCellPosition(0), grid->GetGridCellCenter(29));
  EXPECT_EQ(grid->GetGridIndex(grid->GetGridCellCenter(0)), 29);
  EXPECT_EQ(grid->GetGridIndex(grid->GetGridCellCenter(7)), 22);

  grid->SetLocatedCharacterIDByIndex(29, 7);
  EXPECT_EQ(grid->MapTileNode(0, 0)->iLocatedCharacterID, 7);
  EXPECT_EQ(grid->GetLocatedCharacterID(29), 7);
  EXPECT_FALSE(grid->IsEmptyGridCell(29));
  EXPECT_TRUE(grid->IsEmptyGridCell(0));
  grid->SetMarkObstacleByIndex(0, true);
  EXPECT_TRUE(grid->MapTileNode(5, 4)->bObstacle);
  grid->SetMarkMoveReservationByIndex(1, true);
  EXPECT_TRUE(grid->MapTileNode(5, 3)->bMoveReservation);

  // The same walk as 0 -> 2 on the plain grid, named from the far corner.
  EXPECT_EQ(Indices(grid->GetFindPath(29, 27)), (std::vector<int32_t>{28, 27}));
  grid->ClearFindPathObstacleInfo();
  // Each step is 29 minus its counterpart in the plain grid's route from 0 to 29: 6, 12, 18, 24,
  // 29.
  EXPECT_EQ(Indices(grid->GetFindPath(29, 0)), (std::vector<int32_t>{23, 17, 11, 5, 0}));
}

TEST_F(GridManagerTest, GeometryOfTheCells) {
  grid->InitializeMapData(kLongMap, false);
  EXPECT_EQ(grid->Rows(), 8);
  EXPECT_EQ(grid->Columns(), 5);
  EXPECT_EQ(grid->MaxTileCount(), 40);
  EXPECT_EQ(grid->Origin(), Vec3(10, 1, -20));
  EXPECT_EQ(grid->GetObject().Position(), Vec3(10, 1, -20));
  // Cell 7 is row 1, column 2, so its corner lies at x = 10 + 2 x 1.6 = 13.2 and z = -20 + 1.4 =
  // -18.6. The centre adds half a cell, 0.8 and 0.7.
  EXPECT_TRUE(engine::Approximately(grid->GetGridCellPosition(7), Vec3(13.2f, 1, -18.6f)));
  EXPECT_TRUE(engine::Approximately(grid->GetGridCellCenter(7), Vec3(14.0f, 1, -17.9f)));
  EXPECT_EQ(grid->MapTileNode(1, 2)->position, grid->GetGridCellCenter(7));
  EXPECT_EQ(grid->GetBattleZoneCellPosition(40), std::nullopt);
  EXPECT_EQ(grid->GetBattleZoneCellPosition(-1), std::nullopt);

  struct At {
    Vec3 position;
    int32_t cell;
  };
  // The far edges, x = 18 and z = -8.8, divide out to column 5 and row 8, one past the last. They
  // have to be held to 4 and 7: column 5 of row 0 would otherwise come out as cell 5, which is on
  // the next row.
  const float farX = 10 + 1.6f * 5, farZ = -20 + 1.4f * 8;
  for (auto [position, cell] : std::initializer_list<At>{
           {{10, 0, -20}, 0},
           {{10.1f, 0, -18.5f}, 5},
           {{farX, 0, -19.9f}, 4},    // the far x edge stays on its row
           {{10.1f, 0, farZ}, 35},    // the far z edge is the last row
           {{farX, 0, farZ}, 39},
           {{9.99f, 0, -19}, -1},
           {{11, 0, -20.01f}, -1},
           {{farX + 0.01f, 0, -19}, -1},
       }) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(grid->GetGridIndex(position), cell);
  }
  struct RowColumn {
    int32_t row, column, cell;
  };
  // Row 0, column 5 computes to 0 x 5 + 5 = 5, a real cell, so checking the finished index is not
  // enough: the column needs its own bounds.
  for (auto [row, column, cell] : std::initializer_list<RowColumn>{
           {0, 0, 0}, {7, 4, 39}, {1, 2, 7}, {-1, 0, -1}, {0, -1, -1}, {8, 0, -1}, {0, 5, -1}}) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(grid->GetGridIndex(row, column), cell);
  }
}

TEST_F(GridManagerTest, CellTwelveOfTheSampleMapsLiesAtTheWorldOrigin) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleBattleMaps());
  for (int mapId : {1, 2, 3}) {
    SCOPED_TRACE(mapId);
    grid->InitializeMapData(mapId, false);
    // Zero by the finder's own position test, and still a cell.
    auto centre = grid->GetBattleZoneCellPosition(12);
    // The optional carries "no cell", not the position: a caller that took a zero vector for a
    // miss would lose cell 12.
    ASSERT_TRUE(centre);
    EXPECT_LT(centre->SqrMagnitude(), 1e-10f);
    EXPECT_EQ(grid->GetGridIndex(Vec3(0, 0, 0)), 12);
  }
}

TEST_F(GridManagerTest, BeforeAnyMapEveryQueryAnswersNothing) {
  EXPECT_EQ(grid->GetBattleZoneCellPosition(0), std::nullopt);
  EXPECT_EQ(grid->GetGridIndex(Vec3(1, 0, 1)), -1);
  EXPECT_EQ(grid->GetGridIndex(0, 0), -1);
  EXPECT_EQ(grid->MapTileNode(0, 0), nullptr);
  // There is no node 0 to write to yet, so both marks have to be dropped without effect.
  grid->SetLocatedCharacterIDByIndex(0, 5);
  grid->SetMarkObstacleByIndex(0, true);
  EXPECT_EQ(grid->GetLocatedCharacterID(0), 0);
  // Not empty although its id reads 0: a cell that does not exist must not be offered as a free
  // place.
  EXPECT_FALSE(grid->IsEmptyGridCell(0));
  EXPECT_FALSE(grid->CheckIncludeRange(0, 0, 1));
  EXPECT_TRUE(grid->GetIncludeCellIndexRangeType(0, 1, E_TARGETRANGETYPE::Cross).empty());
  EXPECT_EQ(grid->GetFindPath(0, 1), std::nullopt);
  EXPECT_EQ(grid->FindDashAfterCellIndex(0, 1), -1);
}

TEST_F(GridManagerTest, AMapRowThatIsMissingOrHasNoCellsLeavesTheGridAsItWas) {
  grid->InitializeMapData(kLongMap, false);
  grid->SetMarkObstacleByIndex(3, true);
  for (int mapId : {99, kNoColumnsMap}) {
    SCOPED_TRACE(mapId);
    // Asking for a reversed grid shows whether a refused row was half applied: the size, the
    // direction and the mark on cell 3 all have to stand.
    grid->InitializeMapData(mapId, true);
    EXPECT_EQ(grid->Rows(), 8);
    EXPECT_EQ(grid->Columns(), 5);
    EXPECT_FALSE(grid->IsReversed());
    EXPECT_FALSE(grid->IsEmptyGridCell(3));
    EXPECT_EQ(grid->GetRow(39), 7);
  }
  grid->InitializeMapData(kDefaultMap, false);
  EXPECT_TRUE(grid->IsEmptyGridCell(3));  // a new map drops the old marks
}

TEST_F(GridManagerTest, AMapSetUpBeforeTheFirstFrameSurvivesTheGridsStart) {
  grid->InitializeMapData(kLongMap, false);
  // The first step runs the grid's start, which lays an unset grid out as 6 x 5 cells of 3.82 x
  // 5.25 at its object's place. Those defaults must not overwrite a map that is already set.
  world.Step();
  EXPECT_EQ(grid->Rows(), 8);
  EXPECT_FLOAT_EQ(grid->TileSize_Width(), 1.6f);
  EXPECT_EQ(grid->Origin(), Vec3(10, 1, -20));
  EXPECT_EQ(grid->GetGridIndex(grid->GetGridCellCenter(37)), 37);
}

TEST(GridManagerInstance, FindsTheSceneGridElseMakesOne) {
  engine::TestWorld world;
  auto* placed = engine::Object::Create("BattleGrid");
  placed->SetPosition(Vec3(2, 0, 3));
  auto* grid = placed->AddComponent<GridManager>();
  // The lookup has to adopt the component already in the scene; a second grid would hold marks of
  // its own, apart from this one's.
  EXPECT_EQ(GridManager::Instance(), grid);
  world.Step();
  EXPECT_EQ(grid->Origin(), Vec3(2, 0, 3));  // an unset grid lies where its object does
  EXPECT_EQ(grid->Rows(), 6);
  EXPECT_EQ(grid->Columns(), 5);
  EXPECT_FLOAT_EQ(grid->TileSize_Width(), 3.82f);
  EXPECT_FLOAT_EQ(grid->TileSize_Height(), 5.25f);

  // The old grid's address may be reused by the new one, so its handle tells them apart.
  auto placedGrid = engine::HandleOf(grid);
  world.Destroy(placed);
  world.Step();
  GridManager* made = GridManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(placedGrid);
  EXPECT_EQ(made->GetObject().Name(), "GridManager");
  EXPECT_EQ(GridManager::Instance(), made);
}

TEST(GridManagerInstance, AMadeGridGoesWithItsScene) {
  engine::TestWorld world;
  world.RegisterScene("BattleScene", [](engine::Scene&) {});
  world.RegisterScene("LobbyScene", [](engine::Scene&) {});
  ASSERT_TRUE(world.LoadScene("BattleScene"));
  GridManager* made = GridManager::Instance();
  EXPECT_EQ(made->GetObject().GetScene(), world.GetScene("BattleScene"));
  ASSERT_TRUE(world.LoadScene("LobbyScene"));
  world.Step();
  // Asks the world and not Instance(), which would make a new grid and hide whether the old one
  // had gone.
  EXPECT_EQ(world.FindObjectOfType<GridManager>(), nullptr);
}

TEST_F(GridManagerTest, SquareRange) {
  grid->InitializeMapData(kDefaultMap, false);
  struct Case {
    int32_t check, target, range;
    bool in;
  };
  // The range is compared with the larger of the row and column gaps: 0 and 29 are 5 rows and 4
  // columns apart, so 5 holds them and 4 does not. Cells 4 and 5 are neighbours by index but 4
  // columns apart. An index off the grid fails even against itself.
  for (auto [check, target, range, in] : std::initializer_list<Case>{
           {12, 12, 0, true}, {12, 13, 0, false}, {12, 6, 1, true}, {12, 18, 1, true}, {12, 2, 1, false},
           {12, 2, 2, true}, {0, 29, 5, true}, {0, 29, 4, false}, {4, 5, 1, false},  // no wrap across rows
           {-1, 12, 3, false}, {12, -1, 3, false}, {-1, -1, 0, false}, {30, 29, 3, false}}) {
    SCOPED_TRACE(testing::Message() << check << " " << target << " " << range);
    EXPECT_EQ(grid->CheckIncludeRange(check, target, range), in);
  }
}

TEST_F(GridManagerTest, RangeShapes) {
  grid->InitializeMapData(kDefaultMap, false);
  struct Case {
    E_TARGETRANGETYPE shape;
    int32_t check, target;
    std::vector<int32_t> cells;
  };
  using enum E_TARGETRANGETYPE;
  // The lists are compared in order; Cross gives the target, the next row, the row before, then
  // left and right. For sides and back, the line from check to target sets the direction: from 7
  // to 12 it climbs a column, so the back is 17 and the sides are 11 and 13. From 6 to 12 it is a
  // diagonal of a 3.82 x 5.25 cell, and the cells on the other diagonal lie at about 72 and 108
  // degrees to it, so none counts as a side. A check cell off the grid empties the list for Cross
  // too.
  const std::vector<Case> cases{
      {Cross, 0, 12, {12, 17, 7, 11, 13}},
      {Cross, 0, 5, {5, 10, 0, 6}},  // column 0: nothing from the row before
      {Cross, 0, 29, {29, 24, 28}},
      {TargetUpperLeftSquare, 0, 12, {12, 11, 17, 16}},
      {TargetUpperLeftSquare, 0, 5, {5, 10}},
      {TargetUpperLeftSquare, 0, 27, {27, 26}},
      {TargetAndSide, 7, 12, {12, 11, 13}},
      {TargetAndSide, 11, 12, {12, 7, 17}},
      {TargetAndSide, 6, 12, {12}},  // the cells are not square: no neighbour at right angles to a diagonal
      {TargetAndSide, 5, 10, {10, 11}},  // clipped at column 0
      {TargetAndBack, 7, 12, {12, 17}},
      {TargetAndBack, 6, 12, {12, 18}},
      {TargetAndBack, 17, 12, {12, 7}},
      {TargetAndBack, 13, 14, {14}},  // nothing behind at the edge
      {TargetOne, 0, 12, {12}},
      {EightSquare, 0, 12, {12}},
      {Cross, -1, 12, {}},
      {TargetAndBack, 7, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.shape) << " " << c.check << " " << c.target);
    EXPECT_EQ(grid->GetIncludeCellIndexRangeType(c.check, c.target, c.shape), c.cells);
  }
}

TEST(GridManagerAngle, RoundsToWholeDegreesAndStaysDefinedAtTheEnds) {
  // Normalised in single precision, this vector's dot with itself comes out above 1.
  const Vec3 v = Vec3(0.1f, 0, 0.6f).Normalized();
  // Proves the premise first: the arccosine of a value above 1 is NaN, and converting NaN to int
  // is undefined. Without this line the test could go on passing with a vector that no longer
  // reaches that case.
  ASSERT_GT(Vec3::Dot(v, v), 1.0f);
  EXPECT_EQ(static_cast<int>(GridManager::GetAngle(v, v)), 0);
  EXPECT_EQ(static_cast<int>(GridManager::GetAngle(v, -v)), 180);
  EXPECT_EQ(static_cast<int>(GridManager::GetAngle(Vec3::Right(), Vec3::Forward())), 90);
  // The cast truncates, so an angle a hair under 45 would read 44 if GetAngle did not round it.
  EXPECT_EQ(static_cast<int>(GridManager::GetAngle(Vec3::Right(), Vec3(1, 0, 1).Normalized())), 45);
}

TEST_F(GridManagerTest, DashLanding) {
  grid->InitializeMapData(kDefaultMap, false);
  // Clears before it marks, since obstacles from the call before would still close the cells now
  // meant to be free.
  auto fillAllBut = [&](std::initializer_list<int32_t> free) {
    grid->ClearFindPathObstacleInfo();
    for (int32_t cell = 0; cell < 30; ++cell)
      if (std::find(free.begin(), free.end(), cell) == free.end()) grid->SetMarkObstacleByIndex(cell, true);
  };
  grid->SetLocatedCharacterIDByIndex(12, 1);  // the dasher
  // The 3 x 3 square around 17 spans rows 2 to 4 and columns 1 to 3, so 11 is its first cell.
  EXPECT_EQ(grid->FindDashAfterCellIndex(12, 17), 11);  // first free cell of the square, row by row

  fillAllBut({});
  EXPECT_EQ(grid->FindDashAfterCellIndex(13, 17), 13);  // back on its own cell, in the 5 x 5 square
  // Cell 2 is in row 0, while the 5 x 5 square around 27 starts at row 3.
  EXPECT_EQ(grid->FindDashAfterCellIndex(2, 27), -1);   // its own cell outside the square
  fillAllBut({29});
  // Cell 14 lies in the same 5 x 5 square and comes before 29 in row order, yet 29 wins: the
  // dasher's own cell is the last resort.
  EXPECT_EQ(grid->FindDashAfterCellIndex(14, 17), 29);  // a free cell of the wider square comes first
  fillAllBut({17});
  EXPECT_EQ(grid->FindDashAfterCellIndex(2, 17), -1);   // the end cell itself is never a landing
  EXPECT_EQ(grid->FindDashAfterCellIndex(-1, 17), -1);
  EXPECT_EQ(grid->FindDashAfterCellIndex(12, -1), -1);
}

TEST_F(GridManagerTest, ApproachCellIsTheFirstStepTowardTheNearestCellInRange) {
  grid->InitializeMapData(kLongMap, false);
  StandIn& target = Place(2, 37);
  StandIn& attacker = Place(1, 2);
  // The target stands in row 7, so this range covers rows 4 to 7 and, clipped at the edges, all
  // five columns.
  attacker.attackRange = 3.9f;  // three cells
  attacker.target = &target;
  // Nearest free cell in range: 22, straight up the column.
  EXPECT_EQ(grid->FindEnableAttackEnemyCharacterGridIndex(&attacker), 7);

  // Cells 7, 17 and 22 blocked: 21 and 23 are the nearest, equally near, and their ways leave
  // by different cells. The earlier one is kept.
  for (int32_t cell : {7, 17, 22}) grid->SetMarkObstacleByIndex(cell, true);
  // Cells 21 and 23 are both sqrt(5.6² + 1.6²), about 5.82, from the attacker. These two checks
  // make sure that the ways part at the first step; if they shared it, either choice would give
  // the same answer and the tie would go untested.
  ASSERT_EQ(grid->GetFindPath(2, 21)->front()->Index, 6);
  ASSERT_EQ(grid->GetFindPath(2, 23)->front()->Index, 8);
  EXPECT_EQ(grid->FindEnableAttackEnemyCharacterGridIndex(&attacker), 6);

  attacker.target = nullptr;
  EXPECT_EQ(grid->FindEnableAttackEnemyCharacterGridIndex(&attacker), -1);
  EXPECT_EQ(grid->FindEnableAttackEnemyCharacterGridIndex(nullptr), -1);
}

TEST_F(GridManagerTest, ApproachCellWithNoWayThereIsNone) {
  grid->InitializeMapData(kLongMap, false);
  StandIn& target = Place(2, 37);
  StandIn& attacker = Place(1, 2);
  attacker.attackRange = 1;
  attacker.target = &target;
  // Row 3 is closed from side to side. Cells in range of the target, in rows 6 and 7, are free but
  // cannot be reached, so no step toward the wall may be offered.
  for (int32_t cell = 15; cell < 20; ++cell) grid->SetMarkObstacleByIndex(cell, true);
  EXPECT_EQ(grid->FindEnableAttackEnemyCharacterGridIndex(&attacker), -1);
}

// Boards for the searches that answer many ends at once, drawn row by row from node 0:
// '#' obstacle, 'r' reserved, 's' a standing character, 'm' one under way, 'u' an occupant the
// battle does not know, '.' free.
struct Board {
  std::string name;
  int mapId;
  bool reversed;
  // Each string needs five characters and the list as many rows as the map, since Lay indexes them
  // without a check. The drawing follows node indices, so on a reversed board its first row lies
  // at the far end.
  std::vector<std::string> rows;
};

// A new board needs at least one 's' or 'm': the approach test takes its targets from those and
// expects some approach to be found.
const std::vector<Board>& SearchBoards() {
  static const std::vector<Board> boards{
      {"open", kDefaultMap, false, {".....", ".....", "..s..", ".....", ".....", "....."}},
      {"a wall open at its right end", kLongMap, false,
       {"..s..", ".....", ".....", "####.", ".....", ".....", ".....", "..s.."}},
      {"a wall shut but for a character under way", kLongMap, false,
       {".s...", ".....", "s..s.", "##m##", ".....", ".s.s.", ".....", "..s.."}},
      {"crowded lines", kLongMap, false,
       {"sssss", "sssss", "ss...", ".....", ".....", "...ss", "sssss", "sssss"}},
      {"pockets behind reservations and strangers", kDefaultMap, false,
       {".r.s.", "rr.u.", "..#..", ".s.#.", "m.r.u", "s.s.."}},
      {"reversed, walled", kDefaultMap, true, {"s....", "##.##", ".....", "..s..", ".#m#.", "....s"}},
  };
  return boards;
}

class GridSearchBoardTest : public GridManagerTest {
 public:
  void Lay(const Board& board) {
    grid->InitializeMapData(board.mapId, board.reversed);
    characters.clear();
    for (int32_t row = 0; row < static_cast<int32_t>(board.rows.size()); ++row)
      for (int32_t column = 0; column < 5; ++column) {
        const int32_t cell = row * 5 + column;
        switch (board.rows[static_cast<size_t>(row)][static_cast<size_t>(column)]) {
          case '#': grid->SetMarkObstacleByIndex(cell, true); break;
          case 'r': grid->SetMarkMoveReservationByIndex(cell, true); break;
          // Known characters get 100 + cell and unknown ones 900 + cell. With at most 40 cells,
          // the two sets stay apart from each other and from the attacker's id 1.
          case 's': Place(100 + cell, cell); break;
          case 'm': Place(100 + cell, cell, true); break;
          case 'u': grid->SetLocatedCharacterIDByIndex(cell, 900 + cell); break;
          default: break;
        }
      }
  }

  // The approach cell by a path search to every free cell in range, each answered alone.
  int32_t ApproachCellCellByCell(const StandIn& character) {
    // The target has to be set, and the downcast holds because these tests aim at StandIns alone.
    const StandIn& target = *static_cast<const StandIn*>(character.target);
    const auto range = static_cast<int32_t>(character.attackRange);
    const int32_t r = grid->GetRow(target.index), c = grid->GetColumn(target.index);
    int32_t step = -1;
    float kept = 0;
    for (int32_t row = std::max(r - range, 0); row <= std::min(r + range, grid->Rows() - 1); ++row)
      for (int32_t column = std::max(c - range, 0); column <= std::min(c + range, grid->Columns() - 1); ++column) {
        const int32_t cell = row * grid->Columns() + column;
        if (!grid->IsEmptyGridCell(cell)) continue;
        auto path = grid->GetFindPath(character.index, cell);
        if (!path || path->empty()) continue;
        const float d = Vec3::Distance(character.position, *grid->GetBattleZoneCellPosition(cell));
        if (d == 0) continue;
        // Only a strictly nearer cell replaces the one held, so of two equally near cells the
        // earlier in row order stays. A step of -1 means nothing is held yet, and the first cell
        // found is then taken whatever its distance.
        if (step == -1 || d < kept) step = path->front()->Index, kept = d;
      }
    return step;
  }
};

TEST_F(GridSearchBoardTest, OneSearchReachesWhatAPathSearchToEachEndReaches) {
  for (const Board& board : SearchBoards()) {
    SCOPED_TRACE(board.name);
    Lay(board);
    const int32_t cells = grid->MaxTileCount();
    // Starts and ends both run one past the grid on either side, so indices off the grid are
    // compared too. End -1 therefore sits in slot 0 of byPath and end e in slot e + 1, which makes
    // 32 slots for 30 cells.
    for (int32_t start = -1; start <= cells; ++start) {
      std::vector<bool> byPath;
      for (int32_t end = -1; end <= cells; ++end) byPath.push_back(grid->GetFindPath(start, end).has_value());
      const GridManager::Reach flooded = grid->FindReach(start);
      for (int32_t end = -1; end <= cells; ++end) {
        SCOPED_TRACE(testing::Message() << start << " -> " << end);
        EXPECT_EQ(flooded.Reaches(end), byPath[static_cast<size_t>(end + 1)]);
        // A search that misses its end tells where every other end stands.
        GridManager::Reach missed;
        // `missed` is read just after a search that fails. Such a search has gone through all it
        // could reach from the start, so its record has to agree with byPath for the other ends as
        // well.
        if (grid->GetFindPath(start, end, &missed)) continue;
        for (int32_t other = -1; other <= cells; ++other)
          ASSERT_EQ(missed.Reaches(other), byPath[static_cast<size_t>(other + 1)]) << "other end " << other;
      }
    }
  }
}

TEST_F(GridSearchBoardTest, ApproachCellIsTheOneThatAPathSearchPerCellChooses) {
  for (const Board& board : SearchBoards()) {
    SCOPED_TRACE(board.name);
    Lay(board);
    std::vector<int32_t> targets;
    // Gathered before an attacker joins `characters`; otherwise its cell would become a target
    // too, and the lookup of 100 + cell below would not find it.
    for (const auto& [id, c] : characters) targets.push_back(c.index);
    int chosen = 0;
    for (int32_t start = 0; start < grid->MaxTileCount(); ++start) {
      // Placing the attacker on a taken node would overwrite the occupant's id, and writing 0
      // there afterwards would lose that character for the rest of the board.
      if (!grid->IsEmptyGridCell(start)) continue;
      StandIn& attacker = Place(1, start);
      for (int32_t targetCell : targets)
        for (float range : {1.0f, 2.5f, 3.0f}) {
          SCOPED_TRACE(testing::Message() << "from " << start << " to " << targetCell << " range " << range);
          attacker.target = &characters.at(100 + targetCell);
          attacker.attackRange = range;
          const int32_t expected = ApproachCellCellByCell(attacker);
          // Counts the real answers, so that a board where both ways say -1 throughout fails and
          // does not pass by agreement.
          chosen += expected != -1;
          EXPECT_EQ(grid->FindEnableAttackEnemyCharacterGridIndex(&attacker), expected);
        }
      // An id of 0 frees the node. If id 1 stayed there without its StandIn, it would block the
      // later starts like an unknown occupant.
      grid->SetLocatedCharacterIDByIndex(start, 0);
      characters.erase(1);
    }
    EXPECT_GT(chosen, 0);  // the board offers some way to approach
  }
}

}  // namespace
}  // namespace tavoril
