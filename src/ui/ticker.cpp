/*
 * Shows a message by activating the object, whose OnEnable starts a wait of kShowSeconds that ends
 * in Disable.
 */
#include "ui/ticker.h"

#include "app/coroutine_ex.h"

namespace tavoril {

void Ticker::SetText(const std::string& message) {
  auto& t = GetObject().GetTransform();
  t.localRotation = engine::Quat::Identity();
  if (auto* label = text.get()) label->SetText(message);
  GetObject().SetActive(true);
  t.localPosition = engine::Vec3::Zero();
}

void Ticker::OnEnable() {
  // The wait may outlast the ticker, so the callback holds a handle and does nothing once the
  // ticker is gone.
  engine::Handle<Ticker> self = GetHandle<Ticker>();
  CoroutineEx::StartWaitThenCallback(kShowSeconds, [self] {
    if (auto* t = self.get()) t->Disable();
  });
}

}  // namespace tavoril
