#pragma once
// The effect test scene's object. Its start hook brings the application up only inside the
// editor, which a headless client never is, so starting does nothing here.
#include "engine/core/object.h"

namespace tavoril {

class EffectTestScene final : public engine::Component {};

}  // namespace tavoril
