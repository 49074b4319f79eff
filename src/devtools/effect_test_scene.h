#pragma once
// The effect test scene's object ("EffectTestScene", a development scene opened straight): it brings
// the application root up at its start, as the scenes opened without "AppInit" do.
#include <string_view>

#include "engine/core/object.h"

namespace tavoril {

class EffectTestScene final : public engine::Component {
 public:
  static constexpr std::string_view kSceneName = "EffectTestScene";

 protected:
  void Start() override;
};

}  // namespace tavoril
