// "UI/MazeUI", the maze screen, and "UI/MazeItem", one stage entry. Child names are the ones the
// screen and its entries bind; the list's geometry is the one the screen's scroll arithmetic
// expects: entries 220 high and 10 apart from the viewport's top, whose pivot the content shares.
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "lobby/maze/maze.h"
#include "lobby/maze/maze_item.h"
#include "ui/widget/template_parts.h"
#include "ui/widget/widget_templates.h"

namespace tavoril {
namespace {

namespace ui = engine::ui;
using namespace template_parts;

constexpr float kWidth = 1000;
// Above the lobby canvas, which is put away under it.
constexpr int kSortingOrder = 10;

// Held at `at` from the top of an entry, whose height changes.
template <typename T>
T& PinTop(T& node, engine::Vec2 at) {
  auto& rect = ui::RectOf(node.GetObject());
  rect.anchorMin = rect.anchorMax = {0.5f, 1};
  rect.SetAnchoredPosition(at);
  return node;
}

engine::Object* BuildMazeItem(engine::Object* parent) {
  engine::Object* root = ui::MakePanel(parent, "MazeItem");
  auto& rect = ui::RectOf(*root);
  rect.pivot = {0.5f, 1};
  rect.SetSize({kWidth, MazeItem::kOffHeight});
  root->AddComponent<ui::Image>();
  // The sliding part's hidden side stays out of reach of taps.
  root->AddComponent<ui::Mask>();
  auto& toggle = *root->AddComponent<ui::Toggle>();
  auto& item = *root->AddComponent<MazeItem>();
  item.toggle = H(toggle);
  item.heightRectTransform = H(rect);

  item.Level = H(PinTop(Label(root, "Level", {}, {160, 60}), {-400, -60}));
  item.MazeName = H(PinTop(Label(root, "MazeName", {}, {500, 60}), {0, -60}));
  item.MazeDifficultyImage = H(PinTop(Shape(root, "MazeDifficultyImage", {}, {100, 100}), {400, -60}));

  // Its contents sit low in it, so that unfolded they stand below the header and folded above
  // the entry, where the mask hides them.
  // Its local y is its anchored one, so the motion's values read from the entry's top.
  auto& sub = PinTop(Shape(root, "MoveSubImage", {}, {kWidth, 400}), {0, MazeItem::kOffSubY});
  item.MoveSubImage = H(sub);
  engine::Object* part = &sub.GetObject();
  item.BossMonsterImage = H(Shape(part, "BossMonsterImage", {-350, -120}, {160, 160}));
  auto& cleared = Shape(part, "MazeCleared", {-350, -120}, {160, 160});
  cleared.GetObject().SetActive(false);
  item.MazeCleared = H(cleared);
  item.MazeDec = H(Label(part, "MazeDec", {50, -60}, {600, 50}));
  engine::Object* monsters = Place(ui::MakePanel(part, "MonsterLayout"), {0, -140}, {400, 100});
  auto& grid = *monsters->AddComponent<ui::GridLayoutGroup>();
  grid.cellSize = {80, 80};
  grid.spacing = {10, 0};
  item.monsterLayout = H(grid);
  ItemIcon& reward = MakeItemIcon(part, "RewardIcon");
  Place(&reward.GetObject(), {280, -140}, {100, 100});
  item.RewardIcon = H(reward);
  Bound(part, "EnterBtn", "입장", {420, -140}, {140, 90}, item, &MazeItem::OnClickEnter);
  return root;
}
REGISTER_TEMPLATE("UI/MazeItem", BuildMazeItem);

engine::Object* BuildMazeUI(engine::Object* parent) {
  ui::Canvas& canvas = ui::MakeCanvas(parent, "MazeUI", kSortingOrder);
  engine::Object* root = &canvas.GetObject();
  ui::MakeImage(root, "BG").Rect().Stretch();
  auto& maze = *root->AddComponent<Maze>();
  maze.Banner = H(Shape(root, "Banner", {0, 1000}, {kWidth, 200}));
  maze.Title = H(Label(root, "Title", {0, 1000}, {600, 80}));
  ItemIcon& info = MakeItemIcon(root, "Info");
  Place(&info.GetObject(), {440, 1000}, {80, 80});
  maze.info = H(info);

  ui::ScrollRect& scroll = ui::MakeScrollView(root, "ScrollView");
  auto& view = ui::RectOf(scroll.GetObject());
  view.pivot = {0.5f, 1};
  Place(&scroll.GetObject(), {0, 850}, {kWidth, 1750});
  scroll.horizontal = false;
  scroll.viewport->pivot = {0, 1};
  scroll.viewport->GetObject().AddComponent<ui::Mask>();
  maze.scrollView = H(scroll);
  engine::Object* content = &scroll.content->GetObject();
  scroll.content->SetSize({kWidth, 0});
  auto& layout = *content->AddComponent<ui::VerticalLayoutGroup>();
  layout.spacing = Maze::kItemPitch - MazeItem::kOffHeight;
  content->AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  auto& group = *content->AddComponent<ui::ToggleGroup>();
  // Every stage may be folded.
  group.allowSwitchOff = true;
  maze.toggleGroup = H(group);

  Bound(root, "LobbyBtn", "로비", {0, -1050}, {240, 100}, maze, &Maze::OnClickLobby);
  return root;
}
REGISTER_TEMPLATE("UI/MazeUI", BuildMazeUI);

}  // namespace
}  // namespace tavoril
