#include "app/net_utils.h"

#include "engine/core/log.h"
#include "engine/core/platform.h"

namespace tavoril {

// The connection code logs through Log, straight into the developer log: nothing to route.
void NetUtils::NetUtilsInitialize() {}

void NetUtils::Log(std::string_view message) { engine::log::Info("[NetworkLogger] {}", message); }

void ClipboardExtension::CopyToClipboard(std::string_view str) { engine::Platform::SetClipboard(std::string(str)); }

}  // namespace tavoril
