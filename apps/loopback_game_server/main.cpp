// The loopback game server as a process of its own, on a free port of 127.0.0.1, running the
// sample script: a guest signs in (a new guest receives its tokens) and loads its user data, a
// player past the tutorial whom the client takes to the lobby. With `--job match` the player
// then plays a matched battle (match_script.h); with `--job coop` a cooperation battle with the
// server's partner (coop_script.h); with `--job maze` it replays a maze stage (maze_script.h).
// Prints "port PORT"; ends once the client has closed the connection, or a step timed out.
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "coop_script.h"
#include "match_script.h"
#include "maze_script.h"

#include "testing/loopback_game_server.h"
#include "testing/user_load_reply.h"

namespace NT = NetworkTavoril;

namespace {

tavoril::loopback::UserLoadDescription SamplePlayer() {
  tavoril::loopback::UserLoadDescription d;
  d.nickName = "Sample";
  d.win = 12;
  d.lose = 7;
  d.cards = {{1001000, 2, 3}, {1002000, 1, 1}, {1003000, 1, 1}, {1004000, 1, 2},
             {1006000, 3, 4}, {1009000, 1, 1}, {1014000, 1, 1}, {1021000, 1, 1}};
  d.decks = {{1001000, 1002000, 1003000, 1004000, 1006000, 1009000, 1014000, 1021000}};
  d.userClass = 2;
  d.userLevel = 2;
  d.items = {{1, 12500}, {2, 340}, {21, 420}, {15, 150}, {13, 30}};
  d.postCount = 2;
  d.unreadPostCount = 1;
  d.boxes = {{0, 60000, 1, 0, 0, 0}};
  d.questCardPackID = 60000;
  d.questNeedPoint = 10;
  d.tickets = {{202, 3, 5, 0}, {203, 1, 2, 0}};
  d.tutorial = 1 | 64;
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view job = argc == 3 && std::string_view(argv[1]) == "--job" ? argv[2] : "main";
  if (argc != 1 && job != "match" && job != "coop" && job != "maze") {
    std::fprintf(stderr, "usage: tavoril_loopback_game_server [--job match|coop|maze]\n");
    return 2;
  }
  tavoril::loopback::GameServer server;
  std::vector<std::string> mismatches;
  // The client reaches sign-in only after start-up, the patch and a touch.
  server.SetStepTimeout(std::chrono::seconds(120));
  auto player = SamplePlayer();
  if (job == "maze") loopback_server::AddMazeProgress(player);
  server.ExpectConnect()
      .Expect<NT::C2S_AuthLogin>()
      .Reply<NT::S2C_Login>([](flatbuffers::FlatBufferBuilder& b) {
        auto ip = b.CreateString("");
        auto uid = b.CreateString("");
        auto guest = b.CreateString("sample-guest-token");
        auto sub = b.CreateString("sample-guest-sub");
        return NT::CreateS2C_Login(b, 0, 1001, ip, 0, uid, guest, sub);
      })
      .Expect<NT::C2S_User_Load_Data>()
      .Send(tavoril::loopback::FrameOf(tavoril::loopback::BuildUserLoadData(player)));
  if (job == "match") loopback_server::AddMatch(server, mismatches);
  if (job == "coop") loopback_server::AddCoop(server, mismatches);
  if (job == "maze") loopback_server::AddMaze(server, mismatches);
  server.ExpectClosedByPeer();
  std::printf("port %u\n", static_cast<unsigned>(server.Port()));
  std::fflush(stdout);
  server.Start();
  while (!server.Done()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (const auto& failure : server.Failures()) std::fprintf(stderr, "game server: %s\n", failure.c_str());
  for (const auto& mismatch : mismatches) std::fprintf(stderr, "game server: %s\n", mismatch.c_str());
  return server.Failures().empty() && mismatches.empty() ? 0 : 1;
}
