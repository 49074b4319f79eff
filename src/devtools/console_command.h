/*
 * Defines the interface the console calls through and the commands built on it. Each CreateCommand
 * goes through Make, which constructs the command, registers it and returns the shared pointer.
 * The console's table shares ownership of what it accepts, so a caller may drop the result.
 */
#pragma once
// The console's commands: each parses its own words (the command word first) and answers in the
// console's log.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/graphic.h"

namespace tavoril::Console {

class ConsoleCommand : public std::enable_shared_from_this<ConsoleCommand> {
 public:
  virtual ~ConsoleCommand() = default;

  std::string Name;
  // The word typed to run the command and its key in the console's table; the other texts are only
  // for help to print.
  std::string Command;
  std::string Description;
  std::string Help;
  std::string Example;

  // args[0] is the command word, and later entries may be empty where the line had repeated white
  // space.
  virtual void RunCommand(const std::vector<std::string>& args) = 0;
  void AddCommandToConsole();

 protected:
  template <typename T>
  static std::shared_ptr<T> Make() {
    // Registration needs an owning shared_ptr, so it follows make_shared and cannot move into the
    // constructor.
    auto command = std::make_shared<T>();
    command->AddCommandToConsole();
    return command;
  }
};

class CommandHelp final : public ConsoleCommand {
 public:
  CommandHelp();
  void RunCommand(const std::vector<std::string>& args) override;
  static std::shared_ptr<CommandHelp> CreateCommand() { return Make<CommandHelp>(); }
};

class CommandGetKeyValue final : public ConsoleCommand {
 public:
  CommandGetKeyValue();
  void RunCommand(const std::vector<std::string>& args) override;
  static std::shared_ptr<CommandGetKeyValue> CreateCommand() { return Make<CommandGetKeyValue>(); }
};

class CommandNetRequest final : public ConsoleCommand {
 public:
  CommandNetRequest();
  void RunCommand(const std::vector<std::string>& args) override;
  static std::shared_ptr<CommandNetRequest> CreateCommand() { return Make<CommandNetRequest>(); }
};

class CommandLoadScene final : public ConsoleCommand {
 public:
  CommandLoadScene();
  void RunCommand(const std::vector<std::string>& args) override;
  static std::shared_ptr<CommandLoadScene> CreateCommand() { return Make<CommandLoadScene>(); }
};

class CommandSceneList final : public ConsoleCommand {
 public:
  CommandSceneList();
  void RunCommand(const std::vector<std::string>& args) override;
  static std::shared_ptr<CommandSceneList> CreateCommand() { return Make<CommandSceneList>(); }
};

class CommandClearConsole final : public ConsoleCommand {
 public:
  CommandClearConsole();
  void RunCommand(const std::vector<std::string>& args) override;
  static std::shared_ptr<CommandClearConsole> CreateCommand() { return Make<CommandClearConsole>(); }

  // Set by the console after creation: the log to reset and the text it goes back to.
  engine::Handle<engine::ui::Text> ConsoleTextRef;
  std::string ConsoleStartingInfo;
};

}  // namespace tavoril::Console
