/*
 * Flickers a hologram material at random moments, and records a pass for each camera image while a
 * scan material is set.
 */
#include "battle/field/effects/material_effects.h"

#include "engine/core/random.h"

namespace tavoril {

void GlitchControl::Awake() {
  if (auto* renderer = GetObject().GetComponent<engine::render::Renderer>()) hologramMaterial = renderer->GetMaterial();
}

void GlitchControl::Start() { StartRoutine(GlitchLoop()); }

engine::Routine GlitchControl::GlitchLoop() {
  while (true) {
    co_await engine::Seconds(glitchLoopWait);
    // By default a check every 0.1 seconds with a chance of 0.1 gives roughly one glitch per
    // second.
    if (!hologramMaterial || engine::Random::Range(0.0f, 1.0f) > glitchChance) continue;
    // The glow is read before it is dimmed and put back afterwards; otherwise each glitch would
    // leave it darker.
    const float glow = hologramMaterial->GetFloat("_GlowIntensity");
    hologramMaterial->SetFloat("_GlitchIntensity", engine::Random::Range(0.07f, 0.1f));
    hologramMaterial->SetFloat("_GlowIntensity", glow * engine::Random::Range(0.14f, 0.44f));
    co_await engine::Seconds(engine::Random::Range(0.05f, 0.1f));
    if (!hologramMaterial) continue;
    hologramMaterial->SetFloat("_GlitchIntensity", 0);
    hologramMaterial->SetFloat("_GlowIntensity", glow);
  }
}

void ScanEffectThreshold::OnRenderImage(const std::string& source, const std::string& destination) {
  if (scaneEffectMat) passes_.push_back({source, destination, scaneEffectMat});
}

}  // namespace tavoril
