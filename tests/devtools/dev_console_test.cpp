// The developer console: its words, the log texts each command answers with, the server command
// and text-show roads, and the clipboard.
#include <gtest/gtest.h>

#include "../net/net_fixture.h"
#include "devtools/command_message.h"
#include "devtools/console_command.h"
#include "devtools/dev_console.h"
#include "engine/core/log.h"
#include "engine/scene/templates.h"
#include "net/packet_handler.h"
#include "protocol/field_reads.h"
#include "protocol/message_builder.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using Console::DevConsole;

// The parentheses matter: with braces this would be a text of two characters, the one with code 50
// and a dash.
const std::string kDashes50(50, '-');

// The server must be started first, since its port is used here. The callback tells only that the
// attempt has ended, so the session is checked separately. An ASSERT in here leaves this helper,
// not the calling test.
void ConnectLogin(NetClient& client, const loopback::GameServer& server) {
  bool ended = false;
  client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { ended = true; });
  ASSERT_TRUE(client.Pump([&] { return ended; }));
  ASSERT_TRUE(client.Login().IsSessionConnected());
}

// Creates the console from its template in the client's world. The message hook lives outside the
// client, so it is emptied before the console is made and again at the end: no test inherits a
// hook from another.
struct ConsoleClient : NetClient {
  DevConsole* console = nullptr;

  ConsoleClient() {
    NetHooks::AddConsoleMessage = nullptr;
    engine::Templates::Instantiate("Console/DevConsole");
    // The console is asked for only after a step, which gives the new object its chance to start.
    world.Step();
    console = DevConsole::Instance();
  }
  ~ConsoleClient() { NetHooks::AddConsoleMessage = nullptr; }

  // What sending `line` from the input line added to the log.
  std::string Run(const std::string& line) {
    const size_t before = console->Log().size();
    console->_consoleInput->SetText(line);
    // Sending must also empty the input line, which the next line checks, so that each run starts
    // from a blank one.
    console->OnSend();
    EXPECT_EQ(console->_consoleInput->GetText(), "");
    const std::string log = console->Log();
    // A clear can leave the log shorter than it was, and then substr would throw for a start
    // beyond the end. In that case the whole log is returned.
    return log.size() >= before ? log.substr(before) : log;
  }
};

TEST(DevConsole, StartsHiddenWithTheBannerAndTheSixWordsInOrder) {
  ConsoleClient client;
  ASSERT_NE(client.console, nullptr);
  EXPECT_EQ(client.console->Log(), Console::StartBanner());
  EXPECT_FALSE(client.console->_consoleCanvas->GetObject().ActiveSelf());
  std::vector<std::string> words;
  // The order is part of the contract, not just the set of words: help numbers its list in the
  // same order.
  for (const auto& [word, command] : DevConsole::Commands()) words.push_back(word);
  EXPECT_EQ(words, (std::vector<std::string>{"help", "get", "net", "loadScene", "sceneList", "clear"}));

  // A second console keeps the first as the one in use.
  engine::Templates::Instantiate("Console/DevConsole");
  // The second console gets its step as well, so its start has had the chance to take over before
  // Instance is compared.
  client.world.Step();
  EXPECT_EQ(DevConsole::Instance(), client.console);
  EXPECT_EQ(DevConsole::Commands().size(), 6u);
}

struct ConsoleCase {
  std::string input;
  std::string answer;  // after the echoed input
};

TEST(DevConsole, EachCommandAnswersWithItsExactTexts) {
  ConsoleClient client;
  // The value the get rows read back: they expect 120 for this key and 0 for a key that was not
  // set.
  DeviceConfigManager::Instance().SetInt("money", 120);
  const std::string notRecognized = "Command not <color=#ffcc00>recognized</color>\n";
  const std::string amount = "Wrong <color=#ffcc00>amount of parameters</color>\n";
  const std::string notSupported = "Type of command <color=#ffcc00>not supported</color>\n";
  const std::string sceneNotFound =
      "Scene <color=#ffcc00>not found</color>. Make sure that you have placed it inside <color=#ffcc00>build "
      "settings</color>\n";
  // The expected list comes from the world itself, numbered from 0, so the number of scenes is the
  // first index out of range. The loadScene row that uses it checks exactly that edge.
  const std::vector<std::string> scenes = client.world.RegisteredScenes();
  std::string sceneList = "\n<color=#e600e6>List of available scenes</color>\n";
  for (size_t i = 0; i < scenes.size(); ++i) sceneList += std::to_string(i) + ") " + scenes[i] + "\n";

  // Words are split at single blanks, which explains the odd rows. "get  int money" becomes four
  // words and fails on the amount, while "loadScene " has an empty second word and gets as far as
  // the scene search. The type word ignores letter case, the command word does not. 99999999999
  // exceeds 32 bits and must be answered like any unknown scene.
  for (const ConsoleCase& c : std::initializer_list<ConsoleCase>{
           {"help", kDashes50 + "\nAvailable commands\n1) help\n2) get\n3) net\n4) loadScene\n5) sceneList\n6) clear\n"},
           {"help get", kDashes50 + "\n<b>Title of command</b>\nGet key value\n\n<b>Description</b>\n"
                                    "Returns value that is being held by specified key.\n\n<b>Usage</b>\n"
                                    "Syntax: get <type> <key> \n<color=#FA8072>All parameters are required!</color>\n\n"
                                    "<b>Example</b>\nget int money\n\n"},
           {"help nothing", notRecognized},
           {"help get x", amount},
           {"Help", notRecognized},
           {"   ", notRecognized},
           {"get INT money", "<color=#ffcc00>returned value -></color> 120\n"},
           {"get float nothing", "<color=#ffcc00>returned value -></color> 0\n"},
           {"get bool money", notSupported},
           {"get int", amount},
           {"get  int money", amount},  // two blanks make an empty word
           {"net", notSupported},
           {"loadScene " + std::to_string(scenes.size()), sceneNotFound},
           {"loadScene ", sceneNotFound},
           {"loadScene 99999999999", sceneNotFound},
           {"loadScene NoSuchScene", sceneNotFound},
           {"loadScene a b", amount},
           {"sceneList", sceneList},
           {"sceneList x", amount},
       }) {
    SCOPED_TRACE(c.input);
    // The input is echoed first, even when the command is then refused.
    EXPECT_EQ(client.Run(c.input), c.input + "\n" + c.answer);
  }
}

TEST(DevConsole, GetStringReadsNoTokenOfTheCredentialStore) {
  ConsoleClient client;
  DeviceConfigManager::Instance().SetString(DeviceConfigKey::GuestToken, "secret-token");
  // Capturing starts after the token was stored, so only what the command itself writes is
  // examined.
  engine::log::Capture log;
  // The reply is the normal one with nothing behind its last blank: the console shows an empty
  // value instead of the stored token.
  EXPECT_EQ(client.Run("get string GuestToken"), "get string GuestToken\n<color=#ffcc00>returned value -></color> \n");
  EXPECT_FALSE(log.Contains("secret-token"));
}

TEST(DevConsole, ClearResetsTheLogToTheBannerAndAnExtraWordKeepsIt) {
  ConsoleClient client;
  client.Run("help");
  const std::string grown = client.console->Log();
  EXPECT_EQ(client.Run("clear extra"), "clear extra\nWrong <color=#ffcc00>amount of parameters</color>\n");
  // Compares only the part that existed before, to show that the refused command added to the log
  // and removed nothing.
  EXPECT_EQ(client.console->Log().substr(0, grown.size()), grown);
  client.Run("clear");
  // Not even the echo of the command remains after a successful clear.
  EXPECT_EQ(client.console->Log(), Console::StartBanner());
}

TEST(DevConsole, LoadSceneByIndexOrNameLoadsItDirectlyAndScrollsTheLogDown) {
  ConsoleClient client;
  client.world.RegisterScene("ConsoleTarget", [](engine::Scene&) {});
  const std::vector<std::string> scenes = client.world.RegisteredScenes();
  // The index is looked up because other scenes may be registered already and the position of the
  // new one is not fixed.
  const auto at = std::find(scenes.begin(), scenes.end(), "ConsoleTarget") - scenes.begin();
  // With content taller than the view there is a way to scroll. The position is set to 1 and
  // checked, so the 0 at the end can only come from a movement in between.
  client.console->_scrollRect->content->sizeDelta = {0, 5000};  // a log taller than its view
  client.console->_scrollRect->SetNormalizedPosition({0, 1});
  ASSERT_FLOAT_EQ(client.console->_scrollRect->NormalizedPosition().y, 1);

  EXPECT_EQ(client.Run("loadScene " + std::to_string(at)),
            "loadScene " + std::to_string(at) + "\n<color=#e600e6>Executing</color> scene change command..\n");
  // The answer only announces the change, so the world is run until the scene exists, with a limit
  // in case it does not appear.
  EXPECT_TRUE(client.world.RunUntil([&] { return client.world.GetScene("ConsoleTarget") != nullptr; }, 1));
  EXPECT_EQ(DevConsole::Instance(), client.console);  // it survives the change
  // The scroll position is read only after some world time has passed, since the movement need not
  // be finished when the command returns.
  client.world.Advance(0.2);
  EXPECT_FLOAT_EQ(client.console->_scrollRect->NormalizedPosition().y, 0);
}

TEST(DevConsole, NetSendsTheWordsAsOneServerCommandAndSaysWhenItWasNotSent) {
  ConsoleClient client;
  engine::log::Capture log;
  // The words behind net are joined again and given a leading slash: "cardlv 15" becomes "/cardlv
  // 15". Without a session the command must be reported as not sent, both in the console and in
  // the engine's log.
  EXPECT_EQ(client.Run("net cardlv 15"),
            "net cardlv 15\n<color=#ffcc00> Not sent </color> : /cardlv 15\n");  // not connected
  EXPECT_TRUE(log.Contains("server command not sent: /cardlv 15")) << log.All();
  EXPECT_FALSE(log.Contains("Sended"));

  loopback::GameServer server;
  // The script of expected messages is complete before the server starts. The check in the lambda
  // runs when the command arrives.
  server.ExpectConnect().Expect<NT::C2S_User_GM_Command>(
      [](const NT::C2S_User_GM_Command& m) { EXPECT_EQ(ReadText(m.Command()), "/cardlv 15"); });
  server.Start();
  ConnectLogin(client, server);
  EXPECT_EQ(client.Run("net cardlv 15"), "net cardlv 15\n<color=#FA8072> Sended </color> : /cardlv 15\n");
  // The console's answer does not prove arrival, so the client is pumped until the server has gone
  // through its script.
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
}

TEST(DevConsole, TheClipboardWrapsAtItsSizeAndStoresNothingWithoutRoom) {
  ConsoleClient client;
  DevConsole& console = *client.console;
  // The sizes come from the template; a console started with its own.
  auto* small = engine::Object::Create("SmallConsole")->AddComponent<DevConsole>();
  // Sharing the text field makes the small console's notice appear in the main console's log,
  // which is where it is looked for below.
  small->_consoleText = console._consoleText;
  small->_clipboardSize = 3;
  auto* none = engine::Object::Create("NoClipboard")->AddComponent<DevConsole>();
  none->_clipboardSize = 0;
  client.world.Step();

  small->StoreCommandInTheClipboard("a");
  small->StoreCommandInTheClipboard("b");
  // The third entry fills the clipboard of size 3 and at once wipes it: a and b stay, c empties
  // all three places and writes the notice, and d begins again at the first place.
  EXPECT_EQ(small->Clipboard(), (std::vector<std::string>{"a", "b", ""}));
  const size_t before = console.Log().size();
  small->StoreCommandInTheClipboard("c");
  EXPECT_EQ(small->Clipboard(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(console.Log().substr(before), "\nConsole clipboard <color=#00FF7F>cleared</color>\n");
  small->StoreCommandInTheClipboard("d");
  EXPECT_EQ(small->Clipboard(), (std::vector<std::string>{"d", "", ""}));

  none->StoreCommandInTheClipboard("a");
  EXPECT_TRUE(none->Clipboard().empty());
}

// Both strings are created before the message, because a FlatBuffers table takes finished offsets
// and cannot have strings built inside it. Only the payload is returned; the packet id is passed
// beside it to DoAction.
std::vector<uint8_t> TextShow(std::string sender, std::string text) {
  return BuildMessage<NT::S2C_User_Text_Show>([&](flatbuffers::FlatBufferBuilder& b) {
           auto s = b.CreateString(sender);
           auto t = b.CreateString(text);
           return NT::CreateS2C_User_Text_Show(b, NT::TextShowType_MIN, s, t);
         })
      .payload;
}

// The stamp goes into the field that the handler below reads back as Oldtimestamp, so each frame
// can be recognised by its number.
std::vector<uint8_t> TimeSync(int64_t stamp) {
  return BuildMessage<NT::S2C_Time_Sync>([&](flatbuffers::FlatBufferBuilder& b) {
           return NT::CreateS2C_Time_Sync(b, 0, stamp, 0);
         })
      .payload;
}

constexpr PacketId kTextShow = MessageTraits<NT::S2C_User_Text_Show>::id;
constexpr PacketId kTimeSync = MessageTraits<NT::S2C_Time_Sync>::id;

TEST(UserTextShow, WithoutAConsoleTheLineIsLoggedAndTheFramesAroundItAreHandled) {
  NetHooks::AddConsoleMessage = nullptr;
  // The receive queue is shared between tests. Frames left in it would spoil the exact count of
  // three below.
  DiscardReceiveQueue();
  PacketTable table;
  std::vector<int64_t> synced;
  table.AddAction(NT::MAIN_COMMAND_USER, NT::SUB_CMD_USER_S2C_TIME_SYNC,
                  [&](const ReceivedMessage& m) { synced.push_back((*m.As<NT::S2C_Time_Sync>())->Oldtimestamp()); });
  table.AddAction(NT::MAIN_COMMAND_USER, NT::SUB_CMD_USER_S2C_USER_TEXT_SHOW, PacketHandler::OnUserTextShow);
  table.InitHandler();
  // DoAction only queues the frame; the handlers run in DrainReceiveQueue. That is why the log
  // capture can start after all three frames are in.
  ASSERT_TRUE(table.DoAction(kTimeSync, TimeSync(1)));
  ASSERT_TRUE(table.DoAction(kTextShow, TextShow("GM", "점검 10분 전")));
  ASSERT_TRUE(table.DoAction(kTimeSync, TimeSync(2)));
  engine::log::Capture log;
  EXPECT_EQ(DrainReceiveQueue(), 3u);
  // The frames on both sides were handled in order, so the text between them neither stopped the
  // queue nor overtook a neighbour.
  EXPECT_EQ(synced, (std::vector<int64_t>{1, 2}));
  EXPECT_TRUE(log.Contains("<color=white>[UserTextShow]GM : 점검 10분 전</color>")) << log.All();
  EXPECT_FALSE(log.Contains("failed")) << log.All();
}

TEST(UserTextShow, TheSignInHandlerTableRegistersTheTextShowHandler) {
  NetHooks::AddConsoleMessage = nullptr;
  DiscardReceiveQueue();
  // The handler is a single shared instance. It is reset first so that only the registrations of
  // InitHandler count, and again at the end so that they do not reach other tests.
  PacketHandler::Reset();
  PacketHandler::Instance().InitHandler();
  ASSERT_TRUE(PacketHandler::Instance().DoAction(kTextShow, TextShow("GM", "hello")));
  engine::log::Capture log;
  DrainReceiveQueue();
  EXPECT_TRUE(log.Contains("<color=white>[UserTextShow]GM : hello</color>")) << log.All();
  PacketHandler::Reset();
}

TEST(UserTextShow, ReachesTheConsoleOnlyWithASenderAndAText) {
  ConsoleClient client;
  PacketTable table;
  table.AddAction(NT::MAIN_COMMAND_USER, NT::SUB_CMD_USER_S2C_USER_TEXT_SHOW, PacketHandler::OnUserTextShow);
  table.InitHandler();
  const std::string before = client.console->Log();
  // All three frames are accepted into the queue. The handler drops the two with an empty sender
  // or an empty text, so the log grows by a single line.
  for (auto [sender, text] : std::initializer_list<std::pair<std::string, std::string>>{
           {"", "text"}, {"GM", ""}, {"GM", "hello"}})
    ASSERT_TRUE(table.DoAction(kTextShow, TextShow(sender, text)));
  DrainReceiveQueue();
  EXPECT_EQ(client.console->Log(), before + "<color=white>[UserTextShow]GM : hello</color>\n");
}

TEST(CommandMessage, PressesOfItsButtonStillSendOneCommandForOneEndOfEditing) {
  NetClient client;
  loopback::GameServer server;
  server.ExpectConnect().Expect<NT::C2S_User_GM_Command>(
      [](const NT::C2S_User_GM_Command& m) { EXPECT_EQ(ReadText(m.Command()), "/additem 1 100"); });
  server.Start();
  ConnectLogin(client, server);

  engine::Object* object = engine::Object::Create("CommandMessage");
  auto& field = engine::ui::MakeInputField(object, "Input");
  auto* message = object->AddComponent<Console::CommandMessage>();
  // The field is handed over before the step, so the component already has it when it starts.
  message->_inputField = field.GetHandle<engine::ui::InputField>();
  client.world.Step();
  // The presses come before the text is submitted. If each added a listener of its own, the one
  // submit below would send three commands instead of one.
  for (int press = 0; press < 3; ++press) message->OnClickInputButton();
  field.TypeText("/additem 1 100");
  field.Submit();
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  // The condition stays false, so this pumps for the full 200 milliseconds and gives surplus
  // commands time to arrive before they are counted.
  client.Pump([] { return false; }, std::chrono::milliseconds(200));
  size_t commands = 0;
  // The comparison adds 1 for a command frame and 0 for the others, such as those of the
  // connection.
  for (const auto& frame : server.Received()) commands += frame.id == MessageTraits<NT::C2S_User_GM_Command>::id;
  EXPECT_EQ(commands, 1u);
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
}

}  // namespace
}  // namespace tavoril
