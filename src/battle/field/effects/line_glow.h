#pragma once
// The pulsing glow of the board's cell lines while cards are placed. It registers itself with
// the UI manager, which the battle shows and hides; it starts hidden.
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"

namespace tavoril {

class LineGlow final : public engine::Component {
 public:
  static constexpr float kLow = 0.2f, kHigh = 1.2f, kStep = 0.05f, kInterval = 0.05f;

  engine::render::Material* material = nullptr;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Routine Pulse();
  bool started_ = false;
};

}  // namespace tavoril
