#pragma once
// A client signed in against the loopback game server until its lobby shows: the managers as
// start-up leaves them, the sample's tables and template names, and a server script that accepts
// the guest sign-in and answers the user-data load with a reply built from a short description.
// The battle scenes are stand-ins that only note their loads. Reboots are counted, not run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/canvas.h"
#include "protocol/registry.h"
#include "testing/loopback_game_server.h"
#include "testing/test_world.h"
#include "testing/user_load_reply.h"

namespace tavoril {

class LobbyPanelHolder;

template <typename T>
constexpr uint16_t MessageId() {
  return MessageTraits<T>::id;
}

// A player past the tutorial with a quest box, who goes straight to the lobby.
loopback::UserLoadDescription LobbyPlayer();

class LobbyFixture {
 public:
  LobbyFixture();
  ~LobbyFixture();
  LobbyFixture(const LobbyFixture&) = delete;
  LobbyFixture& operator=(const LobbyFixture&) = delete;

  engine::TestWorld world;
  loopback::GameServer server;
  std::vector<std::string> scenesLoaded;  // the stand-in scenes, in load order
  std::vector<uint16_t> handled;          // received ids whose handler has run
  int reboots = 0;

  // Connect, guest sign-in and the load reply; a test adds its later steps to what this returns.
  loopback::GameServer& Script(const loopback::UserLoadDescription& load);
  // Starts the server and the sign-in, and waits until the load reply has been handled.
  bool SignIn();
  // Runs frames of virtual time until the lobby shows and no scene change is running.
  bool RunUntilLobby(double maxSeconds = 20);
  // The whole road: script, sign-in, lobby.
  bool SignInToLobby(const loopback::UserLoadDescription& load);

  // Pumps zero-length frames while the network works, until `done` holds.
  bool Pump(const std::function<bool()>& done);
  // Until the handler of `id` has run `times` times in all.
  bool WaitHandled(uint16_t id, size_t times = 1);
  // Until the server has received `times` frames of `id`.
  bool WaitSent(uint16_t id, size_t times = 1);
  size_t SentCount(uint16_t id) const;
  size_t HandledCount(uint16_t id) const;

  LobbyPanelHolder* Hub() const;
  bool Click(std::string_view path);
  std::string Screen() const;
  bool Shows(std::string_view text) const { return Screen().find(text) != std::string::npos; }

  // Paths of the lobby canvas and of the common popup on the current canvas.
  static constexpr std::string_view kHub = "LobbyUI/PanelHolder";
  static std::string CommonPopupButton(std::string_view canvas, std::string_view button);

 private:
  engine::Handle<engine::Behaviour> root_;
  engine::Handle<engine::ui::Canvas> loginCanvas_;
};

}  // namespace tavoril
