/*
 * Draws a random tip when the loading screen is enabled and again at each pointer release,
 * remembering the shown row in CurTipID so that the next draw can avoid it.
 */
#include "ui/screen/loading_ui.h"

#include "data/tbl.h"
#include "engine/core/random.h"
#include "engine/ui/event_system.h"

namespace tavoril {

int LoadingUI::DrawTipIndex(int count, int current) {
  if (count <= 0) return -1;
  int index = engine::Random::Range(0, count);
  // With a single tip the redraw would never end, so it is skipped.
  if (current != -1 && count >= 2)
    while (index == current) index = engine::Random::Range(0, count);
  return index;
}

void LoadingUI::ShowTip(int current) {
  const auto& tips = TBL::LOADINGTIPDATA_TABLE::RowsRef();
  auto* text = TipText.get();
  if (tips.empty() || !text) return;
  int index = DrawTipIndex(static_cast<int>(tips.size()), current);
  auto row = TBL::STRINGTABLEDATA_TABLE::FindById(tips[index]->LoadingTipText);
  if (!row) return;
  text->SetText(row->Description);
  // Stored only once the text is set, so a missing string row leaves the old tip and its index
  // together.
  CurTipID = index;
}

void LoadingUI::OnEnable() {
  CurTipID = -1;
  ShowTip(CurTipID);
}

void LoadingUI::Update() {
  if (engine::ui::Input::PointerUpThisFrame()) ShowTip(CurTipID);
}

void LoadingUI::OnDisable() {
  if (auto* text = TipText.get()) text->SetText("");
  CurTipID = -1;
}

}  // namespace tavoril
