/*
 * Parses a JSON object of template names and paths into one static map, then turns names into
 * loaded templates through ResourceManager. Until SetData has succeeded once, the map is empty and
 * lookups find nothing.
 */
#include "app/assets/prefab_const_data.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/assets/resource_manager.h"
#include "engine/core/log.h"

namespace tavoril {

void PrefabConstData::SetData(std::string_view json) {
  // With exceptions off, a syntax error comes back as a discarded value.
  auto doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("PREFAB_CONST_DATA is not a JSON object");
  std::unordered_map<std::string, std::string> table;
  for (auto& [name, path] : doc.items()) {
    if (!path.is_string()) throw std::runtime_error("PREFAB_CONST_DATA: " + name + " is not a text");
    table[name] = path.get<std::string>();
  }
  dic = std::move(table);
}

// The reference points into the table, so a later successful SetData invalidates it.
const std::string& PrefabConstData::Find(const std::string& name) {
  auto it = dic.find(name);
  if (it == dic.end()) throw std::out_of_range("PREFAB_CONST_DATA lacks " + name);
  return it->second;
}

std::shared_ptr<engine::assets::Asset> PrefabConstData::GetPrefab(const std::string& name) {
  auto it = dic.find(name);
  if (it == dic.end()) {
    engine::log::Error("template name {} is not in PREFAB_CONST_DATA", name);
    return nullptr;
  }
  return ResourceManager::Instance().LoadAsset(it->second, AssetKind::Template);
}

}  // namespace tavoril
