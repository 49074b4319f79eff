#pragma once
// Components that animate materials: the hologram glitch and the full-screen scan pass.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"

namespace tavoril {

class GlitchControl final : public engine::Component {
 public:
  float glitchChance = 0.1f;
  float glitchLoopWait = 0.1f;  // seconds between checks
  engine::render::Material* hologramMaterial = nullptr;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine GlitchLoop();
};

// A full-screen image pass: each camera image goes to the output through the scan material.
class ScanEffectThreshold final : public engine::Component {
 public:
  struct Pass {
    std::string source, destination;  // image names
    const engine::render::Material* material = nullptr;
  };
  engine::render::Material* scaneEffectMat = nullptr;

  // Called with each image the camera renders; nothing without a material.
  void OnRenderImage(const std::string& source, const std::string& destination);
  const std::vector<Pass>& Passes() const { return passes_; }

 private:
  std::vector<Pass> passes_;
};

}  // namespace tavoril
