#pragma once
// The battle scene's objects, as the scene "BattleScene" builds them.
#include <cstdint>
#include <string_view>

namespace tavoril {

class BattleUI;

inline constexpr std::string_view kBattleUITemplate = "UI/BattleUI";
// Characters a player may arrange on the board: one per lamp of the screen's arrangement row.
inline constexpr int32_t kSceneMaxArrangement = 5;

// Into the scene being built; the screen, or null without its template.
BattleUI* BuildBattleSceneObjects();

}  // namespace tavoril
