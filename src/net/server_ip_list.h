#pragma once
// The list of selectable game servers, a configuration file among the built-in resources
// ("ServiceConfig/server_ip_list.json": {"param": [{"prefix": label, "IP": "host[:port]"}]}).
#include <optional>
#include <string>
#include <vector>

#include "net/network_manager.h"

namespace tavoril {

struct ServerIPListScriptableObject {
  using Param = ServerIPListParam;
  static constexpr const char* kBuiltinPath = "ServiceConfig/server_ip_list.json";
  // The runner's replacement of the first entry's address.
  static inline std::optional<std::string> firstServerOverride;

  std::vector<Param> param;

  // The built-in list with the override applied; an empty list when the file is missing or does
  // not read (logged).
  static ServerIPListScriptableObject ReadBuiltin();
};

}  // namespace tavoril
