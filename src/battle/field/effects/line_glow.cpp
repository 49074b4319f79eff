/*
 * Pulses the emission of a line material between two limits, starting from the low one each time
 * the object is enabled after its first start. With 20 steps of 0.05 seconds, each rise or fall
 * takes about a second.
 */
#include "battle/field/effects/line_glow.h"

#include "ui/screen/ui_manager.h"

namespace tavoril {

void LineGlow::Awake() {
  if (auto* renderer = GetObject().GetComponent<engine::render::MeshRenderer>()) material = renderer->GetMaterial();
  UIManager::Instance()->lineGlow = GetObject().GetHandle();
}

void LineGlow::Start() {
  started_ = true;
  GetObject().SetActive(false);
}

void LineGlow::OnEnable() {
  // The first enable comes before Start hides the lines; the pulse begins when they are shown.
  if (started_) StartRoutine(Pulse());
}

void LineGlow::OnDestroy() {
  if (!UIManager::IsInstancing()) return;
  // Clears the registration only if it still points here, so another object's entry survives.
  if (auto& glow = UIManager::Instance()->lineGlow; glow.get() == &GetObject()) glow = {};
}

engine::Routine LineGlow::Pulse() {
  float value = kLow;
  bool rising = true;
  while (true) {
    if (material) material->SetFloat("_Emission", value);
    co_await engine::Seconds(kInterval);
    value += rising ? kStep : -kStep;
    // The tolerance absorbs rounding from repeated additions, which could otherwise add an extra
    // step past the limit.
    if (rising && value >= kHigh - 1e-4f) {
      value = kHigh;
      rising = false;
    } else if (!rising && value <= kLow + 1e-4f) {
      value = kLow;
      rising = true;
    }
  }
}

}  // namespace tavoril
