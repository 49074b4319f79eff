/*
 * Implements the console's words. The console splits a typed line and hands all words to
 * RunCommand, so args[0] is the command itself and parameters start at args[1]. Every command
 * checks the word count and answers through the static log call, returning early with one of the
 * console's ready-made messages when the input does not fit. Constructors only fill in the texts
 * that help prints; registration follows once a shared pointer owns the object.
 */
#include "devtools/console_command.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fmt/format.h>

#include "app/device_config_manager.h"
#include "devtools/dev_console.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "net/network_manager.h"

namespace tavoril::Console {

namespace {

void Log(const std::string& line) { DevConsole::AddStaticMessageToConsole(line); }

std::string Colored(std::string_view color, std::string_view text) {
  return "<color=" + std::string(color) + ">" + std::string(text) + "</color>";
}

// The scene a loadScene argument names: digits are an index into the registered scenes.
std::optional<std::string> SceneOf(const std::string& argument) {
  auto& world = engine::World::Current();
  // An empty argument passes this test too, since all_of holds for an empty range, and is turned
  // away below; "loadScene " with a trailing space produces one. A sign is not a digit, so "-1" is
  // looked up as a scene name.
  if (!std::all_of(argument.begin(), argument.end(), [](unsigned char c) { return std::isdigit(c); }))
    return world.IsSceneRegistered(argument) ? std::optional(argument) : std::nullopt;
  int32_t index = 0;
  const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
  // from_chars reports a number too large for int32_t as an error instead of wrapping, so it ends
  // as an unknown scene. Leading zeros are accepted: "007" gives 7.
  if (argument.empty() || error != std::errc() || end != argument.data() + argument.size()) return std::nullopt;
  const std::vector<std::string> scenes = world.RegisteredScenes();
  // Only digits were parsed, so index is not negative and the cast keeps its value. With 3 scenes,
  // 0 to 2 are valid.
  if (static_cast<size_t>(index) >= scenes.size()) return std::nullopt;
  return scenes[static_cast<size_t>(index)];
}

}  // namespace

// shared_from_this needs a shared_ptr that already owns the object; called from a constructor it
// would throw std::bad_weak_ptr.
void ConsoleCommand::AddCommandToConsole() { DevConsole::AddCommandsToConsole(Command, shared_from_this()); }

CommandHelp::CommandHelp() {
  Name = "Help";
  Command = "help";
  Description = "Returns description for specified command (or all available commands if parameter is not specified)";
  Help = "Syntax: help <command name> \n" + Colored(DevConsole::OptionalColor, "<command name>") + " is optional";
  Example = "help set";
}

void CommandHelp::RunCommand(const std::vector<std::string>& args) {
  if (args.size() == 1) {
    Log(std::string(50, '-'));
    Log("Available commands");
    int number = 1;
    for (const auto& [word, command] : DevConsole::Commands()) Log(fmt::format("{}) {}", number++, word));
    return;
  }
  ConsoleCommand* command = DevConsole::FindCommand(args[1]);
  if (args.size() == 2 && command) {
    Log(std::string(50, '-'));
    Log("<b>Title of command</b>");
    Log(command->Name + "\n");
    Log("<b>Description</b>");
    Log(command->Description + "\n");
    Log("<b>Usage</b>");
    Log(command->Help + "\n");
    Log("<b>Example</b>");
    Log(command->Example + "\n");
    return;
  }
  // Reached with an unknown name or with too many words: "help get int" finds get and reports the
  // parameter count, "help foo" reports an unrecognized command.
  Log(command ? DevConsole::ParametersAmount : DevConsole::NotRecognized);
}

CommandGetKeyValue::CommandGetKeyValue() {
  Name = "Get key value";
  Command = "get";
  Description = "Returns value that is being held by specified key.";
  Help = "Syntax: get <type> <key> \n" + Colored(DevConsole::RequiredColor, "All parameters are required!");
  Example = "get int money";
}

void CommandGetKeyValue::RunCommand(const std::vector<std::string>& args) {
  // Empty words count as well: "get  int money" with two spaces arrives as 4 words and is refused.
  if (args.size() != 3) {
    Log(DevConsole::ParametersAmount);
    return;
  }
  std::string type = args[1];
  // Only the type ignores case; the key in args[2] is used as typed. The unsigned char parameter
  // keeps tolower defined for bytes above 127.
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  // The preferences file only: tokens live in the credential store and never reach the log.
  auto& prefs = DeviceConfigManager::Instance().Preferences();
  std::string value;
  if (type == "int")
    value = fmt::format("{}", prefs.GetInt(args[2], 0));
  else if (type == "float")
    value = fmt::format("{}", prefs.GetFloat(args[2], 0));
  else if (type == "string")
    value = prefs.GetString(args[2], "");
  else {
    Log(DevConsole::TypeNotSupported);
    return;
  }
  Log(Colored(DevConsole::WarningColor, "returned value ->") + " " + value);
}

CommandNetRequest::CommandNetRequest() {
  Name = "Network Command Request";
  Command = "net";
  Description = "Send the command to the server.";
  Help = "Syntax: net <command> <value> \n" + Colored(DevConsole::RequiredColor, "All parameters are required!");
  Example =
      "net card 0 : get all card \nnet cardlv [1~15] : set all card level [1~15] \nnet entermaze [mapid] : enter "
      "maze [id]";
}

void CommandNetRequest::RunCommand(const std::vector<std::string>& args) {
  // Only the command word is required; the value may be absent, so two words are enough.
  if (args.size() < 2) {
    Log(DevConsole::TypeNotSupported);
    return;
  }
  // The remaining words are joined again behind a slash: "net card 0" becomes "/card 0". Empty
  // words survive, so a doubled space between values is sent as two spaces.
  std::string command = "/" + args[1];
  for (size_t i = 2; i < args.size(); ++i) command += " " + args[i];
  if (NetworkManager::Instance()->ReqSendCommand(command)) {
    Log(Colored(DevConsole::RequiredColor, " Sended ") + " : " + command);
    return;
  }
  engine::log::Warn("console: server command not sent: {}", command);
  Log(Colored(DevConsole::WarningColor, " Not sent ") + " : " + command);
}

CommandLoadScene::CommandLoadScene() {
  Name = "Load Scene";
  Command = "loadScene";
  Description = "Loads specified level (scene). Scene name/id must be valid!";
  Help = "Syntax: loadScene <scene name or Id> \n" + Colored(DevConsole::RequiredColor, "<scene name or Id>") +
         " is required!";
  Example = "loadScene 3, loadScene Test";
}

void CommandLoadScene::RunCommand(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    Log(DevConsole::ParametersAmount);
    return;
  }
  const std::optional<std::string> scene = SceneOf(args[1]);
  // Unknown names and indexes out of range both stop here, so the engine is asked only for a
  // registered scene.
  if (!scene) {
    Log(DevConsole::SceneNotFound);
    return;
  }
  Log(Colored(DevConsole::ExecutedColor, "Executing") + " scene change command..");
  // Straight to the engine: no loading screen and no clean-up of the scene manager.
  engine::World::Current().LoadSceneAsync(*scene);
}

CommandSceneList::CommandSceneList() {
  Name = "Scene list";
  Command = "sceneList";
  Description = "Returns list of available scenes and their corresponding Id's.";
  Help = "Syntax: sceneList";
  Example = "sceneList";
}

void CommandSceneList::RunCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    Log(DevConsole::ParametersAmount);
    return;
  }
  Log("\n" + Colored(DevConsole::ExecutedColor, "List of available scenes"));
  // Counts from 0, unlike the list in help, because loadScene takes these numbers as indexes into
  // RegisteredScenes.
  int index = 0;
  for (const std::string& scene : engine::World::Current().RegisteredScenes()) Log(fmt::format("{}) {}", index++, scene));
}

CommandClearConsole::CommandClearConsole() {
  Name = "Clear console terminal";
  Command = "clear";
  Description = "Removes all commands data from the window.";
  Help = "Syntax: clear";
  Example = "clear";
}

void CommandClearConsole::RunCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    Log(DevConsole::ParametersAmount);
    return;
  }
  // Replaces the whole log, including the echo of the word clear itself. Both fields are filled in
  // after registration; until then the empty handle makes this do nothing.
  if (ConsoleTextRef) ConsoleTextRef->SetText(ConsoleStartingInfo);
}

}  // namespace tavoril::Console
