#pragma once
// What the runner's battle jobs watch alike: the active scene, the battle's state and round as they
// change, where a battle stood when the road stalled, and the linger back in the lobby.
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace client {

bool IsActive(const engine::World& world, std::string_view scene);

// Logs the battle's state and round (with its fighters) when either differs from `state` and
// `round`, which then take the new values. Nothing without a battle.
void LogBattleStateChange(double now, int& state, int& round);

// The job, the scene, a scene change loading, and the battle's state and round when there is a
// battle.
std::string WhereTheBattleStands(const engine::World& world, std::string_view job);

// True once the road, back in the lobby from its battle, has lingered there `seconds`; `back` and
// `backAt` keep whether and when it came back.
bool LingeredInLobby(bool inBattle, bool inLobby, double now, double seconds, bool& back, double& backAt);

}  // namespace client
