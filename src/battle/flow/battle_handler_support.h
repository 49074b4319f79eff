#pragma once
// What the battle's receive handlers share: reading a message as the handler's type and handing
// it on to the battle's manager, held in order with the others while the battle scene loads.
#include <optional>

#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "engine/core/log.h"
#include "net/handler_rows.h"
#include "net/packet_handler.h"
#include "protocol/messages.h"

namespace tavoril::battle_handlers {

// The message as T; one of another type is logged and reads as none.
template <typename T>
std::optional<MessageView<T>> Read(const ReceivedMessage& message) {
  auto view = message.As<T>();
  if (!view) engine::log::Warn("packet {:#06x} is not the handler's message", message.Id());
  return view;
}

// Runs `apply(manager, view)` on the battle's manager; the view keeps the message alive while held.
template <typename T, typename Apply>
void Forward(const ReceivedMessage& message, Apply apply) {
  auto view = Read<T>(message);
  if (!view) return;
  BattleZoneHandlers::WithBattleManager(message.Id(),
                                        [view = *view, apply](BattleManager& bm) { apply(bm, view); });
}

// A handler that hands its message to one of the manager's operations.
template <typename T>
FunctionPtr ForwardTo(void (BattleManager::*operation)(const T&)) {
  return [operation](const ReceivedMessage& message) {
    Forward<T>(message, [operation](BattleManager& bm, const MessageView<T>& m) { (bm.*operation)(*m); });
  };
}

}  // namespace tavoril::battle_handlers
