#pragma once
// The loopback game server's matched battle: the sample player's match from the lobby's battle
// button to the result, served as the battle's server would serve it. Every request is checked
// field by field; a request out of order or with a wrong field is answered with nothing, so the
// client stalls there and the server names it.
#include <string>
#include <vector>

#include "testing/loopback_game_server.h"

namespace loopback_server {

// Adds the match's serving step after the sign-in's; `mismatches` collects what did not hold.
void AddMatch(tavoril::loopback::GameServer& server, std::vector<std::string>& mismatches);
// The same answers, request by request, for a server of the caller's own.
tavoril::loopback::GameServer::Serve MatchServing(std::vector<std::string>& mismatches);

}  // namespace loopback_server
