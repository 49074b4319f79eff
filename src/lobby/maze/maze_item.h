#pragma once
// One stage of the maze screen: folded it shows the stage's name and level; unfolded its boss, its
// monsters, its reward and the enter button. A tap on it scrolls the list to it.
#include <cstdint>
#include <vector>

#include "data/tbl.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "ui/widget/item_icon.h"

namespace tavoril {

class Maze;

class MazeItem final : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  static constexpr int32_t kToggleSound = 100016;
  // The sliding part's local y and the entry's height, unfolded and folded.
  static constexpr float kOnSubY = -193, kOnHeight = 600;
  static constexpr float kOffSubY = 260, kOffHeight = 220;

  float MazeMotionTime = 0.3f;
  engine::Handle<engine::ui::Image> MoveSubImage;
  engine::Handle<engine::ui::RectTransform> heightRectTransform;
  // The list content's layout and fitter, set by the screen.
  engine::Handle<engine::ui::VerticalLayoutGroup> layout;
  engine::Handle<engine::ui::ContentSizeFitter> fitter;
  engine::Handle<engine::ui::Toggle> toggle;
  int index = 0;
  engine::Handle<Maze> maze;
  engine::Handle<engine::ui::Image> BossMonsterImage;
  engine::Handle<engine::ui::Image> MazeCleared;
  engine::Handle<engine::ui::GridLayoutGroup> monsterLayout;
  engine::Handle<ItemIcon> MonsterIcon;
  engine::Handle<ItemIcon> RewardIcon;
  TBL::MAZEMAPDATA_TABLE::RowPtr mazeData;
  engine::Handle<engine::ui::Image> MazeDifficultyImage;
  engine::Handle<engine::ui::Text> Level;
  engine::Handle<engine::ui::Text> MazeName;
  engine::Handle<engine::ui::Text> MazeDec;

  void SetMazeID(int32_t id);
  void ToggleUpdate(bool on);
  void OnMaze();
  void OffMaze();
  void OnClickEnter();
  void OnPointerClick(engine::ui::PointerEventData& data) override;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Motion(float toSubY, float toHeight);
  void Relayout();

  bool toggleBound_ = false;
  engine::RoutineHandle motion_;
};

}  // namespace tavoril
