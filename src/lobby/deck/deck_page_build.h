#pragma once
// The deck page's part of "UI/LobbyUI": built into the hub's page 1.
#include "engine/core/object.h"

namespace tavoril {

class LobbyPanelHolder;

void BuildDeckPage(engine::Object* page, LobbyPanelHolder& hub);

}  // namespace tavoril
