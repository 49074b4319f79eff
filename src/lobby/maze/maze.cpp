/*
 * Fills the maze screen with one entry for each stage of the player's theme, keeps the tapped
 * entry in view and leads back to the lobby. SetMazeUI shows the screen and Start fills it. Each
 * entry gets its place in the list and a handle to the screen, and hands that place back when
 * tapped. The screen works out from it how far the content must move and runs that move as a
 * routine, one at a time. Leaving folds the entries before the screen is put away.
 */
#include "lobby/maze/maze.h"

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/maze/maze_item.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

void Maze::SetMazeUI() {
  LobbyScreens& screens = LobbyScreens::Instance();
  if (!screens.ShowScreen(kTemplate, screens.MazeUICanvas, screens.MazeUI)) return;
  // The back key does what the lobby button does. The screen is looked up when the key is pressed,
  // so nothing happens if it is gone by then.
  UIManager::Instance()->SetBackKeyScreen(UIManager::BackKeyScreen::Maze, &screens.MazeUICanvas->GetObject(),
                                          [] {
                                            if (auto* maze = LobbyScreens::Instance().MazeUI.get())
                                              maze->OnClickLobby();
                                          });
  screens.CoverLobby(screens.MazeUICanvas.get());
}

// The list is filled here and not in SetMazeUI, so that showing the existing screen again doesn't
// add the stages a second time.
void Maze::Start() { SetMazePage(UserInfoManager::Instance()->MazeThemeID); }

// Entries are appended and none are removed, so a second call would list its stages below the
// first ones. An unknown theme leaves the screen as it was, though with mazeData null.
void Maze::SetMazePage(int32_t themeId) {
  mazeData = TBL::MAZETHEMEDATA_TABLE::FindById(themeId);
  if (!mazeData) {
    engine::log::Warn("maze theme {} is not in the table", themeId);
    return;
  }
  engine::ui::RectTransform* content = scrollView ? scrollView->content.get() : nullptr;
  // Without a scroll view or stage list the entries are skipped, but title, banner and tooltip are
  // still set.
  if (content && mazeData->MazeID) {
    engine::Object& holder = content->GetObject();
    auto* fitter = holder.GetComponent<engine::ui::ContentSizeFitter>();
    auto* layout = holder.GetComponent<engine::ui::VerticalLayoutGroup>();
    const auto prefab = PrefabConstData::GetPrefab(kItemTemplate);
    for (const int32_t id : *mazeData->MazeID) {
      engine::Object* made =
          prefab ? ResourceManager::Instance().InstantiatePrefab(prefab, &holder) : nullptr;
      auto* item = made ? made->GetComponent<MazeItem>() : nullptr;
      // The same prefab would fail for the next stage too, so the loop ends here; entries already
      // made stay in the list.
      if (!item) {
        engine::log::Error("{} made no stage entry", kItemTemplate);
        if (made) engine::Destroy(made);
        break;
      }
      // Named by its stage, so that each entry has a path of its own.
      made->SetName(std::string(kItemTemplate) + std::to_string(id));
      item->SetMazeID(id);
      // Read before the push below, so it equals the entry's own position: 0 for the first. The
      // scroll arithmetic depends on this.
      item->index = static_cast<int>(list.size());
      item->maze = GetHandle<Maze>();
      // The shared group is what folds the open stage when another one is unfolded.
      if (auto* t = item->toggle.get()) t->SetGroup(toggleGroup.get());
      item->fitter = engine::HandleOf(fitter);
      item->layout = engine::HandleOf(layout);
      list.push_back(item->GetHandle<MazeItem>());
      made->SetActive(true);
    }
  }
  lobby_ui::SetText(Title, lobby_ui::TableText(mazeData->MazeMapNameID));
  lobby_ui::SetSprite(Banner, mazeData->ThemeBannerID);
  if (auto* icon = info.get()) icon->string_ID = std::string(mazeData->InfoTooltipID);
}

// Moves the list just far enough to show the entry, and not at all if it already fits. Positions
// count the entries above as folded. With the content at 0 and a viewport 1750 high at local y 0,
// the lower limit is 1750 - 600 = 1150: entry 3 (3 * 230 + 350 = 1040) stays put, entry 4 (1270)
// moves the list by 120.
void Maze::SetScrollViewCardSelectContens(int index) {
  engine::ui::ScrollRect* scroll = scrollView.get();
  engine::ui::RectTransform* content = scroll ? scroll->content.get() : nullptr;
  if (!content) return;
  const float target = static_cast<float>(index) * kItemPitch + kItemTop;
  const float contentY = content->GetObject().GetTransform().localPosition.y;
  const float top = contentY + kItemTop;
  // The entry begins above the visible part. With the content at 500, top is 850; entry 1 has
  // target 580, so the list moves by -270 to 230, where that entry starts.
  if (top > target) {
    // A difference of up to one unit counts as aligned and starts no scroll.
    if (top - target > 1) ScrollBy(-(top - target));
    return;
  }
  const engine::ui::RectTransform& viewport = scroll->View();
  // The margin of 600 matches the height of an unfolded entry, so that a stage near the lower edge
  // has room to open.
  const float bottom = viewport.GetRect().height + 2 * viewport.GetObject().GetTransform().localPosition.y -
                       kBottomMargin + contentY;
  if (target > bottom) ScrollBy(target - bottom);
}

void Maze::ScrollBy(float delta) {
  // A scroll still running gives way to the new one, which starts where it stands.
  scrolling_.Stop();
  // A run that was stopped halfway leaves the scroll view disabled; the new run enables it again
  // when it ends.
  scrolling_ = StartRoutine(SetScrollPos(delta, kScrollSeconds));
}

engine::Routine Maze::SetScrollPos(float delta, float seconds) {
  // The routine waits across frames, in which the screen may be destroyed, so it holds handles and
  // checks them after each wait.
  engine::Handle<engine::ui::ScrollRect> scroll = scrollView;
  if (!scroll || !scroll->content) co_return;
  engine::Handle<engine::ui::RectTransform> content = scroll->content;
  // Switched off for the length of the move, so that its own scrolling doesn't compete for the
  // content's position.
  scroll->SetEnabled(false);
  const float start = content->AnchoredPosition().y;
  const float end = start + delta;
  auto place = [&content](float y) {
    const engine::Vec2 at = content->AnchoredPosition();
    content->SetAnchoredPosition({at.x, y});
  };
  // The last step usually overshoots: with frames of 0.2 seconds t goes 0.67, then 1.33, and the
  // loop ends. The exact end is set after it.
  for (float t = 0; t <= 1;) {
    t += engine::Time().deltaTime / seconds;
    place(engine::mathf::Lerp(start, end, engine::mathf::SmoothStep(0, 1, t)));
    co_await engine::NextFrame();
    if (!content) co_return;
  }
  place(end);
  if (auto* layout = content->GetObject().GetComponent<engine::ui::VerticalLayoutGroup>())
    layout->ForceRebuild();
  if (scroll) scroll->SetEnabled(true);
}

void Maze::Refresh() {
  for (auto& item : list)
    if (auto* entry = item.get())
      if (auto* t = entry->toggle.get()) t->SetIsOn(false);
  // Zero is the lower end of a vertical scroll; the horizontal position is kept.
  if (auto* scroll = scrollView.get()) scroll->SetNormalizedPosition({scroll->NormalizedPosition().x, 0});
}

// The first callback brings the lobby up and merely disables the canvas, so the object is still
// active while Refresh folds its entries. Deactivating it is left to the second callback.
void Maze::OnClickLobby() {
  engine::Handle<Maze> self = GetHandle<Maze>();
  UIManager::Instance()->UIChangeEffect(
      [self] {
        if (auto* maze = self.get()) maze->Refresh();
        LobbyScreens& screens = LobbyScreens::Instance();
        screens.SetLobbyUI();
        if (auto* canvas = screens.MazeUICanvas.get()) canvas->SetEnabled(false);
      },
      [] {
        if (auto* canvas = LobbyScreens::Instance().MazeUICanvas.get()) canvas->GetObject().SetActive(false);
      });
}

}  // namespace tavoril
