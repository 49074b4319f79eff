/*
 * Changes the context stream and the callback latch that both notifier bases keep.
 */
#include "devtools/controller_object.h"

namespace tavoril {

void NotifyState::Context(std::optional<std::string> text) {
  if (!text) {
    if (_contextSB) _contextSB.emplace();
    return;
  }
  // Positioned at the end, so later writes append instead of overwriting the text.
  _contextSB.emplace(std::move(*text), std::ios_base::out | std::ios_base::ate);
}

void NotifyState::Notifier(EventDelegate::VoidDelegate callback) {
  if (!callback) {
    _callback = nullptr;
    _lock = false;
    return;
  }
  if (_lock) return;
  _callback = std::move(callback);
  _lock = true;
}

}  // namespace tavoril
