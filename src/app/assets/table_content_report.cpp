/*
 * Walks six tables and collects a line for each row whose template or scene name cannot be
 * resolved. Check handles one table: member pointers say which fields to read, and a function
 * pointer says how to look the name up. ReportMissing runs the checks in a fixed order and logs
 * the lines at the end.
 */
#include "app/assets/table_content_report.h"

#include <fmt/format.h>

#include <string_view>

#include "app/assets/resource_manager.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tavoril::TableContentReport {

namespace {

// Does a real load and drops the result; with no cache category, the check leaves nothing behind
// in the resource cache.
bool HasTemplate(const std::string& path) {
  return ResourceManager::Instance().LoadAsset(path, AssetKind::Template, CacheCategory::None) != nullptr;
}

bool HasScene(const std::string& name) {
  const engine::World* world = engine::World::TryCurrent();
  // Without a current world no scene counts as registered, so every row with a scene name would be
  // reported.
  return world && world->IsSceneRegistered(name);
}

// Each row of `Table` whose `field` names something `has` does not find.
template <typename Table, typename Key, typename Field>
void Check(std::vector<std::string>& out, std::string_view table, std::string_view what, Key key, Field field,
           bool (*has)(const std::string&)) {
  for (const auto& row : Table::RowsRef()) {
    const std::string name((*row).*field);
    // An empty name means the row asks for nothing. Names are not merged: two rows with the same
    // missing path give two lines.
    if (name.empty() || has(name)) continue;
    out.push_back(fmt::format("table {} row {} names {} \"{}\", which no pack or built-in has", table, (*row).*key,
                              what, name));
  }
}

}  // namespace

std::vector<std::string> ReportMissing() {
  std::vector<std::string> out;
  constexpr std::string_view kTemplate = "template", kScene = "scene";
  Check<TBL::CHARACTERCOMMONDATA_TABLE>(out, "CHARACTERCOMMONDATA", kTemplate, &TBL::CHARACTERCOMMONDATA::ID,
                                        &TBL::CHARACTERCOMMONDATA::PrefabPath, HasTemplate);
  Check<TBL::CARDDATA_TABLE>(out, "CARDDATA", kTemplate, &TBL::CARDDATA::CardID,
                             &TBL::CARDDATA::AddSupportEffectPrefab, HasTemplate);
  Check<TBL::UTILCOMMONDATA_TABLE>(out, "UTILCOMMONDATA", kTemplate, &TBL::UTILCOMMONDATA::ID,
                                   &TBL::UTILCOMMONDATA::UtilUsePrefab, HasTemplate);
  Check<TBL::TRAPCOMMONDATA_TABLE>(out, "TRAPCOMMONDATA", kTemplate, &TBL::TRAPCOMMONDATA::ID,
                                   &TBL::TRAPCOMMONDATA::TrapPrefab, HasTemplate);
  Check<TBL::BUFF_EFFECT_PREFAB_TABLE>(out, "BUFF_EFFECT_PREFAB", kTemplate, &TBL::BUFF_EFFECT_PREFAB::ID,
                                       &TBL::BUFF_EFFECT_PREFAB::BuffPrefabPath, HasTemplate);
  Check<TBL::BATTLEMAPCOMMONDATA_TABLE>(out, "BATTLEMAPCOMMONDATA", kScene, &TBL::BATTLEMAPCOMMONDATA::ID,
                                        &TBL::BATTLEMAPCOMMONDATA::BattleMapSceneName, HasScene);
  // The line is passed as an argument because braces in a table's text would otherwise be read as
  // placeholders.
  for (const std::string& line : out) engine::log::Warn("{}", line);
  return out;
}

}  // namespace tavoril::TableContentReport
