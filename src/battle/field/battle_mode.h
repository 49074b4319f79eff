#pragma once
// The three tests that tell a replayed round from a client-run one. They differ in the tutorial,
// which runs its fights on the client inside a player-against-player zone, so each rule calls the
// one it is written for.
namespace tavoril {

// The zone is a maze (PVE) zone.
bool IsPveZone();
// The client runs the fight itself.
bool IsSimulated();
// The client keeps the grid marks and finishes dashes and revivals itself: in a maze, and in any
// fight it runs, such as the tutorial's.
bool IsClientRunFight();
bool IsTutorial();
// The developer simulator's scene is the active one: its fights report nothing to a server.
bool IsSimulatorScene();

}  // namespace tavoril
