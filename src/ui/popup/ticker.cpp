/*
 * Shows a text by activating the object, and hides it again from a delayed callback started in
 * OnEnable.
 */
#include "ui/popup/ticker.h"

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
  engine::Handle<Ticker> self = GetHandle<Ticker>();
  // If show 1 is hidden early and show 2 begins, the first callback holds 1, finds 2 and does
  // nothing.
  int show = ++shows_;
  CoroutineEx::StartWaitThenCallback(kShowSeconds, [self, show] {
    if (auto* t = self.get(); t && t->shows_ == show) t->Disable();
  });
}

}  // namespace tavoril
