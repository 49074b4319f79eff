#pragma once
// A test sign-in screen for development scenes: pick a server, type a user id (or none for the
// device's identifier), connect and send the development login.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "net/network_manager.h"

namespace tavoril::UITest {

struct ServerAddress {
  std::string host;
  int32_t port = 0;
};

// "host" or "host:port"; a port that is no decimal number in 1..65535 gives none.
std::optional<ServerAddress> SplitServerAddress(const std::string& ip);

class UITest_LoginCanvas final : public engine::Component {
 public:
  static constexpr int32_t kDefaultPort = 10000;

  engine::Handle<engine::ui::InputField> InputText;
  engine::Handle<engine::ui::Dropdown> ServerListDropDown;
  std::vector<ServerIPListParam> serverIPList;
  std::string UserID;
  int64_t AccountUID = 0;

  const std::string& ServerIP() const { return _serverIP; }
  void ConnectToServer();
  void LoadUserData();

 protected:
  void Start() override;

 private:
  void OnServerChanged(int index);
  void Login();

  std::string _serverIP;
};

}  // namespace tavoril::UITest
