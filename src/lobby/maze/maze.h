#pragma once
// The maze screen: the stages of the player's maze theme in a vertical list, at most one of them
// unfolded; a tapped stage is scrolled into view. Made once per lobby by its opener, then shown
// and hidden with its canvas.
#include <cstdint>
#include <vector>

#include "data/tbl.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "ui/widget/item_icon.h"

namespace tavoril {

class MazeItem;

class Maze final : public engine::Component {
 public:
  static constexpr const char* kTemplate = "MazeUI";
  static constexpr const char* kItemTemplate = "MazeItem";
  // Where entry `index` sits in the list, and the room the list keeps below it.
  static constexpr float kItemPitch = 230, kItemTop = 350, kBottomMargin = 600;
  static constexpr float kScrollSeconds = 0.3f;

  std::vector<engine::Handle<MazeItem>> list;
  engine::Handle<engine::ui::ScrollRect> scrollView;
  TBL::MAZETHEMEDATA_TABLE::RowPtr mazeData;
  engine::Handle<engine::ui::ToggleGroup> toggleGroup;
  engine::Handle<ItemIcon> info;
  engine::Handle<engine::ui::Image> Banner;
  engine::Handle<engine::ui::Text> Title;

  // The lobby's opener: makes the screen on first use, then shows it over the hidden lobby.
  static void SetMazeUI();

  void SetMazePage(int32_t themeId);
  void ClickUpdate(int index) { SetScrollViewCardSelectContens(index); }
  void SetScrollViewCardSelectContens(int index);
  void OnClickLobby();
  // Every stage folded, the list at its end.
  void Refresh();

 protected:
  void Start() override;

 private:
  void ScrollBy(float delta);
  engine::Routine SetScrollPos(float delta, float seconds);

  engine::RoutineHandle scrolling_;
};

}  // namespace tavoril
