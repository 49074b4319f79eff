#pragma once
// The name table of scene templates: template name to resource path, from the text asset
// "PREFAB_CONST_DATA".
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/pack.h"

namespace tavoril {

class PrefabConstData {
 public:
  static inline std::unordered_map<std::string, std::string> dic;

  // Replaces the table with the members of a JSON object of texts; raises std::runtime_error on
  // any other text and then leaves the table as it was.
  static void SetData(std::string_view json);
  // Raises std::out_of_range for a name the table lacks.
  static const std::string& Find(const std::string& name);
  // The template of a name, or null; a name the table lacks is logged.
  static std::shared_ptr<engine::assets::Asset> GetPrefab(const std::string& name);
};

}  // namespace tavoril
