#include "ui/widget/text_changer.h"

#include <memory>

#include "app/assets/resource_manager.h"
#include "data/tbl.h"
#include "engine/core/log.h"

namespace tavoril {

namespace {
// The string-table text last loaded here, the first row it made and how many, so that enabling
// many texts parses it once, while a table loaded or added to since by anyone else is not
// mistaken for it. Rows are read-only, so the same text over the same rows is what a reload would
// give: skipping it changes nothing but the time a screen full of texts takes to open.
struct LoadedTable {
  std::string text;
  std::weak_ptr<const TBL::STRINGTABLEDATA> firstRow;
  std::size_t rows = 0;
};
LoadedTable& Loaded() {
  static LoadedTable loaded;
  return loaded;
}
}  // namespace

std::function<std::optional<std::string>(std::string_view name)> TextChanger::LoadTextAsset =
    [](std::string_view name) { return ResourceManager::Instance().LoadText(name); };

bool TextChanger::ReloadStringTable(const std::string& json) {
  auto& loaded = Loaded();
  const auto& rows = TBL::STRINGTABLEDATA_TABLE::RowsRef();
  if (json == loaded.text && !rows.empty() && rows.size() == loaded.rows &&
      rows.front() == loaded.firstRow.lock())
    return true;
  try {
    TBL::STRINGTABLEDATA_TABLE::ReplaceFromJson(json);
  } catch (const std::exception& e) {
    engine::log::Error("string table not reloaded, the texts stay: {}", e.what());
    return false;
  }
  loaded.text = json;
  loaded.firstRow = rows.empty() ? nullptr : rows.front();
  loaded.rows = rows.size();
  return true;
}

void TextChanger::OnEnable() {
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
