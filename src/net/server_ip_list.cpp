/*
 * Reads the selectable servers from the built-in JSON and puts the override over the first
 * address, so a set override yields a server even when the file fails.
 */
#include "net/server_ip_list.h"

#include <nlohmann/json.hpp>

#include "app/address_config.h"
#include "engine/core/log.h"
#include "engine/io/files.h"

namespace tavoril {

ServerIPListScriptableObject ServerIPListScriptableObject::ReadBuiltin() {
  ServerIPListScriptableObject list;
  const auto text = engine::io::ReadFile(AddressConfig::builtinFolder / kBuiltinPath);
  if (!text) {
    engine::log::Error("server list {} is missing", kBuiltinPath);
  } else {
    try {
      const nlohmann::json document = nlohmann::json::parse(*text);
      for (const auto& entry : document.at("param"))
        list.param.push_back({entry.at("prefix").get<std::string>(), entry.at("IP").get<std::string>()});
    } catch (const nlohmann::json::exception& e) {
      engine::log::Error("server list {} does not read: {}", kBuiltinPath, e.what());
      // Entries read before the faulty one go too, so half a list is never returned.
      list.param.clear();
    }
  }
  if (firstServerOverride && !list.param.empty()) list.param.front().IP = *firstServerOverride;
  // With nothing read, the override becomes the sole entry and its own label.
  if (firstServerOverride && list.param.empty()) list.param.push_back({*firstServerOverride, *firstServerOverride});
  return list;
}

}  // namespace tavoril
