/*
 * Fills a server dropdown from the network manager's list, keeps the chosen address in _serverIP,
 * and on connect runs a two-step sign-in: connect to the login server, then send the login with
 * the user id from the connection's callback. Start must run before Login, since an empty
 * serverIPList stops the login even when a default address is set.
 */
#include "devtools/ui_test_login_canvas.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "net/session_manager.h"
#include "ui/screen/ui_manager.h"

namespace tavoril::UITest {

std::optional<ServerAddress> SplitServerAddress(const std::string& ip) {
  const size_t colon = ip.find(':');
  if (colon == std::string::npos) return ServerAddress{ip, UITest_LoginCanvas::kDefaultPort};
  const std::string_view digits = std::string_view(ip).substr(colon + 1);
  int32_t port = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  // from_chars stops at the first character that is no digit, so the end check is what rejects
  // "host:80a"; "host:" fails as empty and "host:70000" by range.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535)
    return std::nullopt;
  return ServerAddress{ip.substr(0, colon), port};
}

void UITest_LoginCanvas::Start() {
  serverIPList = NetworkManager::Instance()->ServerIPList;
  UIManager::Instance()->LoadingUI_Init();
  if (!ServerListDropDown) return;
  ServerListDropDown->ClearOptions();
  if (!serverIPList.empty()) _serverIP = serverIPList.front().IP;
  // Entries that share a prefix get one label, so a dropdown index is not an index into
  // serverIPList.
  std::vector<std::string> labels;
  for (const ServerIPListParam& entry : serverIPList)
    if (std::find(labels.begin(), labels.end(), entry.prefix) == labels.end()) labels.push_back(entry.prefix);
  ServerListDropDown->AddOptions(labels);
  ServerListDropDown->onValueChanged.AddListener([this](int index) { OnServerChanged(index); });
}

void UITest_LoginCanvas::OnServerChanged(int index) {
  const std::string& label = ServerListDropDown->options[static_cast<size_t>(index)];
  // Looked up by label for that reason: with prefixes A, A, B, index 1 is B, the third entry. For
  // a shared prefix the first entry wins.
  const auto entry = std::find_if(serverIPList.begin(), serverIPList.end(),
                                  [&](const ServerIPListParam& e) { return e.prefix == label; });
  if (entry != serverIPList.end()) _serverIP = entry->IP;
}

void UITest_LoginCanvas::ConnectToServer() {
  if (InputText && InputText->GetText().empty()) InputText->SetText(engine::Platform::DeviceUniqueIdentifier());
  UserID = InputText ? InputText->GetText() : engine::Platform::DeviceUniqueIdentifier();
  if (_serverIP.empty()) _serverIP = NetworkManager::Instance()->DefaultServerIP;
  Login();
}

void UITest_LoginCanvas::Login() {
  if (serverIPList.empty()) {
    engine::log::Error("test login: the server list is empty");
    return;
  }
  const std::optional<ServerAddress> address = SplitServerAddress(_serverIP);
  if (!address) {
    engine::log::Error("test login: no valid port in \"{}\"", _serverIP);
    return;
  }
  // The callback holds a handle and its own copy of the address, because the canvas may be gone
  // and this function's locals have ended when it runs. It has to ask the session whether the
  // connection succeeded.
  NetworkManager::Instance()->ReqConnect_ToLoginServer(
      address->host, address->port, [canvas = GetHandle<UITest_LoginCanvas>(), address = *address] {
        if (!SessionManager::Instance()->Login().IsSessionConnected()) {
          engine::log::Error("test login: connecting to {}:{} failed", address.host, address.port);
          return;
        }
        if (canvas) NetworkManager::Instance()->ReqLogin_ToLoginServer(canvas->UserID);
      });
}

void UITest_LoginCanvas::LoadUserData() { NetworkManager::Instance()->LoadUserData(); }

}  // namespace tavoril::UITest
