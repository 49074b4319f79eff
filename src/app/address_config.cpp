/*
 * Loads the configuration from the built-in JSON resource and formats version texts from its
 * numbers; a missing or unreadable resource is logged and returned as none.
 */
#include "app/address_config.h"

#include "data/string_util.h"
#include "engine/core/log.h"
#include "engine/io/files.h"

namespace tavoril {

std::optional<AddressConfig> AddressConfig::Read_From_BuiltinPath() {
  auto path = builtinFolder / std::string(BUILTIN_ASSET_PATH);
  auto text = engine::io::ReadFile(path);
  if (!text) {
    engine::log::Error("address configuration missing: {}", path.string());
    return std::nullopt;
  }
  try {
    auto config = JsonWrapper::FromJson<AddressConfig>(*text);
    // Applied after parsing, so the override replaces whatever address the resource holds.
    if (patchUrlOverride) config.SetPatchURL(*patchUrlOverride);
    return config;
  } catch (const JsonError& e) {
    engine::log::Error("address configuration unreadable: {}", e.what());
    return std::nullopt;
  }
}

std::string AddressConfig::ClientVersion_1_2_3_4() const {
  // D4 sets a minimum width and cuts nothing: build 7 becomes 0007, while 12345 stays whole.
  return StringUtil::Format("{0}.{1}.{2}.{3:D4}", client_version_major, client_version_minor, server_packet,
                            build_number);
}

std::string AddressConfig::ClientVersion_Patch() const {
  return StringUtil::Format("{0}.{1}", client_version_major, client_version_minor);
}

std::string AddressConfig::Display_ClientVersion(std::string_view _patch_name) const {
  return StringUtil::Format("{0}-{1}", ClientVersion_1_2_3_4(), _patch_name);
}

}  // namespace tavoril
