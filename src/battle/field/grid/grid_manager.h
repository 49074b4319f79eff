#pragma once
// The battlefield's cells on the ground plane: positions, indexing, range shapes, the marks of a
// client-run fight and the path finder. One per battle scene.
//
// Cells are numbered row by row from the origin corner (the cell index). Nodes carry the
// server's numbering (the node index), which runs backwards on a grid built reversed. Every
// operation here that takes or gives a cell number uses node indices, except the corner and
// centre arithmetic (GetGridCellPosition, GetGridCellCenter) and GetGridIndex (row, column).
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/field/grid/grid_occupant.h"
#include "battle/field/grid/node.h"
#include "battle/field/grid/priority_queue.h"
#include "data/tbl.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace tavoril {

class GridManager final : public engine::Component {
 public:
  using Path = std::vector<const Node*>;

  // Where the paths from one cell lead, found by one search, for the fight's questions about many
  // ends at once. It answers for the marks and occupants as they stood when it was made.
  class Reach {
   public:
    // Whether GetFindPath (start, endCell) finds a way.
    bool Reaches(int32_t endCell) const;

   private:
    friend class GridManager;
    const GridManager* grid_ = nullptr;
    const Node* start_ = nullptr;
    std::vector<bool> reached_;  // by storage offset
  };

  // The grid found in the loaded scenes, else a new object "GridManager" carrying one; it lives
  // with its scene.
  static GridManager* Instance();

  void InitializeMapData(int32_t mapId, bool reversed);
  // Whom the path finder asks about an occupant; with none set, every occupant stands.
  void SetOccupantLookup(GridOccupantLookup lookup) { occupantLookup_ = std::move(lookup); }

  int32_t Columns() const { return columns_; }
  int32_t Rows() const { return rows_; }
  int32_t MaxTileCount() const { return columns_ * rows_; }
  float TileSize_Width() const { return tileSizeWidth_; }
  float TileSize_Height() const { return tileSizeHeight_; }
  engine::Vec3 Origin() const { return originPosition_; }
  bool IsReversed() const { return reversed_; }
  // [row, column]; none outside the grid.
  const Node* MapTileNode(int32_t row, int32_t column) const;

  engine::Vec3 GetGridCellPosition(int32_t cellIndex) const;
  engine::Vec3 GetGridCellCenter(int32_t cellIndex) const;
  std::optional<engine::Vec3> GetBattleZoneCellPosition(int32_t nodeIndex) const;
  bool IsInBounds(engine::Vec3 position) const;
  int32_t GetGridIndex(engine::Vec3 position) const;
  int32_t GetGridIndex(int32_t row, int32_t column) const;
  int32_t GetRow(int32_t index) const { return index / columns_; }
  int32_t GetColumn(int32_t index) const { return index % columns_; }
  static float GetAngle(engine::Vec3 a, engine::Vec3 b);

  bool CheckIncludeRange(int32_t checkCell, int32_t targetCell, int32_t range) const;
  std::vector<int32_t> GetIncludeCellIndexRangeType(int32_t checkCell, int32_t targetCell,
                                                    TBL::E_TARGETRANGETYPE rangeType) const;

  void SetMarkObstacleByIndex(int32_t cell, bool obstacle);
  void SetMarkMoveReservationByIndex(int32_t cell, bool reserved);
  void SetLocatedCharacterIDByIndex(int32_t cell, int32_t characterId);
  int32_t GetLocatedCharacterID(int32_t cell) const;
  bool IsEmptyGridCell(int32_t cell) const;
  void ClearFindPathObstacleInfo();
  void ResetSearchPathInfo();

  // The steps after the start up to and including the end; empty when they are the same cell,
  // none when the end cannot be reached or either index is invalid.
  std::optional<Path> GetFindPath(int32_t startCell, int32_t endCell);
  // The same; when there is no way, *reachWhenNone learns where paths from startCell do lead,
  // from the search that has just been everywhere they go.
  std::optional<Path> GetFindPath(int32_t startCell, int32_t endCell, Reach* reachWhenNone);
  Reach FindReach(int32_t startCell);
  int32_t FindDashAfterCellIndex(int32_t dashStartCell, int32_t dashEndCell) const;
  int32_t FindEnableAttackEnemyCharacterGridIndex(const IGridOccupant* character);
  // The same, given where paths from the character's cell lead.
  int32_t FindEnableAttackEnemyCharacterGridIndex(const IGridOccupant* character, const Reach& reach);

 protected:
  void Start() override;

 private:
  bool IsValidIndex(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(nodes_.size()); }
  // The storage offset of a node index: the two numberings differ only on a reversed grid.
  int32_t CellOf(int32_t nodeIndex) const { return reversed_ ? MaxTileCount() - 1 - nodeIndex : nodeIndex; }
  Node* NodeAt(int32_t nodeIndex);
  const Node* NodeAt(int32_t nodeIndex) const;
  int32_t CellIndexAt(engine::Vec3 position) const;
  bool IsPassable(const Node& node) const;
  // The same, asked once in the search numbered `search`: nothing a search reads changes during it.
  bool IsPassableIn(Node& node, uint32_t search) const;
  // Both nodes are this grid's.
  std::optional<Path> FindPath(Node& start, Node& goal);
  // The cells that the search numbered `search` saw, from `start`.
  Reach ReachOf(const Node& start, uint32_t search) const;
  template <typename Visit>
  void ForEachNeighbour(const Node& node, Visit&& visit);
  std::vector<int32_t> AngleShape(int32_t checkCell, int32_t targetCell, int32_t angle) const;

  static inline engine::Handle<GridManager> instance_;

  int32_t columns_ = 5;
  int32_t rows_ = 6;
  float tileSizeWidth_ = 3.82f;
  float tileSizeHeight_ = 5.25f;
  engine::Vec3 originPosition_;
  bool reversed_ = false;
  std::vector<Node> nodes_;  // row-major by cell index
  // Whether distinct cells have distinct centres by the finder's position test.
  bool centresApart_ = true;
  uint32_t searchCount_ = 0;
  // The finder's lists, kept between searches for their storage.
  PriorityQueue openList_;
  std::vector<Node*> flood_;
  GridOccupantLookup occupantLookup_;
};

}  // namespace tavoril
