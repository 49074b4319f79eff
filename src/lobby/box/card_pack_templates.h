#pragma once
// The box slot's layout, made by the hub's template.
#include <string_view>

#include "engine/core/object.h"

namespace tavoril {

class LobbyCardPackSlot;

// A slot of 240 x 200 under `parent`: its background, box picture, state marks and texts, and a
// button beneath them that opens the box popup.
LobbyCardPackSlot& MakeCardPackSlot(engine::Object* parent, std::string_view name);

}  // namespace tavoril
