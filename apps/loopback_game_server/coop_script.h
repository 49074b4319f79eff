#pragma once
// The loopback game server's cooperation battle: the sample player opens a numbered room from the
// cooperation screen, the server's partner joins it at once, and the two fight the sample's
// cooperation map round by round to its clear, served as the battle's server would serve it.
// Every request is checked field by field; a request out of order or with a wrong field is
// answered with nothing, so the client stalls there and the server names it.
#include <string>
#include <vector>

#include "testing/loopback_game_server.h"

namespace loopback_server {

// Adds the cooperation battle's serving step after the sign-in's; `mismatches` collects what did
// not hold.
void AddCoop(tavoril::loopback::GameServer& server, std::vector<std::string>& mismatches);

}  // namespace loopback_server
