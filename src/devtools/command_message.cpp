/*
 * Forwards finished text unchanged, without the leading slash the console's net command adds, and
 * remembers the subscribed field so a replaced one gets its own listener.
 */
#include "devtools/command_message.h"

#include "engine/core/log.h"
#include "net/network_manager.h"

namespace tavoril::Console {

void CommandMessage::OnClickInputButton() {
  if (!_inputField || subscribed_.get() == _inputField.get()) return;
  subscribed_ = _inputField;
  _inputField->onEndEdit.AddListener([](const std::string& text) {
    if (!NetworkManager::Instance()->ReqSendCommand(text)) engine::log::Warn("server command not sent: {}", text);
  });
}

}  // namespace tavoril::Console
