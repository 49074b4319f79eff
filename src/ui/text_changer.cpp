/*
 * Fills text components from the string table when they are enabled. TextChanger can first reload
 * the table from a text asset, while UIText only reads the rows already there. Both look up a row
 * by id and leave the text alone when there is none.
 */
#include "ui/text_changer.h"

#include "data/tbl.h"
#include "engine/core/log.h"

namespace tavoril {

namespace {
// The string-table text last loaded here, so that enabling many texts parses it once.
std::string& LoadedText() {
  static std::string text;
  return text;
}
}  // namespace

bool TextChanger::ReloadStringTable(const std::string& json) {
  // Checking the rows as well makes an emptied table load again even from the same text.
  if (json == LoadedText() && !TBL::STRINGTABLEDATA_TABLE::RowsRef().empty()) return true;
  try {
    TBL::STRINGTABLEDATA_TABLE::ReplaceFromJson(json);
  } catch (const std::exception& e) {
    engine::log::Error("string table not reloaded, the texts stay: {}", e.what());
    return false;
  }
  // Stored only after a parse that did not throw, so a text that failed is parsed again on the
  // next call.
  LoadedText() = json;
  return true;
}

void TextChanger::OnEnable() {
  // With no loader set, or no asset returned, the lookup below uses the table as it stands.
  if (LoadTextAsset)
    if (auto json = LoadTextAsset("STRINGTABLEDATA")) ReloadStringTable(*json);
  if (auto* text = GetObject().GetComponent<engine::ui::Text>())
    if (auto row = TBL::STRINGTABLEDATA_TABLE::FindById(ID)) text->SetText(row->Description);
}

void UIText::OnEnable() {
  engine::ui::Text::OnEnable();
  if (TableID.empty() || TBL::STRINGTABLEDATA_TABLE::RowsRef().empty()) return;
  if (auto row = TBL::STRINGTABLEDATA_TABLE::FindById(TableID)) SetText(row->Description);
}

}  // namespace tavoril
