/*
 * Keeps the battle's rectangular grid: InitializeMapData builds one node per cell, and the rest
 * converts between positions and indices, holds the obstacle, reservation and occupant marks, and
 * searches paths over them. Outside callers use node indices, which run backwards over the cells
 * on a reversed map, while nodes_ is stored in cell order; NodeAt translates between the two. Each
 * search stamps the nodes it sees with its own number, and a Reach copies those stamps, so that
 * many goals can be tested after a single search.
 */
#include "battle/field/grid/grid_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace tavoril {

namespace {

// Straight-line distance serves both as the cost of a step and as the estimate of what remains, so
// a diagonal step costs more than a straight one.
float HeuristicEstimateCost(const Node& a, const Node& b) { return engine::Vec3::Distance(a.position, b.position); }

// The distance is compared squared: positions less than 0.00001 units apart count as the same.
bool SamePosition(engine::Vec3 a, engine::Vec3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

// The eight neighbours in the finder's visiting order, as (row, column) steps.
constexpr int kNeighbourSteps[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};

}  // namespace

GridManager* GridManager::Instance() {
  // A cached manager that is being destroyed is passed over, and another is found or created, so
  // callers use the result without a null check.
  if (GridManager* live = instance_.get(); live && !live->IsDestroying()) return live;
  auto& world = engine::World::Current();
  GridManager* found = world.FindObjectOfType<GridManager>();
  if (!found) found = engine::Object::Create("GridManager")->AddComponent<GridManager>();
  instance_ = engine::HandleOf(found);
  return found;
}

void GridManager::Start() {
  // A map set up before the first frame keeps its own origin.
  if (nodes_.empty()) originPosition_ = GetObject().Position();
}

void GridManager::InitializeMapData(int32_t mapId, bool reversed) {
  auto map = TBL::BATTLEMAPCOMMONDATA_TABLE::FindById(mapId);
  // A row without cells would leave a grid that divides by zero; it counts as missing.
  if (!map || map->RowCount <= 0 || map->ColumnCount <= 0) return;
  rows_ = map->RowCount;
  columns_ = map->ColumnCount;
  tileSizeWidth_ = map->CellWidth;
  tileSizeHeight_ = map->CellHeight;
  originPosition_ = {map->OriginPos_X, map->OriginPos_Y, map->OriginPos_Z};
  reversed_ = reversed;
  GetObject().SetPosition(originPosition_);

  // Pointers into nodes_ end here: a Path or a Reach obtained earlier must not be used after the
  // map is set up again.
  nodes_.clear();
  nodes_.reserve(static_cast<size_t>(MaxTileCount()));
  // On a reversed map of 2 rows and 3 columns, cell 0 gets index 5 and cell 5 gets index 0;
  // otherwise index and cell are equal.
  int32_t index = reversed ? MaxTileCount() - 1 : 0;
  for (int32_t row = 0; row < rows_; ++row)
    for (int32_t column = 0; column < columns_; ++column) {
      nodes_.emplace_back(GetGridCellCenter(row * columns_ + column), index);
      index += reversed ? -1 : 1;
    }
  // Neighbours in a row or a column are the closest centres of a regular grid.
  centresApart_ = !(columns_ > 1 && SamePosition(nodes_[0].position, nodes_[1].position)) &&
                  !(rows_ > 1 && SamePosition(nodes_[0].position, nodes_[static_cast<size_t>(columns_)].position));
}

// Row and column address the storage directly, with no reversal, unlike the lookups that go
// through NodeAt.
const Node* GridManager::MapTileNode(int32_t row, int32_t column) const {
  if (row < 0 || column < 0 || row >= rows_ || column >= columns_ || nodes_.empty()) return nullptr;
  return &nodes_[static_cast<size_t>(row * columns_ + column)];
}

// An invalid index gives null, which turns the marking calls below into no-ops and makes the
// getters answer 0 or false.
Node* GridManager::NodeAt(int32_t nodeIndex) {
  return IsValidIndex(nodeIndex) ? &nodes_[static_cast<size_t>(CellOf(nodeIndex))] : nullptr;
}

const Node* GridManager::NodeAt(int32_t nodeIndex) const {
  return IsValidIndex(nodeIndex) ? &nodes_[static_cast<size_t>(CellOf(nodeIndex))] : nullptr;
}

// Takes a cell, not a node index, and gives its corner with the lowest x and z for positive tile
// sizes. With 3 columns, cell 4 is column 1 along x and row 1 along z.
engine::Vec3 GridManager::GetGridCellPosition(int32_t cellIndex) const {
  return originPosition_ + engine::Vec3(tileSizeWidth_ * static_cast<float>(cellIndex % columns_), 0,
                                        tileSizeHeight_ * static_cast<float>(cellIndex / columns_));
}

engine::Vec3 GridManager::GetGridCellCenter(int32_t cellIndex) const {
  return GetGridCellPosition(cellIndex) + engine::Vec3(tileSizeWidth_ / 2, 0, tileSizeHeight_ / 2);
}

std::optional<engine::Vec3> GridManager::GetBattleZoneCellPosition(int32_t nodeIndex) const {
  const Node* node = NodeAt(nodeIndex);
  if (!node) return std::nullopt;
  return node->position;
}

bool GridManager::IsInBounds(engine::Vec3 position) const {
  return originPosition_.x <= position.x && position.x <= originPosition_.x + tileSizeWidth_ * columns_ &&
         originPosition_.z <= position.z && position.z <= originPosition_.z + tileSizeHeight_ * rows_;
}

int32_t GridManager::CellIndexAt(engine::Vec3 position) const {
  // The bounds are checked before the division because the cast rounds toward zero: a position
  // slightly left of the grid would otherwise land in column 0.
  if (nodes_.empty() || !IsInBounds(position)) return -1;
  // The far edges belong to the last column and row.
  const int32_t column = std::min(static_cast<int32_t>((position.x - originPosition_.x) / tileSizeWidth_), columns_ - 1);
  // With 4 rows of depth 2, a point 8 from the origin divides to row 4 and is brought back to 3.
  const int32_t row = std::min(static_cast<int32_t>((position.z - originPosition_.z) / tileSizeHeight_), rows_ - 1);
  return column + columns_ * row;
}

int32_t GridManager::GetGridIndex(engine::Vec3 position) const {
  const int32_t cell = CellIndexAt(position);
  // CellOf serves in this direction too: counting from the other end is its own inverse, so the
  // same mapping turns a cell into its node index.
  return cell < 0 ? -1 : CellOf(cell);
}

int32_t GridManager::GetGridIndex(int32_t row, int32_t column) const {
  if (nodes_.empty() || row < 0 || column < 0 || row >= rows_ || column >= columns_) return -1;
  // No reversal here: row and column already belong to node indices, as in the scans below that
  // pass row * columns_ + column to NodeAt.
  return column + row * columns_;
}

float GridManager::GetAngle(engine::Vec3 a, engine::Vec3 b) {
  // Rounding can carry the product of two unit vectors just past +-1, where acos has no value.
  const float dot = std::clamp(engine::Vec3::Dot(a, b), -1.0f, 1.0f);
  // Converts radians to degrees. The added half makes the caller's truncation round to the nearest
  // degree, so 89.9 becomes 90.4 and compares as 90.
  return std::acos(dot) * 57.29579f + 0.5f;
}

// Tests a square, not a circle: from row 2, column 2, range 1 admits rows 1 to 3 and columns 1 to
// 3, the cell itself included.
bool GridManager::CheckIncludeRange(int32_t checkCell, int32_t targetCell, int32_t range) const {
  if (!IsValidIndex(checkCell) || !IsValidIndex(targetCell)) return false;
  const int32_t r0 = GetRow(checkCell), c0 = GetColumn(checkCell);
  const int32_t r1 = GetRow(targetCell), c1 = GetColumn(targetCell);
  return std::max(r0 - range, 0) <= r1 && r1 <= std::min(r0 + range, rows_ - 1) &&
         std::max(c0 - range, 0) <= c1 && c1 <= std::min(c0 + range, columns_ - 1);
}

std::vector<int32_t> GridManager::GetIncludeCellIndexRangeType(int32_t checkCell, int32_t targetCell,
                                                               TBL::E_TARGETRANGETYPE rangeType) const {
  using enum TBL::E_TARGETRANGETYPE;
  if (!IsValidIndex(checkCell) || !IsValidIndex(targetCell)) return {};
  const int32_t r = GetRow(targetCell), c = GetColumn(targetCell);
  // The target cell leads each shape, and a range type without a case below gives that cell alone.
  // Neighbours that fall off the grid are left out by add.
  std::vector<int32_t> cells{targetCell};
  auto add = [&](int32_t row, int32_t column) {
    if (int32_t cell = GetGridIndex(row, column); cell != -1) cells.push_back(cell);
  };
  switch (rangeType) {
    case Cross:
      add(r + 1, c);
      add(r - 1, c);
      add(r, c - 1);
      add(r, c + 1);
      break;
    case TargetUpperLeftSquare:
      add(r, c - 1);
      add(r + 1, c);
      add(r + 1, c - 1);
      break;
    case TargetAndSide: {
      auto side = AngleShape(checkCell, targetCell, 90);
      cells.insert(cells.end(), side.begin(), side.end());
      break;
    }
    case TargetAndBack: {
      auto back = AngleShape(checkCell, targetCell, 180);
      cells.insert(cells.end(), back.begin(), back.end());
      break;
    }
    default:
      break;
  }
  return cells;
}

// Measures, at the target, the angle between each neighbour and the check cell. With square cells
// and the check cell in the target's row, 90 gives the cells above and below the target and 180
// the one behind it. A check cell a knight's move away gives angles such as 27 or 63 and matches
// nothing.
std::vector<int32_t> GridManager::AngleShape(int32_t checkCell, int32_t targetCell, int32_t angle) const {
  // The optionals are read unchecked because GetIncludeCellIndexRangeType has validated both
  // indices; another caller must do the same.
  const engine::Vec3 target = *GetBattleZoneCellPosition(targetCell);
  const engine::Vec3 towardCheck = (*GetBattleZoneCellPosition(checkCell) - target).Normalized();
  const int32_t r = GetRow(targetCell), c = GetColumn(targetCell);
  std::vector<int32_t> cells;
  for (int32_t row = std::max(r - 1, 0); row <= std::min(r + 1, rows_ - 1); ++row)
    for (int32_t column = std::max(c - 1, 0); column <= std::min(c + 1, columns_ - 1); ++column) {
      const int32_t cell = row * columns_ + column;
      if (cell == targetCell) continue;
      const engine::Vec3 direction = (*GetBattleZoneCellPosition(cell) - target).Normalized();
      if (static_cast<int32_t>(GetAngle(direction, towardCheck)) == angle) cells.push_back(cell);
    }
  return cells;
}

void GridManager::SetMarkObstacleByIndex(int32_t cell, bool obstacle) {
  if (Node* node = NodeAt(cell)) node->SetMarkAsObstacle(obstacle);
}

void GridManager::SetMarkMoveReservationByIndex(int32_t cell, bool reserved) {
  if (Node* node = NodeAt(cell)) node->SetMarkAsMoveReservation(reserved);
}

void GridManager::SetLocatedCharacterIDByIndex(int32_t cell, int32_t characterId) {
  if (Node* node = NodeAt(cell)) node->SetLocatedCharacterID(characterId);
}

// 0 stands for nobody and is also the answer for an invalid cell; IsEmptyGridCell tells the two
// apart, being false for the latter.
int32_t GridManager::GetLocatedCharacterID(int32_t cell) const {
  const Node* node = NodeAt(cell);
  return node ? node->iLocatedCharacterID : 0;
}

bool GridManager::IsEmptyGridCell(int32_t cell) const {
  const Node* node = NodeAt(cell);
  return node && node->IsEmptyNode();
}

void GridManager::ClearFindPathObstacleInfo() {
  for (Node& node : nodes_) {
    node.SetMarkAsObstacle(false);
    node.SetMarkAsMoveReservation(false);
    node.SetLocatedCharacterID(0);
  }
}

void GridManager::ResetSearchPathInfo() {
  for (Node& node : nodes_) node.ResetInfo();
}

std::optional<GridManager::Path> GridManager::GetFindPath(int32_t startCell, int32_t endCell) {
  return GetFindPath(startCell, endCell, nullptr);
}

// reachWhenNone is written only when no path is found, and stays untouched on success.
std::optional<GridManager::Path> GridManager::GetFindPath(int32_t startCell, int32_t endCell, Reach* reachWhenNone) {
  Node* start = NodeAt(startCell);
  Node* goal = NodeAt(endCell);
  if (start && goal) {
    auto path = FindPath(*start, *goal);
    // Having missed the goal, the search saw every cell a path reaches.
    if (!path && reachWhenNone) *reachWhenNone = ReachOf(*start, searchCount_);
    return path;
  }
  // A bad goal still gives the cells reachable from the start; a bad start gives an empty Reach
  // that reaches nothing.
  if (reachWhenNone) *reachWhenNone = FindReach(startCell);
  return std::nullopt;
}

bool GridManager::IsPassable(const Node& node) const {
  if (node.bObstacle || node.bMoveReservation) return false;
  if (node.iLocatedCharacterID == 0) return true;
  // An occupied cell can be crossed only if its occupant is found and says so; without a lookup
  // function, each occupied cell blocks.
  const IGridOccupant* occupant = occupantLookup_ ? occupantLookup_(node.iLocatedCharacterID) : nullptr;
  return occupant && occupant->IsFindMovePosition();
}

// Remembers a refusal for the rest of the search, since a blocked cell may be met from up to eight
// sides and the occupant lookup would be repeated. A passable cell needs no such note: both
// searches stamp it as seen at once.
bool GridManager::IsPassableIn(Node& node, uint32_t search) const {
  if (node.blockedInSearch_ == search) return false;
  if (IsPassable(node)) return true;
  node.blockedInSearch_ = search;
  return false;
}

template <typename Visit>
void GridManager::ForEachNeighbour(const Node& node, Visit&& visit) {
  // The cell comes from the node's address, so the node must be an element of nodes_, not a copy.
  const int32_t cell = static_cast<int32_t>(&node - nodes_.data());
  const int32_t r = cell / columns_, c = cell % columns_;
  for (const auto& step : kNeighbourSteps) {
    const int32_t row = r + step[0], column = c + step[1];
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_) continue;
    visit(nodes_[static_cast<size_t>(row * columns_ + column)]);
  }
}

// Best first over the eight neighbours. A cell keeps the parent and costs of its first
// discovery: it is closed as soon as it is seen, and a cheaper way found later is not taken.
// The search number stands in for clearing the nodes: a node not seen by this search has
// neither parent nor costs from it.
std::optional<GridManager::Path> GridManager::FindPath(Node& start, Node& goal) {
  const uint32_t search = ++searchCount_;
  // A search that found its goal leaves entries behind, and they must not leak into this one.
  openList_.Clear();
  start.Parent = nullptr;
  start.nodeTotalCost = 0;
  start.estimatedCost = HeuristicEstimateCost(start, goal);
  openList_.Push(&start);
  while (Node* node = openList_.First()) {
    // Start and goal on the same cell end here at once with an empty path, which is not the same
    // as no path.
    if (SamePosition(node->position, goal.position)) {
      Path path;
      // The walk back leaves out the start, so after the reversal the first element is the first
      // step and the last is the goal.
      for (const Node* step = node; step && step != &start; step = step->Parent) path.push_back(step);
      std::reverse(path.begin(), path.end());
      return path;
    }
    openList_.Pop();
    ForEachNeighbour(*node, [&](Node& next) {
      if (next.seenBySearch_ == search) return;
      // The goal is exempt from the passability test, so a path may lead onto an occupied or
      // reserved cell.
      if (next.Index != goal.Index && !IsPassableIn(next, search)) return;
      next.seenBySearch_ = search;
      next.Parent = node;
      next.nodeTotalCost = node->nodeTotalCost + HeuristicEstimateCost(*node, next);
      next.estimatedCost = next.nodeTotalCost + HeuristicEstimateCost(next, goal);
      openList_.Push(&next);
    });
    // This matters for the start, which was pushed without a stamp: unstamped, it would be
    // discovered again from its neighbours, and a Reach taken from a failed search could miss it.
    node->seenBySearch_ = search;
  }
  return std::nullopt;
}

// The cells the path finder would see when it misses its goal: every passable cell joined to the
// start by passable cells.
GridManager::Reach GridManager::FindReach(int32_t startCell) {
  Node* start = NodeAt(startCell);
  if (!start) return Reach{};
  const uint32_t search = ++searchCount_;
  flood_.clear();
  flood_.push_back(start);
  // The start is taken without a passability test, as the character standing on it would otherwise
  // block its own search.
  start->seenBySearch_ = search;
  // Indexed because the list grows while it is walked; an iterator would be invalidated by
  // push_back.
  for (size_t i = 0; i < flood_.size(); ++i)
    ForEachNeighbour(*flood_[i], [&](Node& next) {
      if (next.seenBySearch_ == search || !IsPassableIn(next, search)) return;
      next.seenBySearch_ = search;
      flood_.push_back(&next);
    });
  return ReachOf(*start, search);
}

GridManager::Reach GridManager::ReachOf(const Node& start, uint32_t search) const {
  Reach reach;
  reach.grid_ = this;
  reach.start_ = &start;
  reach.reached_.resize(nodes_.size());
  // Copied in cell order, so later searches do not disturb it, but neither does it follow marks
  // that change afterwards.
  for (size_t i = 0; i < nodes_.size(); ++i) reach.reached_[i] = nodes_[i].seenBySearch_ == search;
  return reach;
}

// The finder takes its goal from any reached cell beside it, whatever stands on the goal, or from
// a reached cell at the goal's very position.
bool GridManager::Reach::Reaches(int32_t endCell) const {
  if (!start_) return false;
  const Node* goal = grid_->NodeAt(endCell);
  if (!goal) return false;
  // reached_ is in cell order, so the node index has to be translated before it is used.
  const int32_t cell = grid_->CellOf(endCell);
  if (reached_[static_cast<size_t>(cell)]) return true;
  const int32_t r = cell / grid_->columns_, c = cell % grid_->columns_;
  for (const auto& step : kNeighbourSteps) {
    const int32_t row = r + step[0], column = c + step[1];
    if (row < 0 || column < 0 || row >= grid_->rows_ || column >= grid_->columns_) continue;
    if (reached_[static_cast<size_t>(row * grid_->columns_ + column)]) return true;
  }
  // With centres known to differ, no other cell can share the goal's position and the full scan is
  // spared.
  if (grid_->centresApart_) return false;
  for (size_t i = 0; i < reached_.size(); ++i)
    if (reached_[i] && SamePosition(grid_->nodes_[i].position, goal->position)) return true;
  return false;
}

int32_t GridManager::FindDashAfterCellIndex(int32_t dashStartCell, int32_t dashEndCell) const {
  if (!IsValidIndex(dashStartCell) || !IsValidIndex(dashEndCell)) return -1;
  const int32_t r = GetRow(dashEndCell), c = GetColumn(dashEndCell);
  bool startScanned = false;
  // Takes the first empty cell in row order, not the one nearest the dasher. The second pass goes
  // over the inner cells again, but these were already found taken.
  for (int32_t k = 1; k <= 2; ++k)
    for (int32_t row = std::max(r - k, 0); row <= std::min(r + k, rows_ - 1); ++row)
      for (int32_t column = std::max(c - k, 0); column <= std::min(c + k, columns_ - 1); ++column) {
        const int32_t cell = row * columns_ + column;
        if (cell == dashEndCell) continue;
        if (IsEmptyGridCell(cell)) return cell;
        // The dasher's own cell normally counts as taken, so it is only remembered here: if
        // nothing within two cells of the target is free, a dasher already that close lands where
        // it started, and one farther away gets -1.
        if (cell == dashStartCell) startScanned = true;
      }
  return startScanned ? dashStartCell : -1;
}

int32_t GridManager::FindEnableAttackEnemyCharacterGridIndex(const IGridOccupant* character) {
  if (!character || !character->GetAITarget()) return -1;
  return FindEnableAttackEnemyCharacterGridIndex(character, FindReach(character->CurrentIndex()));
}

// One search tells which cells in range a path reaches; only the kept cell needs its path, for
// the first step.
int32_t GridManager::FindEnableAttackEnemyCharacterGridIndex(const IGridOccupant* character, const Reach& reach) {
  if (!character) return -1;
  const IGridOccupant* target = character->GetAITarget();
  if (!target || !IsValidIndex(target->CurrentIndex())) return -1;
  const int32_t from = character->CurrentIndex();
  const Node* start = NodeAt(from);
  // A Reach made from another cell would answer for the wrong start, so a fresh one is made; it
  // matches on the second entry, and the recursion goes one level deep.
  if (reach.start_ != start) return FindEnableAttackEnemyCharacterGridIndex(character, FindReach(from));
  // The fraction is cut off, so a range of 1.8 searches one cell around the target, diagonals
  // included.
  const int32_t range = static_cast<int32_t>(character->GetAttackRange());
  const engine::Vec3 position = character->GetWorldPosition();
  const int32_t r = GetRow(target->CurrentIndex()), c = GetColumn(target->CurrentIndex());
  int32_t kept = -1;
  float keptDistance = 0;
  for (int32_t row = std::max(r - range, 0); row <= std::min(r + range, rows_ - 1); ++row)
    for (int32_t column = std::max(c - range, 0); column <= std::min(c + range, columns_ - 1); ++column) {
      const int32_t cell = row * columns_ + column;
      // Reaches must come before the line below: an invalid start has no node, and its empty Reach
      // rejects each cell before start is dereferenced.
      if (!IsEmptyGridCell(cell) || !reach.Reaches(cell)) continue;
      // The search ends where it starts: no step.
      if (SamePosition(start->position, NodeAt(cell)->position)) continue;
      const float d = engine::Vec3::Distance(position, *GetBattleZoneCellPosition(cell));
      if (d == 0) continue;
      // Distance is straight from the character's world position, not along the path. On a tie the
      // cell scanned first stays, the one with the lower row and then the lower column.
      if (kept == -1 || d < keptDistance) {
        kept = cell;
        keptDistance = d;
      }
    }
  if (kept == -1) return -1;
  auto path = GetFindPath(from, kept);
  // The answer is the next cell to step on, not the attack cell, so it has to be asked again after
  // each step.
  return path && !path->empty() ? path->front()->Index : -1;
}

}  // namespace tavoril
