#pragma once
// A component of the deck screen that holds nothing and does nothing; the screen carries it.
#include "engine/core/object.h"

namespace tavoril {

class DeckSettingInfo final : public engine::Component {};

}  // namespace tavoril
