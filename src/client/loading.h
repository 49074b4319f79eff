#pragma once
// Marks a scene's loading object; it has no behaviour of its own.
#include "engine/core/object.h"

namespace tavoril {

class Loading final : public engine::Component {};

}  // namespace tavoril
