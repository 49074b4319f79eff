#pragma once
// The battle scene's objects, as the scene "BattleScene" builds them.
#include <string_view>

namespace tavoril {

class BattleUI;

inline constexpr std::string_view kBattleUITemplate = "UI/BattleUI";

// Into the scene being built; the screen, or null without its template.
BattleUI* BuildBattleSceneObjects();

}  // namespace tavoril
