/*
 * Fills the season pass screen from the tier table, the user record and the received flags of the
 * server. SetSesonPass builds or reuses the rows, sets their state and leaves marks and first
 * scroll to the next update, when positions are known. After that Refresh redraws from the same
 * user record, and scrolling runs DragPage to choose the floating mark. Tiers are used as indices
 * into itemList throughout, so the table rows have to stand in tier order from 0. The opener at
 * the end shows the canvas and puts the lobby away.
 */
#include "lobby/season_pass/season_pass_ui.h"

#include <cmath>
#include <string>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/coroutine_ex.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/season_pass/season_pass_popups.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"
#include "user/user_item_type.h"

namespace tavoril {

using namespace lobby_ui;
namespace ui = engine::ui;

namespace {

UserInfoManager& User() { return *UserInfoManager::Instance(); }

bool OwnsPass() { return User().GetUserTicketItemCount(UserItemType::SeasonPassTicket) > 0; }

// Gives null when the prefab or its component is missing. An object made without the component is
// destroyed, so it does not stay behind in the list.
template <typename T>
T* Instantiate(const char* name, engine::Object* parent) {
  auto prefab = PrefabConstData::GetPrefab(name);
  engine::Object* made = prefab ? ResourceManager::Instance().InstantiatePrefab(prefab, parent) : nullptr;
  T* component = made ? made->GetComponent<T>() : nullptr;
  if (!component) {
    engine::log::Error("{} made no {}", name, name);
    if (made) engine::Destroy(made);
  }
  return component;
}

float Height(const engine::Object& o) { return ui::RectOf(const_cast<engine::Object&>(o)).sizeDelta.y; }

// Stacks a node from `top` down the content, centred across it; gives the height below it.
float Stack(engine::Object& o, float top) {
  auto& rect = ui::RectOf(o);
  const float h = Height(o);
  rect.anchorMin = rect.anchorMax = {0.5f, 1};
  rect.pivot = {0.5f, 0.5f};
  // The anchor is the top edge and the pivot the middle, so the offset is half a height further
  // down: a 200 high row at top 200 lands at -300 and the next one starts at 400.
  rect.SetAnchoredPosition({0, -(top + h / 2)});
  return top + h;
}

}  // namespace

// Null for a negative tier, for one past the list, and for a row that has been destroyed; callers
// rely on it for the tier after the last.
SeasonPassItem* SeasonPassUI::Row(int32_t tier) const {
  if (tier < 0 || static_cast<size_t>(tier) >= itemList.size()) return nullptr;
  return itemList[static_cast<size_t>(tier)].get();
}

// Measures upwards from the content's bottom edge, the same direction in which the normalized
// scroll position grows.
float SeasonPassUI::ContentY(const engine::Object& node) const {
  engine::Object* content = Contens.get();
  if (!content) return 0;
  return content->InverseTransformPoint(node.Position()).y - ui::RectOf(*content).GetRect().yMin();
}

float SeasonPassUI::ViewHeight() const { return scrollrect ? scrollrect->View().GetRect().height : 0; }

float SeasonPassUI::ScrollRange() const {
  engine::Object* content = Contens.get();
  if (!content) return 0;
  // The part of the content that does not fit the view, 0 when everything fits; callers test for 0
  // before dividing by it.
  const float range = ui::RectOf(*content).GetRect().height - ViewHeight();
  return range > 0 ? range : 0;
}

void SeasonPassUI::ScrollTo(float y) {
  auto* scroll = scrollrect.get();
  const float range = ScrollRange();
  if (!scroll || range <= 0) return;
  // Brings the point to the middle of the view. With a view of 1400 and a range of 600, a node at
  // 1000 gives (1000 - 700) / 600 = 0.5.
  scroll->SetNormalizedPosition({scroll->NormalizedPosition().x, std::abs((y - ViewHeight() / 2) / range)});
}

void SeasonPassUI::BuildRows() {
  for (auto& row : itemList)
    if (auto* r = row.get()) engine::Destroy(&r->GetObject());
  itemList.clear();
  if (auto* box = goldBoxItem.get()) engine::Destroy(&box->GetObject());
  goldBoxItem = {};
  engine::Object* content = Contens.get();
  if (!content) return;
  for (const auto& tableRow : TBL::SEASONPASSDATA_TABLE::RowsRef()) {
    auto* row = Instantiate<SeasonPassItem>(SeasonPassItem::kTemplate, content);
    // Ends the build without gold box and layout. The list is then shorter than the table, so the
    // next SetSesonPass builds it again.
    if (!row) return;
    row->GetObject().SetName(std::string(SeasonPassItem::kTemplate) + std::to_string(itemList.size()));
    row->SetSeasonPassItem(SeasonPassInfoData::Of(*tableRow));
    row->isReceiveFree = row->isReceive = false;
    itemList.push_back(row->GetHandle<SeasonPassItem>());
  }
  if (auto* box = Instantiate<SeasonPassItemGoldBox>(SeasonPassItemGoldBox::kTemplate, content))
    goldBoxItem = box->GetHandle<SeasonPassItemGoldBox>();
  LayOutRows();
}

void SeasonPassUI::LayOutRows() {
  engine::Object* content = Contens.get();
  float total = 0;
  for (auto& row : itemList) total += Height(row->GetObject());
  if (auto* box = goldBoxItem.get()) total += Height(box->GetObject());
  auto& rect = ui::RectOf(*content);
  // Sized before the rows are placed, since they hang from the content's top edge.
  rect.sizeDelta = {scrollrect ? scrollrect->View().GetRect().width : rect.sizeDelta.x, total};
  float top = 0;
  for (auto& row : itemList) top = Stack(row->GetObject(), top);
  if (auto* box = goldBoxItem.get()) Stack(box->GetObject(), top);
}

void SeasonPassUI::SetSesonPass(const std::vector<SeasonPassRewardInfo>& list) {
  // Complete rows are kept and just cleared. Clearing matters because a tier the server leaves out
  // of the list counts as unclaimed.
  if (itemList.size() == TBL::SEASONPASSDATA_TABLE::RowsRef().size() && goldBoxItem) {
    for (auto& row : itemList) row->isReceiveFree = row->isReceive = false;
  } else {
    BuildRows();
  }
  for (const SeasonPassRewardInfo& info : list) {
    if (SeasonPassItem* row = Row(info.nTier)) {
      row->isReceiveFree = info.nGetFree;
      row->isReceive = info.nGetCharge;
    }
  }
  RefreshRows();
  SetLargeIcon();
  MarkIndex = 0;
  // Has to come before the deferred FirstPage, which scrolls to the marker if it is shown.
  SetNowTier();
  // The marks and the first scroll read the rows' places once the list has been laid out.
  CoroutineEx::StartNextUpdateCallback(this, [screen = GetHandle<SeasonPassUI>()] {
    // The screen may be destroyed before the next update, hence the handle.
    if (auto* s = screen.get()) {
      // SetMark goes first: FirstPage ends with DragPage, which reads the lists SetMark fills.
      s->SetMark();
      s->FirstPage();
    }
  });

  const UserInfoManager& user = User();
  const SeasonPassItem* current = Row(user.m_curSeasonPassTier);
  if (current) {
    const float need = current->data.SeasonPassPoint;
    SetText(GaugeText, Ratio(user.m_iRoyalPass, static_cast<int64_t>(need)));
    // 30 points of 120 fill a quarter; a need of 0 gives an empty gauge and no division by zero.
    SetFill(GaugeImage, user.m_iRoyalPass > 0 && need > 0 ? static_cast<float>(user.m_iRoyalPass) / need : 0);
  }
  // Without a row for the current tier there is no need to show: the gauge stays covered.
  SetShown(SeasonPassGoldBoxGaugeCover,
           user.m_curSeasonPassGoldPoint > 0 || user.m_curSeasonPassTier > kLastTier || !current);
  SetShown(CheckBuySeasonPass, OwnsPass());
}

void SeasonPassUI::RefreshRows() {
  const int32_t tier = User().m_curSeasonPassTier;
  const bool owned = OwnsPass();
  for (size_t i = 0; i < itemList.size(); ++i) {
    SeasonPassItem* row = itemList[i].get();
    if (!row) continue;
    // At tier 2, rows 0, 1 and 2 are on.
    row->isOn = tier >= static_cast<int32_t>(i);
    row->isTicketOn = owned;
    row->Refresh();
  }
}

void SeasonPassUI::SetLargeIcon() {
  const SeasonPassItem* current = Row(User().m_curSeasonPassTier);
  if (auto* icon = SeasonPassIcon.get()) {
    icon->GetObject().SetActive(current != nullptr);
    if (current) icon->SetSprite(current->data.SeasonPassNextIcon);
  }
}

void SeasonPassUI::Refresh() {
  RefreshRows();
  SetMark();
  SetLargeIcon();
  if (auto* box = goldBoxItem.get()) box->SetGoldBox();
}

void SeasonPassUI::SetNowTier() {
  engine::Object* marker = pivot.get();
  if (!marker) return;
  // Past the last tier there is no row to mark, so the marker is hidden and FirstPage goes to the
  // end of the list, where the gold box is.
  SeasonPassItem* row = User().m_curSeasonPassTier > kLastTier ? nullptr : Row(User().m_curSeasonPassTier);
  marker->SetActive(row != nullptr);
  if (!row) return;
  marker->SetParent(&row->GetObject(), true);
  ui::RectOf(*marker).SetAnchoredPosition({0, 0});
}

void SeasonPassUI::SetMark() {
  MarkItems.clear();
  MarkItemsScrollValue.clear();
  const float range = ScrollRange();
  for (auto& handle : itemList) {
    SeasonPassItem* row = handle.get();
    // Keeps special rewards whose pass reward is still untaken, whether or not the tier has been
    // reached.
    if (!row || row->data.RewardCheck != 1 || row->isReceive) continue;
    MarkItems.push_back(handle);
    // The scroll position at which the view's bottom edge meets the row's centre: a row at 300 in
    // a range of 600 gives 0.5. Both lists grow together, so one index serves both.
    MarkItemsScrollValue.push_back(range > 0 ? std::abs(ContentY(row->GetObject()) / range) : 0);
  }
}

void SeasonPassUI::DragPage() {
  engine::Object* mark = MarkObj.get();
  if (!mark) return;
  if (MarkItems.empty() || !scrollrect) {
    mark->SetActive(false);
    return;
  }
  MarkIndex = -1;
  const float position = scrollrect->NormalizedPosition().y;
  for (size_t i = 0; i < MarkItems.size() && i < MarkItemsScrollValue.size(); ++i) {
    SeasonPassItem* row = MarkItems[i].get();
    // A position above the stored value means the row's centre is still below the view. At 0.75 in
    // a range of 600 the bottom edge is at 450, so a row at 300 qualifies. Rows run downwards, so
    // the first hit is the nearest one.
    if (!row || !(position > MarkItemsScrollValue[i])) continue;
    mark->SetActive(true);
    if (auto* image = MarkImage.get(); image && row->PassItemImage) image->SetSprite(row->PassItemImage->sprite);
    SetText(MarkText, row->dataText);
    MarkIndex = static_cast<int>(i);
    return;
  }
  mark->SetActive(false);
}

void SeasonPassUI::OnClickMark() {
  // MarkIndex is -1 when DragPage found nothing to show.
  if (MarkItems.empty() || MarkIndex < 0 || static_cast<size_t>(MarkIndex) >= MarkItems.size()) return;
  if (SeasonPassItem* row = MarkItems[static_cast<size_t>(MarkIndex)].get()) ScrollTo(ContentY(row->GetObject()));
}

void SeasonPassUI::FirstPage() {
  if (engine::Object* marker = pivot.get(); marker && marker->ActiveSelf())
    ScrollTo(ContentY(*marker));
  else if (auto* scroll = scrollrect.get())
    scroll->SetNormalizedPosition({scroll->NormalizedPosition().x, 0});
  if (auto* box = goldBoxItem.get()) box->SetGoldBox();
  DragPage();
}

engine::Vec3 SeasonPassUI::GetRewardEffectPos(int32_t tier, bool pass) const {
  const SeasonPassItem* row = Row(tier);
  if (!row) return {};
  // Expects the row's flag from before the claim. A pass claim has isReceive false and pass true,
  // which differ, so passItem is taken; in a free claim the pass flag is unchanged and freeItem is
  // taken.
  const ItemIcon* from = (row->isReceive == pass ? row->freeItem : row->passItem).get();
  return from ? from->GetObject().Position() : row->GetObject().Position();
}

void SeasonPassUI::OnClickUnLockNextTier() {
  const int32_t tier = User().m_curSeasonPassTier;
  if (tier > kLastTier) return;
  // The current tier's own row holds the price of opening the next one.
  if (const SeasonPassItem* row = Row(tier)) SeasonPassUnLockPopup::ShowSeasonPassUnLockPopup(row->data.SeasonPassOpenCash);
}

void SeasonPassUI::OnClickClose() {
  LobbyScreens& screens = LobbyScreens::Instance();
  if (auto* canvas = screens.seasonPassUICanvas.get()) {
    // The canvas is switched off and not destroyed, so the next opening can reuse it with its
    // rows.
    canvas->SetEnabled(false);
    canvas->GetObject().SetActive(false);
  }
  screens.SetLobbyUI();
}

// ---- the screen manager's opener

void LobbyScreens::SetSeasonPassUI(const std::vector<SeasonPassRewardInfo>& list) {
  UIManager& ui = *UIManager::Instance();
  // Tested before ShowScreen, which is given both handles, so that the one-time setup below runs
  // only for a new screen.
  const bool fresh = !seasonPassUICanvas || !seasonPassUI;
  // Returning here leaves the lobby visible, as it is switched off only after the season pass has
  // been filled.
  if (!ShowScreen(SeasonPassUI::kTemplate, seasonPassUICanvas, seasonPassUI)) return;
  if (fresh) {
    seasonPassUICanvas->planeDistance = 100;
    // The screen is looked up when the key is pressed, so the callback holds no pointer that could
    // go stale.
    ui.SetBackKeyScreen(UIManager::BackKeyScreen::SeasonPass, &seasonPassUICanvas->GetObject(), [] {
      if (auto* s = LobbyScreens::Instance().seasonPassUI.get()) s->OnClickClose();
    });
  }
  ui.NowUICanvas = seasonPassUICanvas;
  seasonPassUI->SetSesonPass(list);
  if (auto* lobby = LobbyUICanvas()) {
    lobby->SetEnabled(false);
    lobby->GetObject().SetActive(false);
  }
}

}  // namespace tavoril
