#include "net/net_utils.h"

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "net/network_manager.h"
#include "net/session_manager.h"

namespace tavoril {

// The connection code logs through Log, straight into the developer log: nothing to route.
void NetUtils::NetUtilsInitialize() {}

NetworkManager* NetUtils::Manager() { return NetworkManager::Instance(); }
SessionManager* NetUtils::Sessions() { return SessionManager::Instance(); }
LoginSession* NetUtils::Login() { return &SessionManager::Instance()->Login(); }
OutGameSession* NetUtils::Lobby() { return &SessionManager::Instance()->Lobby(); }
InGameSession* NetUtils::Battle() { return &SessionManager::Instance()->Battle(); }
Session* NetUtils::Connected() { return SessionManager::Instance()->Connected; }
NetworkValidator* NetUtils::Validate() { return NetworkManager::Instance()->Validator; }

void NetUtils::Log(std::string_view message) { engine::log::Info("[NetworkLogger] {}", message); }

void ClipboardExtension::CopyToClipboard(std::string_view str) { engine::Platform::SetClipboard(std::string(str)); }

}  // namespace tavoril
