/*
 * Finds the label once in Awake and looks its text up again on every OnEnable.
 */
#include "data/string_localization.h"

#include "data/tbl.h"
#include "engine/core/log.h"

namespace tavoril {

void StringLocalization::Awake() { text = engine::HandleOf(GetObject().GetComponent<engine::ui::Text>()); }

void StringLocalization::OnEnable() {
  auto* label = text.get();
  // Leaving on an empty table keeps the warning below for keys a loaded table lacks.
  if (!label || TableID.empty() || TBL::STRINGTABLEDATA_TABLE::RowsRef().empty()) return;
  if (auto row = TBL::STRINGTABLEDATA_TABLE::FindById(TableID))
    label->SetText(row->Description);
  else
    engine::log::Warn("string table has no text \"{}\"", TableID);
}

}  // namespace tavoril
