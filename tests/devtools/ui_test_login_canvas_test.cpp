// The test sign-in screen against the loopback server: the server choice, the address split,
// and the development login that follows only a connect that succeeded.
#include <gtest/gtest.h>

#include "../net/net_fixture.h"
#include "devtools/address_editor.h"
#include "devtools/ui_test_login_canvas.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "protocol/field_reads.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using UITest::UITest_LoginCanvas;

// Builds the sign-in screen by hand on top of NetClient: one root object carries the input field,
// the dropdown and the canvas, and the canvas reaches the other two through handles. The raw
// pointers are for the tests' own access.
struct CanvasClient : NetClient {
  UITest_LoginCanvas* canvas = nullptr;
  engine::ui::InputField* input = nullptr;
  engine::ui::Dropdown* dropdown = nullptr;

  explicit CanvasClient(std::vector<ServerIPListParam> servers) {
    // The server list and both handles are set before the Step, because the tests read the
    // dropdown's options and the chosen address as soon as the constructor returns.
    network->ServerIPList = std::move(servers);
    engine::Object* root = engine::Object::Create("UITest_LoginCanvas");
    input = &engine::ui::MakeInputField(root, "InputText");
    dropdown = root->AddComponent<engine::ui::Dropdown>();
    canvas = root->AddComponent<UITest_LoginCanvas>();
    canvas->InputText = input->GetHandle<engine::ui::InputField>();
    canvas->ServerListDropDown = dropdown->GetHandle<engine::ui::Dropdown>();
    world.Step();
  }
};

// The dropdown index counts distinct labels, not list entries: the second "local" is folded into
// the first, so index 2 means "qa" although that is the fourth entry of the list.
TEST(UITestLoginCanvas, OffersEachLabelOnceAndPicksTheFirstEntryOfTheChosenLabel) {
  CanvasClient client({{"local", "127.0.0.1:7000"}, {"dev", "10.0.0.2"}, {"local", "127.0.0.9"}, {"qa", "10.0.0.3:9000"}});
  EXPECT_EQ(client.dropdown->options, (std::vector<std::string>{"local", "dev", "qa"}));
  EXPECT_EQ(client.canvas->ServerIP(), "127.0.0.1:7000");
  // Index 0 comes last, so the choice is back on "local" before the renamed label is selected and
  // "leaves the choice" has a known address to compare with.
  for (auto [index, ip] : std::initializer_list<std::pair<int, std::string>>{
           {1, "10.0.0.2"}, {2, "10.0.0.3:9000"}, {0, "127.0.0.1:7000"}}) {
    SCOPED_TRACE(index);
    client.dropdown->SetValue(index);
    EXPECT_EQ(client.canvas->ServerIP(), ip);
  }
  client.dropdown->options[1] = "renamed";  // a label no entry has leaves the choice
  client.dropdown->SetValue(1);
  EXPECT_EQ(client.canvas->ServerIP(), "127.0.0.1:7000");
}

TEST(UITestLoginCanvas, SplitsTheAddressAndRefusesAPortThatIsNoPort) {
  struct Case {
    std::string ip;
    std::optional<std::pair<std::string, int32_t>> address;
  };
  // Without a colon the port falls back to 10000. With one, the rest must be a number from the
  // port range: an empty rest, 0 and 70000 (above 65535) all give no address.
  for (const Case& c : std::initializer_list<Case>{{"host", {{"host", 10000}}},
                                                   {"host:7000", {{"host", 7000}}},
                                                   {"host:x", std::nullopt},
                                                   {"host:", std::nullopt},
                                                   {"host:0", std::nullopt},
                                                   {"host:70000", std::nullopt}}) {
    SCOPED_TRACE(c.ip);
    const auto address = UITest::SplitServerAddress(c.ip);
    // This has to be an ASSERT: the comparison below dereferences c.address whenever address holds
    // a value.
    ASSERT_EQ(address.has_value(), c.address.has_value());
    if (address) {
      EXPECT_EQ(std::make_pair(address->host, address->port), *c.address);
    }
  }
}

TEST(UITestLoginCanvas, ARefusedOrFailedConnectSendsNoLogin) {
  // The port is read from a server that goes out of scope before the cases run, so the "closed"
  // case uses a port number whose server is already gone.
  uint16_t closedPort = 0;
  {
    loopback::GameServer gone;
    closedPort = gone.Port();
  }
  // The three cases stop at different points: no server to choose, an address that does not split,
  // and a well-formed address with no server behind it.
  for (const std::vector<ServerIPListParam>& servers : std::initializer_list<std::vector<ServerIPListParam>>{
           {}, {{"bad", "127.0.0.1:x"}}, {{"closed", "127.0.0.1:" + std::to_string(closedPort)}}}) {
    CanvasClient client(servers);
    engine::log::Capture log;
    client.canvas->ConnectToServer();
    // Pump's result is dropped on purpose of the next line, which checks the same condition and
    // prints the whole log if the message never came.
    client.Pump([&] { return log.Contains("test login:"); });
    EXPECT_TRUE(log.Contains("test login:")) << log.All();
    EXPECT_FALSE(client.Login().IsSessionConnected());
  }
}

TEST(UITestLoginCanvas, AGoodConnectSendsTheDevelopmentLoginWithTheTypedIdOrTheDeviceId) {
  NetworkManager::DevelopmentPassword = "from-settings";
  engine::Platform::DeviceUniqueIdentifier() = "device-42";
  for (const std::string typed : {"tester", ""}) {
    SCOPED_TRACE(typed);
    loopback::GameServer server;
    const std::string expected = typed.empty() ? "device-42" : typed;
    // The lambda copies expected, which is declared after server and so destroyed before it; a
    // reference could dangle while the server still holds the check.
    server.ExpectConnect().Expect<NT::C2S_Login>([expected](const NT::C2S_Login& m) {
      EXPECT_EQ(ReadText(m.AccountID()), expected);
      EXPECT_EQ(ReadText(m.Password()), "from-settings");
    });
    server.Start();
    // The client is built after the server because the address in its list needs the server's
    // port.
    CanvasClient client({{"local", "127.0.0.1:" + std::to_string(server.Port())}});
    engine::log::Capture log;
    client.input->SetText(typed);
    client.canvas->ConnectToServer();
    EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
    EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
    EXPECT_EQ(client.canvas->UserID, expected);
    // Neither the account id nor the password may show up in the log, whether the id was typed or
    // taken from the device.
    EXPECT_FALSE(log.Contains(expected)) << log.All();
    EXPECT_FALSE(log.Contains("from-settings")) << log.All();
  }
  // The password is static and outlives this test, so it is set again here to keep "from-settings"
  // out of later tests in the process.
  NetworkManager::DevelopmentPassword = "9862";
}

// Only the URL is built from the host, which is static and therefore set again at the end; the
// service name and help URL are fixed strings.
TEST(AddressEditor, TheBundleListingIsOnTheDevelopmentHostFromTheSettings) {
  Address_Editor::DevelopmentBundleHost = "192.168.0.7";
  EXPECT_EQ(Address_Editor::ConfigURL(), "http://192.168.0.7:8000/list/HDD1/Bundle/");
  EXPECT_EQ(Address_Editor::TavorilServiceName(), "dev");
  EXPECT_EQ(Address_Editor::Help_url(), "");
  Address_Editor::DevelopmentBundleHost = "127.0.0.1";
}

}  // namespace
}  // namespace tavoril
