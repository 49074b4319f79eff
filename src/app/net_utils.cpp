#include "app/net_utils.h"

#include "engine/core/log.h"
#include "engine/core/platform.h"

namespace tavoril {

namespace {
bool gInitialized = false;
}

void NetUtils::NetUtilsInitialize() { gInitialized = true; }

void NetUtils::Log(std::string_view message) { engine::log::Info("[NetworkLogger] {}", message); }

void ClipboardExtension::CopyToClipboard(std::string_view str) { engine::Platform::SetClipboard(std::string(str)); }

}  // namespace tavoril
