/*
 * Runs three independent screen-driven components: an alpha that climbs and falls on a UI shadow,
 * a ring of effect copies shown in turn at each press, and a press-to-walk order for a navigation
 * agent. They share no state; each does its work in its own Update and skips the frame when a
 * handle it needs is empty. The touch ring is filled in Start, and its Update relies on that list.
 */
#include "battle/field/effects/screen_effects.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/scene/templates.h"
#include "engine/ui/event_system.h"

namespace tavoril {

void UIEffectShadowController::OnEnable() {
  if (auto* shadow = UIEffectShadow.get()) shadow->effectColor.a = 0;
  BackPlay = false;
}

void UIEffectShadowController::Update() {
  auto* shadow = UIEffectShadow.get();
  if (!shadow || EffectTime <= 0) return;
  // One direction takes half of EffectTime, so with EffectTime 1 a frame of 0.1 seconds moves the
  // alpha by 0.2.
  const float d = engine::Time().deltaTime / (EffectTime / 2);
  float& alpha = shadow->effectColor.a;
  if (!BackPlay) {
    alpha = std::min(alpha + d, 1.0f);
    if (alpha >= 1) BackPlay = true;
  } else {
    alpha = std::max(alpha - d, 0.0f);
    if (alpha <= 0) BackPlay = false;
  }
}

void TouchEffect::Start() {
  TouchEffectList.clear();
  for (int i = 0; i < kCopies; ++i) {
    engine::Object* copy = engine::Templates::Instantiate(TouchEffectObj, &GetObject());
    if (!copy) break;
    copy->SetActive(false);
    TouchEffectList.push_back(copy->GetHandle());
  }
  touchEffectIndex = 0;
}

void TouchEffect::Update() {
  if (!engine::ui::Input::PointerDownThisFrame() || TouchEffectList.empty()) return;
  auto* cam = camera.get();
  if (!cam) return;
  // The empty list was ruled out above, so this modulo cannot divide by zero; it brings an index
  // past the end of the list back into range.
  touchEffectIndex %= static_cast<int>(TouchEffectList.size());
  if (engine::Object* copy = TouchEffectList[touchEffectIndex].get()) {
    const engine::Vec2 touch = engine::ui::Input::PointerPosition();
    copy->SetActive(false);
    copy->SetPosition(cam->ScreenToWorldPoint({touch.x, touch.y, kDepth}));
    copy->SetActive(true);  // shown again, so its effect starts over
  }
  touchEffectIndex = (touchEffectIndex + 1) % static_cast<int>(TouchEffectList.size());
}

void PlayerController::Update() {
  if (!engine::ui::Input::PointerDownThisFrame()) return;
  auto* navAgent = agent.get();
  auto* cam = engine::Camera::Main();
  if (!navAgent || !cam) return;
  if (auto hit = engine::physics::Raycast(cam->ScreenPointToRay(engine::ui::Input::PointerPosition()), 1e6f))
    navAgent->SetDestination(hit->point);
}

}  // namespace tavoril
