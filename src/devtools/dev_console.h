#pragma once
// The developer console: a rich-text log, an input line and a table of word commands. It lives
// on an object that survives scene changes; nothing in the game opens its canvas.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/builders.h"

namespace tavoril::Console {

class ConsoleCommand;

class DevConsole final : public engine::Component {
 public:
  static constexpr std::string_view RequiredColor = "#FA8072";
  static constexpr std::string_view OptionalColor = "#00FF7F";
  static constexpr std::string_view WarningColor = "#ffcc00";
  static constexpr std::string_view ExecutedColor = "#e600e6";
  static const std::string NotRecognized;
  static const std::string ParametersAmount;
  static const std::string TypeNotSupported;
  static const std::string SceneNotFound;
  static const std::string ClipboardCleared;

  // The console in use; empty once it is gone.
  static DevConsole* Instance() { return instance_.get(); }
  // Command words in registration order; case-sensitive.
  static const std::vector<std::pair<std::string, std::shared_ptr<ConsoleCommand>>>& Commands() { return commands_; }
  static ConsoleCommand* FindCommand(std::string_view word);
  // Adds the command only when its word is not registered yet.
  static void AddCommandsToConsole(const std::string& name, std::shared_ptr<ConsoleCommand> command);
  // Appends to the console in use; without one the line goes to the developer log only.
  static void AddStaticMessageToConsole(const std::string& msg);

  engine::Handle<engine::ui::Canvas> _consoleCanvas;
  engine::Handle<engine::ui::ScrollRect> _scrollRect;
  engine::Handle<engine::ui::Text> _consoleText;
  engine::Handle<engine::ui::Button> _togleButton;
  engine::Handle<engine::ui::Text> _inputText;
  engine::Handle<engine::ui::InputField> _consoleInput;
  int32_t _clipboardSize = 0;

  void AddMessageToConsole(const std::string& msg);
  void OnSend();
  void OnTogle();
  void OpenColsole() {}
  void ParseInput(const std::string& input);
  engine::Routine ScrollDown();
  void CreateCommands();
  void StoreCommandInTheClipboard(const std::string& command);

  const std::vector<std::string>& Clipboard() const { return _clipboard; }
  std::string Log() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  static inline engine::Handle<DevConsole> instance_;
  static inline std::vector<std::pair<std::string, std::shared_ptr<ConsoleCommand>>> commands_;

  std::vector<std::string> _clipboard;
  int32_t _clipboardIndexer = 0;
  int32_t _clipboardCursor = 0;
};

// The input split at every white-space character, empty words kept.
std::vector<std::string> SplitWords(std::string_view input);
// The log text a console shows after it starts.
std::string StartBanner();

}  // namespace tavoril::Console
