/*
 * Draws one emoticon cell and passes its pointer events to the deck page. SetEmoticon takes a
 * record shared with other cells and builds its animation; the redraw reads that record's flags,
 * which the page updates. Hovering over an emoticon in use records it as the page's target, and
 * the end of a drag lets the page finish the placement.
 */
#include "lobby/deck/lobby_emoticon.h"

#include <string>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "battle/screen/emoticon_ani.h"
#include "data/tbl.h"
#include "engine/core/world.h"
#include "lobby/deck/lobby_deck_info.h"
#include "lobby/deck/placed_cell_drag.h"
#include "lobby/lobby_ui_util.h"

namespace tavoril {

using lobby_ui::SetShown;

void LobbyEmoticon::SetEmoticon(std::shared_ptr<EmoticonDataInfo> data) {
  if (!data || data->EmoticonID == 0) return;
  auto row = TBL::EMOTICONDATA_TABLE::FindById(data->EmoticonID);
  if (!row) return;
  // Records are compared by pointer, so setting the same one again only redraws and keeps the
  // running animation object.
  if (data != EmoticonData) {
    EmoticonData = data;
    if (auto* old = emoticonAni.get()) engine::Destroy(&old->GetObject());
    emoticonAni = {};
    auto prefab = PrefabConstData::GetPrefab(std::string(row->PrefabPath));
    engine::Object* made = prefab ? ResourceManager::Instance().InstantiatePrefab(prefab, AniPos.get()) : nullptr;
    if (made) {
      made->GetTransform().localPosition = {};
      made->GetTransform().localScale = engine::Vec3::One();
      if (auto* ani = made->GetComponent<EmoticonAni>()) {
        emoticonAni = ani->GetHandle<EmoticonAni>();
        // Has to be set before the refresh at the end of this method reaches the new animation.
        ani->info = data;
      }
    }
  }
  RefreshEmoticon();
}

void LobbyEmoticon::RefreshEmoticon() {
  if (auto* ani = emoticonAni.get()) ani->Refresh();
  DrwaEmoticon();
}

void LobbyEmoticon::Tint(engine::Color color) {
  if (auto* ani = emoticonAni.get())
    if (auto* image = ani->image.get()) image->color = color;
  if (auto* bg = BG.get()) bg->color = color;
}

void LobbyEmoticon::DrwaEmoticon() {
  SetShown(UseCheckObj, false);
  const EmoticonDataInfo* data = EmoticonData.get();
  // An emoticon not owned keeps its present tint. One in use is tinted and checked only in the
  // collection, not in the in-use row.
  if (!data || !data->IsHaved) return;
  if (!data->IsUsed) {
    Tint(engine::Color::White());
  } else if (!IsUsedList) {
    Tint(UsedColor);
    SetShown(UseCheckObj, true);
  }
}

// ---- pointer handlers

void LobbyEmoticon::OnBeginDrag(engine::ui::PointerEventData& data) { BeginCellDrag(*this, data); }

void LobbyEmoticon::OnDrag(engine::ui::PointerEventData& data) { DragCell(*this, data); }

void LobbyEmoticon::OnEndDrag(engine::ui::PointerEventData& data) {
  EndCellDrag(*this, data, [](LobbyDeckInfo& deck) {
    deck.ReleaseEmoticon();
    deck.SetLobbyEmoticonPosition();
  });
}

void LobbyEmoticon::OnPointerEnter(engine::ui::PointerEventData&) {
  LobbyDeckInfo* deck = page.get();
  // PossibleDrag marks the cell being placed, which must not become its own target.
  if (!deck || PossibleDrag || !EmoticonData || !EmoticonData->IsUsed) return;
  deck->PointingEmoticon = GetHandle<LobbyEmoticon>();
}

void LobbyEmoticon::OnPointerExit(engine::ui::PointerEventData&) {
  LobbyDeckInfo* deck = page.get();
  if (!deck || PossibleDrag || !EmoticonData || !EmoticonData->IsUsed) return;
  // Another cell may have become the target already, and that one is kept.
  if (deck->PointingEmoticon.get() == this) deck->PointingEmoticon = {};
}

}  // namespace tavoril
