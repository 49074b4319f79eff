#pragma once
// The loopback game server's maze battle: the sample player's replay of a stage he has cleared,
// from the stage's enter button to the result, served as the maze's server would serve it. The
// client fights each round itself; the server deals the cards, keeps the hand and board that the
// card setup rearranges, creates the round's monsters and answers the reports. Every request is
// checked field by field; a request out of order or with a wrong field is answered with nothing,
// so the client stalls there and the server names it.
#include <string>
#include <vector>

#include "testing/loopback_game_server.h"
#include "testing/user_load_reply.h"

namespace loopback_server {

// The stage the player has cleared and replays, and the maze tickets he holds before it.
inline constexpr int32_t kMazeStage = 10001;
inline constexpr int32_t kMazeTickets = 3;

// The maze player's state on top of the sample player's: the maze theme, his cleared stage, his tickets.
void AddMazeProgress(tavoril::loopback::UserLoadDescription& player);

// Adds the maze's serving step after the sign-in's; `mismatches` collects what did not hold.
void AddMaze(tavoril::loopback::GameServer& server, std::vector<std::string>& mismatches);

}  // namespace loopback_server
