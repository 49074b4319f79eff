#pragma once
// The deck page's part of "UI/LobbyUI": built into the hub's page 1.
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace tavoril {

class LobbyDeckInfo;
class LobbyPanelHolder;

void BuildDeckPage(engine::Object* page, LobbyPanelHolder& hub);
// A grid of cells of `cellSize`, six a row, its top-left corner `top` below its parent's.
engine::Handle<engine::Object> CellGrid(engine::Object* parent, std::string_view name, engine::Vec2 cellSize,
                                        float top, float width, int rows);
// The emoticon tab's part of the deck page, into the tab's content.
void BuildEmoticonPage(engine::Object* tab, LobbyDeckInfo& page);

}  // namespace tavoril
