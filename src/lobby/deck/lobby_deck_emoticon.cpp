// The deck page's emoticon tab: the collection of every emoticon, owned ones apart, and the six
// in-use slots. An owned emoticon goes into use by selecting it, pressing Use and tapping or
// dropping it onto an in-use emoticon; the slots change only with the server's reply.
#include <string>

#include "app/assets/resource_manager.h"
#include "battle/screen/emoticon_ani.h"
#include "data/string_util.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/layout_group.h"
#include "lobby/deck/lobby_deck_info.h"
#include "lobby/deck/lobby_emoticon.h"
#include "lobby/lobby_ui_util.h"
#include "net/network_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

using lobby_ui::SetShown;

constexpr const char* kLobbyEmoticonTemplate = "UI/LobbyEmoticon";
constexpr int kEmoticonTab = 1;

UserInfoManager& User() { return *UserInfoManager::Instance(); }

// A template because buttons of different control types share it; a handle that resolves to
// nothing is skipped.
template <typename T>
void ShowSelectable(const engine::Handle<T>& control, bool shown) {
  if (auto* c = control.get()) c->GetObject().SetActive(shown);
}

void Play(LobbyEmoticon& cell) {
  if (auto* ani = cell.emoticonAni.get()) ani->SetPlay();
}

void Stop(const engine::Handle<LobbyEmoticon>& handle) {
  if (auto* cell = handle.get())
    if (auto* ani = cell->emoticonAni.get()) ani->SetStop();
}

}  // namespace

// Ends a running card or emoticon placement before asking for the data. The tab is not switched
// here: SetEmoticonPage does that.
void LobbyDeckInfo::ClickEmoticon() {
  ReleaseCard();
  SetLobbyCardPosition();
  ReleaseEmoticon();
  SetLobbyEmoticonPosition();
  NetworkManager::Instance()->SendEmoticonLoad();
}

void LobbyDeckInfo::SetEmoticonPage() {
  // The page number goes first: ReleaseEmoticon ends in UpdateLobbyEmoticon, which does nothing
  // while another tab is current.
  currentPage = kEmoticonTab;
  if (LobbyEmoticonDic.empty()) CreateLobbyEmoticon();
  ReleaseEmoticon();
  SetLobbyEmoticonPosition();
  SetTabs(kEmoticonTab);
}

// Returns null on failure, after destroying an object that was made without a LobbyEmoticon on it,
// so callers have nothing to clean up.
LobbyEmoticon* LobbyDeckInfo::MakeEmoticonCell() {
  engine::Object* made = ResourceManager::Instance().InstantiatePrefab(kLobbyEmoticonTemplate, &GetObject());
  auto* cell = made ? made->GetComponent<LobbyEmoticon>() : nullptr;
  if (!cell) {
    engine::log::Error("{} made no emoticon cell", kLobbyEmoticonTemplate);
    if (made) engine::Destroy(made);
    return nullptr;
  }
  cell->page = GetHandle<LobbyDeckInfo>();
  // The listener holds handles, not pointers, and resolves them at the tap; OnClickEmoticon
  // ignores a null cell.
  if (auto* b = cell->button.get())
    b->onClick.AddListener([self = GetHandle<LobbyDeckInfo>(), c = cell->GetHandle<LobbyEmoticon>()] {
      if (auto* page = self.get()) page->OnClickEmoticon(c.get());
    });
  return cell;
}

void LobbyDeckInfo::CreateLobbyEmoticon() {
  UserInfoManager& user = User();
  for (const auto& [id, record] : user.EmoticonDataDic) {
    LobbyEmoticon* cell = MakeEmoticonCell();
    if (!cell) return;
    cell->GetObject().SetName("LobbyEmoticon" + std::to_string(id));
    cell->SetEmoticon(record);
    LobbyEmoticonDic[id] = cell->GetHandle<LobbyEmoticon>();
  }
  // One cell per anchor, even when the player has fewer emoticons in use. The order of push_back
  // matters: SetLobbyEmoticonPosition takes cell i to be slot i.
  for (size_t i = 0; i < EmoticonTransforms.size(); ++i) {
    LobbyEmoticon* cell = MakeEmoticonCell();
    if (!cell) return;
    if (i < user.UsedEmoticonList.size()) cell->SetEmoticon(user.UsedEmoticonList[i]);
    cell->IsUsedList = true;
    if (auto* anchor = EmoticonTransforms[i].get()) cell->GetObject().SetParent(anchor, false);
    UsedEmoticonList.push_back(cell->GetHandle<LobbyEmoticon>());
  }
  // The handle is passed as a parameter because a coroutine keeps its parameters in its own frame,
  // while captures would die with this temporary lambda. If the tab has changed by the next frame,
  // the update does nothing.
  StartRoutine([](engine::Handle<LobbyDeckInfo> self) -> engine::Routine {
    co_await engine::NextFrame();
    if (auto* page = self.get()) page->UpdateLobbyEmoticon();
  }(GetHandle<LobbyDeckInfo>()));
}

// Rebuilds the tab from the user's data in two passes. The first returns each cell to its grid and
// clears IsUsed; the second sets IsUsed for the emoticons in the slots. Swapping the passes would
// wipe the marks just set.
void LobbyDeckInfo::SetLobbyEmoticonPosition() {
  UserInfoManager& user = User();
  int64_t owned = 0;
  for (auto& [id, handle] : LobbyEmoticonDic) {
    LobbyEmoticon* cell = handle.get();
    if (!cell || !cell->EmoticonData) continue;
    const bool have = cell->EmoticonData->IsHaved;
    owned += have;
    if (engine::Object* grid = (have ? HaveEmoticonList : NoneEmoticonList).get()) {
      cell->GetObject().SetParent(grid, false);
      // The map runs in rising id order, so moving each cell to the end leaves both grids sorted
      // by id.
      cell->GetObject().SetAsLastSibling();
    }
    // Undoes the placement of a cell that OnClickUseEmoticon moved to the swap position.
    cell->GetObject().GetTransform().localScale = engine::Vec3::One();
    cell->GetObject().GetTransform().localPosition = {};
    cell->EmoticonData->IsUsed = false;
    if (auto* ani = cell->emoticonAni.get()) ani->Refresh();
  }
  for (auto* grid : {HaveEmoticonList.get(), NoneEmoticonList.get()})
    if (auto* layout = grid ? grid->GetComponent<engine::ui::GridLayoutGroup>() : nullptr) layout->ForceRebuild();
  lobby_ui::SetText(HaveEmoticonCount, StringUtil::Format(" <color=#0acdf1>{0}</color>/{1}", owned,
                                                          static_cast<int64_t>(user.EmoticonDataDic.size())));
  for (size_t i = 0; i < UsedEmoticonList.size() && i < user.UsedEmoticonList.size(); ++i) {
    LobbyEmoticon* slot = UsedEmoticonList[i].get();
    const auto& used = user.UsedEmoticonList[i];
    if (!slot || !used) continue;
    auto found = LobbyEmoticonDic.find(used->EmoticonID);
    LobbyEmoticon* collection = found != LobbyEmoticonDic.end() ? found->second.get() : nullptr;
    if (!collection || !collection->EmoticonData) continue;
    // The slot takes the collection cell's own record, so the IsUsed set next is seen by both
    // cells. SetEmoticon draws before that flag is set, hence the second refresh of the animation.
    slot->SetEmoticon(collection->EmoticonData);
    collection->EmoticonData->IsUsed = true;
    if (auto* ani = slot->emoticonAni.get()) ani->Refresh();
  }
}

// A tap has three meanings: on a cell being dragged it ends the placement, with the swap area open
// it names the target, and otherwise it selects.
void LobbyDeckInfo::OnClickEmoticon(LobbyEmoticon* emoticon) {
  if (!emoticon) return;
  if (emoticon->IsDragging) {
    ReleaseEmoticon();
  } else if (auto* area = SwapEmoticonArea.get(); area && area->ActiveSelf()) {
    // Must be set before ReleaseEmoticon, which reads the target and then clears it.
    PointingEmoticon = emoticon->GetHandle<LobbyEmoticon>();
    ReleaseEmoticon();
    SetLobbyEmoticonPosition();
  } else {
    CurSelectEmoticon = emoticon->GetHandle<LobbyEmoticon>();
    SelectEmotiocn(*emoticon);
  }
}

// An in-use slot only plays its animation, and a collection cell already in use does nothing. An
// emoticon not owned plays, but gets neither the frame nor the Use button.
void LobbyDeckInfo::SelectEmotiocn(LobbyEmoticon& cell) {
  if (cell.IsUsedList) {
    Play(cell);
    return;
  }
  const EmoticonDataInfo* data = cell.EmoticonData.get();
  const bool owned = data && data->IsHaved;
  if (owned && data->IsUsed) return;
  Play(cell);
  if (owned) {
    if (auto* frame = SelectObj.get()) {
      if (auto* anchor = cell.SelectObjPos.get()) frame->SetPosition(anchor->Position());
      frame->SetActive(true);
    }
    ShowSelectable(UseEmoticonBtn, true);
    ShowSelectable(UseCardBtn, false);
    ShowSelectable(InfoBtn, false);
  }
  StartRoutine(KeepSelectionInView());
}

// A null argument keeps the current selection, which is how the overload without arguments works.
void LobbyDeckInfo::OnClickUseEmoticon(LobbyEmoticon* emoticon) {
  SetShown(SwapEmoticonArea, true);
  SetScrollRefresh();
  SetShown(SelectObj, false);
  SetScrollEnabled(false);
  if (emoticon) CurSelectEmoticon = emoticon->GetHandle<LobbyEmoticon>();
  if (LobbyEmoticon* cell = CurSelectEmoticon.get()) {
    if (auto* pos = SwapEmoticonPos.get()) cell->GetObject().SetParent(pos, false);
    cell->GetObject().GetTransform().localPosition = {};
    cell->GetObject().GetTransform().localScale = engine::Vec3::One();
    // Lets this cell be dragged and also keeps it from becoming its own target, since its pointer
    // handlers return early while this is set.
    cell->PossibleDrag = true;
  }
  for (auto& [id, cell] : LobbyEmoticonDic) Stop(cell);
  for (auto& cell : UsedEmoticonList) Stop(cell);
}

// Ends a placement, whether completed or cancelled. A request goes out only when the target's
// emoticon is in one of the slots: with 7 selected and 3 pointed at, it sends (7, 3). The slots
// are not touched here.
void LobbyDeckInfo::ReleaseEmoticon() {
  LobbyEmoticon* target = PointingEmoticon.get();
  LobbyEmoticon* selected = CurSelectEmoticon.get();
  if (target && selected && target != selected && target->EmoticonData && selected->EmoticonData) {
    const int32_t targetId = target->EmoticonData->EmoticonID;
    for (auto& handle : UsedEmoticonList) {
      LobbyEmoticon* slot = handle.get();
      if (!slot || !slot->EmoticonData || slot->EmoticonData->EmoticonID != targetId) continue;
      NetworkManager::Instance()->SendEmoticonSetUse(selected->EmoticonData->EmoticonID, targetId);
      break;
    }
  }
  // Reached with or without a request, so a cancelled placement also closes the swap area and
  // unlocks the scroll.
  SetShown(SelectObj, false);
  SetShown(SwapEmoticonArea, false);
  SetScrollEnabled(true);
  if (selected) selected->PossibleDrag = false;
  CurSelectEmoticon = {};
  PointingEmoticon = {};
  UpdateLobbyEmoticon();
}

// The second call is needed when another tab is current, because the update inside ReleaseEmoticon
// then places nothing.
void LobbyDeckInfo::ResetRelaseEmoticon() {
  ReleaseEmoticon();
  SetLobbyEmoticonPosition();
}

void LobbyDeckInfo::UpdateLobbyEmoticon() {
  if (currentPage != kEmoticonTab) return;
  // Placing comes first because it recomputes IsUsed, which the redraw reads to choose the tint.
  SetLobbyEmoticonPosition();
  RefreshEmoticon();
}

void LobbyDeckInfo::RefreshEmoticon() {
  for (auto& [id, handle] : LobbyEmoticonDic)
    if (auto* cell = handle.get()) cell->RefreshEmoticon();
  for (auto& handle : UsedEmoticonList)
    if (auto* cell = handle.get()) cell->RefreshEmoticon();
}

}  // namespace tavoril
