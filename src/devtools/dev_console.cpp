/*
 * Runs the developer console from typed line to answer. Ending an edit calls OnSend, which echoes
 * the line, splits it into words, looks the first one up in the command table and lets that
 * command answer through the static log call. The current console and the table are static, so
 * commands and network code reach the log without holding a console. Awake claims that static
 * place; Start then writes the banner, wires the widgets and registers the commands.
 */
#include "devtools/dev_console.h"

#include <algorithm>

#include "battle/screen/battle_ui.h"
#include "devtools/console_command.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/templates.h"
#include "net/net_hooks.h"

namespace tavoril::Console {

namespace {

std::string Colored(std::string_view color, std::string_view text) {
  return "<color=" + std::string(color) + ">" + std::string(text) + "</color>";
}

// A fixed ASCII set, independent of the locale; bytes of multi-byte UTF-8 characters never match
// it.
bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The battle screen's console button opens the live console.
const bool battleHookSet = [] {
  // The console is looked up on each call, so the hook can be set before one exists and does
  // nothing while there is none.
  BattleUI::openConsole = [] {
    if (DevConsole* console = DevConsole::Instance()) console->OpenColsole();
  };
  return true;
}();

}  // namespace

const std::string DevConsole::NotRecognized = "Command not " + Colored(WarningColor, "recognized");
const std::string DevConsole::ParametersAmount = "Wrong " + Colored(WarningColor, "amount of parameters");
const std::string DevConsole::TypeNotSupported = "Type of command " + Colored(WarningColor, "not supported");
const std::string DevConsole::SceneNotFound = "Scene " + Colored(WarningColor, "not found") +
                                              ". Make sure that you have placed it inside " +
                                              Colored(WarningColor, "build settings");
const std::string DevConsole::ClipboardCleared = "\nConsole clipboard " + Colored(OptionalColor, "cleared");

std::vector<std::string> SplitWords(std::string_view input) {
  // Starts with one empty word, so the result is never empty and front() is valid even for empty
  // input. "get  x" with two spaces gives "get", "", "x".
  std::vector<std::string> words(1);
  for (char c : input) {
    if (IsWhiteSpace(c))
      words.emplace_back();
    else
      words.back() += c;
  }
  return words;
}

std::string StartBanner() {
  const std::string rule(81, '-');
  return rule + "\n" + "<size=30><color=#F9F0E6>Developer Console</color></size> \n" + rule + "\n\n" +
         "Type <color=orange>help</color> for list of available commands. \n" +
         "Type <color=orange>help <command></color> for command details. \n" + " \n \n ";
}

ConsoleCommand* DevConsole::FindCommand(std::string_view word) {
  for (auto& [name, command] : commands_)
    if (name == word) return command.get();
  // The table keeps ownership; a pointer found above is good only while its entry stays in the
  // table.
  return nullptr;
}

void DevConsole::AddCommandsToConsole(const std::string& name, std::shared_ptr<ConsoleCommand> command) {
  // The first registration of a word wins; a later one is dropped without a message.
  if (!FindCommand(name)) commands_.emplace_back(name, std::move(command));
}

void DevConsole::AddStaticMessageToConsole(const std::string& msg) {
  if (DevConsole* console = Instance()) {
    console->AddMessageToConsole(msg);
    return;
  }
  engine::log::Info("console: {}", msg);
}

void DevConsole::Awake() {
  // While a console is alive, a second one leaves the instance, the table and the network hook as
  // they are.
  if (instance_) return;
  instance_ = GetHandle<DevConsole>();
  commands_.clear();  // the words of a console that is gone served its log
  engine::World::Current().DontDestroyOnLoad(&GetObject());
  // Goes through the static call and captures no console, so the hook stays usable after this one
  // is destroyed.
  NetHooks::AddConsoleMessage = [](const std::string& line) { AddStaticMessageToConsole(line); };
}

void DevConsole::Start() {
  // A negative size is raised to 0 first; cast directly to size_t it would become a huge length.
  _clipboard.assign(static_cast<size_t>(std::max(_clipboardSize, 0)), std::string());
  if (_consoleCanvas) _consoleCanvas->GetObject().SetActive(false);
  if (_consoleText) _consoleText->SetText(StartBanner());
  if (_consoleInput) _consoleInput->onEndEdit.AddListener([this](const std::string&) { OnSend(); });
  if (_togleButton) _togleButton->onClick.AddListener([this] { OnTogle(); });
  // Has to follow the banner: the clear command captures the log's text at this point as the text
  // to return to.
  CreateCommands();
}

void DevConsole::CreateCommands() {
  CommandHelp::CreateCommand();
  CommandGetKeyValue::CreateCommand();
  CommandNetRequest::CreateCommand();
  CommandLoadScene::CreateCommand();
  CommandSceneList::CreateCommand();
  auto clear = CommandClearConsole::CreateCommand();
  clear->ConsoleTextRef = _consoleText;
  clear->ConsoleStartingInfo = _consoleText ? _consoleText->GetText() : std::string();
}

std::string DevConsole::Log() const { return _consoleText ? _consoleText->GetText() : std::string(); }

void DevConsole::AddMessageToConsole(const std::string& msg) {
  // Rewrites the full text for each line, so the cost grows with the log until clear resets it.
  if (_consoleText) _consoleText->SetText(_consoleText->GetText() + msg + "\n");
}

void DevConsole::OnSend() {
  if (!_consoleInput) return;
  const std::string input = _consoleInput->GetText();
  if (input.empty()) return;
  // Echoed before it is parsed, so the answer stands below the line that asked for it.
  AddMessageToConsole(input);
  ParseInput(input);
  _consoleInput->SetTextWithoutNotify("");
}

void DevConsole::OnTogle() {
  // Despite its name this only hides the canvas and drops any half-typed input; a second press
  // does not show it again.
  if (_consoleCanvas) _consoleCanvas->GetObject().SetActive(false);
  if (_consoleInput) _consoleInput->SetTextWithoutNotify("");
}

void DevConsole::ParseInput(const std::string& input) {
  if (std::all_of(input.begin(), input.end(), IsWhiteSpace)) {
    AddMessageToConsole(NotRecognized);
    return;
  }
  const std::vector<std::string> words = SplitWords(input);
  // The command word must be the very first character run: " help" with a leading space has an
  // empty first word and is not recognized.
  if (ConsoleCommand* command = FindCommand(words.front()))
    command->RunCommand(words);
  else
    AddMessageToConsole(NotRecognized);
  StartRoutine(ScrollDown());
}

engine::Routine DevConsole::ScrollDown() {
  // The wait comes after the command has written its answer; then only the vertical position
  // changes and the horizontal one is kept.
  co_await engine::Seconds(0.1);
  if (_scrollRect) _scrollRect->SetNormalizedPosition({_scrollRect->NormalizedPosition().x, 0});
}

void DevConsole::StoreCommandInTheClipboard(const std::string& command) {
  if (_clipboardSize < 1 || _clipboard.empty()) return;
  _clipboard[static_cast<size_t>(_clipboardIndexer)] = command;
  // The index moves to the next slot until the last one is filled, which empties the whole buffer
  // and restarts at 0. With 3 slots, the third command triggers that. The index stays in range
  // only if the size is not changed after Start.
  if (_clipboardIndexer < _clipboardSize - 1) {
    _clipboardCursor = ++_clipboardIndexer;
    return;
  }
  _clipboardIndexer = _clipboardCursor = 0;
  std::fill(_clipboard.begin(), _clipboard.end(), std::string());
  AddMessageToConsole(ClipboardCleared);
}

namespace {

using namespace engine::ui;

// "Console/DevConsole": the log in a scroll view above the input line, a toggle that hides it.
engine::Object* BuildDevConsole(engine::Object* parent) {
  // Start reads the handles and the clipboard size set below, so they have to be in place before
  // it runs.
  engine::Object* root = engine::Object::Create("DevConsole", parent);
  auto* console = root->AddComponent<DevConsole>();
  Canvas& canvas = MakeCanvas(root, "ConsoleCanvas", 100);
  ScrollRect& scroll = MakeScrollView(&canvas.GetObject(), "ConsoleScroll");
  console->_scrollRect = scroll.GetHandle<ScrollRect>();
  console->_consoleText = MakeText(&scroll.content->GetObject(), "ConsoleText").GetHandle<Text>();
  InputField& input = MakeInputField(&canvas.GetObject(), "ConsoleInput");
  console->_consoleInput = input.GetHandle<InputField>();
  console->_inputText = input.textComponent;
  console->_togleButton = MakeButton(&canvas.GetObject(), "TogleButton", "X").GetHandle<Button>();
  console->_consoleCanvas = canvas.GetHandle<Canvas>();
  console->_clipboardSize = 32;
  return root;
}
REGISTER_TEMPLATE("Console/DevConsole", BuildDevConsole);

}  // namespace

}  // namespace tavoril::Console
