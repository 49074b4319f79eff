// The server's text messages: shown in the developer console when there is one, else logged.
#include <string>

#include "data/string_util.h"
#include "engine/core/log.h"
#include "net/net_hooks.h"
#include "net/packet_handler.h"
#include "protocol/field_reads.h"

namespace tavoril {

void PacketHandler::OnUserTextShow(const ReceivedMessage& message) {
  auto show = message.As<NetworkTavoril::S2C_User_Text_Show>();
  if (!show) return;
  const std::string sender(ReadText((*show)->SSender()));
  const std::string text(ReadText((*show)->SText()));
  if (sender.empty() || text.empty()) return;
  const std::string line = StringUtil::Format("<color=white>[UserTextShow]{0} : {1}</color>", sender, text);
  if (NetHooks::AddConsoleMessage)
    NetHooks::AddConsoleMessage(line);
  else
    engine::log::Info("{}", line);
}

}  // namespace tavoril
