// The loopback game server as a process of its own, on a free port of 127.0.0.1, running the
// sample script: a guest signs in (a new guest receives its tokens) and loads its user data.
// Prints "port PORT"; ends once the client has closed the connection, or a step timed out.
#include <chrono>
#include <cstdio>
#include <thread>

#include "testing/loopback_game_server.h"

namespace NT = NetworkTavoril;

int main() {
  tavoril::loopback::GameServer server;
  // The client reaches sign-in only after start-up, the patch and a touch.
  server.SetStepTimeout(std::chrono::seconds(120));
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
      .Reply<NT::S2C_User_Load_Data>([](flatbuffers::FlatBufferBuilder& b) {
        auto name = b.CreateString("Sample");
        return NT::CreateS2C_User_Load_Data(b, 0, name);
      })
      .ExpectClosedByPeer();
  std::printf("port %u\n", static_cast<unsigned>(server.Port()));
  std::fflush(stdout);
  server.Start();
  while (!server.Done()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (const auto& failure : server.Failures()) std::fprintf(stderr, "game server: %s\n", failure.c_str());
  return server.Failures().empty() ? 0 : 1;
}
