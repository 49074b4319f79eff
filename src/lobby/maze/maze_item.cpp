/*
 * Shows one maze stage and folds or unfolds it. SetMazeID fills the entry from the stage's table
 * row and the player's progress. The toggle's listener leads through ToggleUpdate to OnMaze or
 * OffMaze, which both run the same Motion towards different end values. A tap also reaches the
 * screen through OnPointerClick, which scrolls the list, and the enter button asks the server for
 * a battle zone.
 */
#include "lobby/maze/maze_item.h"

#include "app/sound/sound_manager.h"
#include "data/string_util.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/maze/maze.h"
#include "net/network_manager.h"
#include "ui/widget/widget_templates.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using namespace lobby_ui;

// An uncleared stage's boss stands in the shade.
constexpr engine::Color kShade{82.0f / 255, 94.0f / 255, 145.0f / 255, 1};

}  // namespace

void MazeItem::OnEnable() {
  // Enabling can happen many times, as the screen is hidden and shown; the listener is bound on
  // the first one. Listeners the toggle had before that are dropped.
  if (toggleBound_) return;
  toggleBound_ = true;
  if (auto* t = toggle.get()) {
    t->onValueChanged.RemoveAllListeners();
    t->onValueChanged.AddListener([self = GetHandle<MazeItem>()](bool on) {
      if (auto* item = self.get()) item->ToggleUpdate(on);
    });
  }
}

// Meant to run once per entry, since monster icons are added and not replaced. An unknown stage
// leaves mazeData null, and OnClickEnter then does nothing.
void MazeItem::SetMazeID(int32_t id) {
  mazeData = TBL::MAZEMAPDATA_TABLE::FindById(id);
  if (!mazeData) {
    engine::log::Warn("maze {} is not in the table", id);
    return;
  }
  SetText(Level, StringUtil::Format("LV {0}", mazeData->Lv));
  SetText(MazeName, lobby_ui::TableText(mazeData->MazeName));
  SetText(MazeDec, lobby_ui::TableText(mazeData->MazeComment));
  // Decides the boss picture, its tint and the cleared mark together.
  const bool cleared = UserInfoManager::Instance()->IsClearedMaze(id);
  if (auto* boss = BossMonsterImage.get()) {
    boss->SetSprite(std::string(cleared ? mazeData->MazeImageOn : mazeData->MazeImageOff));
    boss->color = cleared ? engine::Color::White() : kShade;
  }
  if (auto* mark = MazeCleared.get()) mark->GetObject().SetActive(cleared);
  SetSprite(MazeDifficultyImage, mazeData->MazeLevelImage);
  if (auto* grid = monsterLayout.get(); grid && mazeData->MazeMobID) {
    int n = 0;
    for (const int32_t mob : *mazeData->MazeMobID) {
      // Numbered from 0 in table order, so that the icons under one grid have different names.
      ItemIcon& icon = MakeItemIcon(&grid->GetObject(), "MonsterIcon" + std::to_string(n++));
      icon.GetObject().GetTransform().localScale = engine::Vec3::One();
      icon.SetMonsterIcon(mob, PivotAlignment::TopLeft, PivotAlignment::BottomRight, false);
    }
  }
  // A stage whose reward row is missing keeps the icon as it was built.
  if (auto reward = TBL::MAZEREWARDDATA_TABLE::FindById(mazeData->RewardID))
    if (auto* icon = RewardIcon.get())
      icon->SetIcon(reward->RewardID, 0, PivotAlignment::TopLeft, PivotAlignment::BottomRight);
}

// Also called for the entry that the toggle group folds when another one is opened, so both
// entries move at the same time.
void MazeItem::ToggleUpdate(bool on) {
  if (on)
    OnMaze();
  else
    OffMaze();
  SoundManager::Instance()->PlaySound(kToggleSound);
}

void MazeItem::OnMaze() {
  // Two motions at once would write the same height in turn, so the old one ends first. The new
  // one starts from where it stopped: an entry caught at height 410 while unfolding folds from 410
  // to 220, again over the full time.
  motion_.Stop();
  motion_ = StartRoutine(Motion(kOnSubY, kOnHeight));
}

void MazeItem::OffMaze() {
  motion_.Stop();
  motion_ = StartRoutine(Motion(kOffSubY, kOffHeight));
}

void MazeItem::Relayout() {
  // Rebuilt with each change of height, so that the entries below move along with it.
  if (auto* l = layout.get()) l->ForceRebuild();
}

engine::Routine MazeItem::Motion(float toSubY, float toHeight) {
  engine::Handle<engine::ui::Image> sub = MoveSubImage;
  engine::Handle<engine::ui::RectTransform> rect = heightRectTransform;
  if (!sub || !rect) co_return;
  const float fromY = sub->GetObject().GetTransform().localPosition.y;
  const float fromHeight = rect->sizeDelta.y;
  // Captures by reference are fine across the waits, because these locals live in the routine's
  // frame as long as it does.
  auto apply = [&](float y, float height) {
    sub->GetObject().GetTransform().localPosition.y = y;
    rect->SetSize({rect->sizeDelta.x, height});
    Relayout();
  };
  // Off just while the first step is applied: the loop turns it on again before its first wait, so
  // a motion stopped later can't leave it disabled.
  if (auto* f = fitter.get()) f->SetEnabled(false);
  for (float t = 0; t <= 1;) {
    t += engine::Time().deltaTime / MazeMotionTime;
    // Eases both values alike. Halfway through an unfolding s is 0.5, which puts the sliding part
    // at y 33.5, between 260 and -193, and the height at 410, between 220 and 600.
    const float s = engine::mathf::SmoothStep(0, 1, t);
    apply(engine::mathf::Lerp(fromY, toSubY, s), engine::mathf::Lerp(fromHeight, toHeight, s));
    if (auto* f = fitter.get()) f->SetEnabled(true);
    co_await engine::NextFrame();
    if (!sub || !rect) co_return;
  }
  // The loop ends at some t above 1, so the exact end values are set once more here.
  apply(toSubY, toHeight);
}

void MazeItem::OnClickEnter() {
  if (!mazeData) return;
  // Guarded: the create reply releases it, whatever its result.
  NetworkManager::Instance()->CreateBattleZone(NT::BattleZoneType_PVE, mazeData->MazeID);
}

void MazeItem::OnPointerClick(engine::ui::PointerEventData&) {
  // Scrolls whether the tap unfolds or folds the stage. The screen reckons from the index and not
  // from current heights, so it need not wait for the motion to finish.
  if (auto* m = maze.get()) m->SetScrollViewCardSelectContens(index);
}

}  // namespace tavoril
