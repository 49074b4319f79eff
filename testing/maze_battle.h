#pragma once
// A whole maze battle of the sample catalogue (maze 10001: three rounds, the second hard, the
// last the boss round) played with automatic play on against the scripted battle server over the
// loopback: the zone created and entered, the versus intro, then each round's card phase set up by
// the agent, the fight the client runs itself, its report and the round's result, until the
// battle's result popup. It runs in lockstep: the server's answer to a request is held until the
// client frame that sent it has ended, and the next frame starts only once the answer is in the
// receive queue, so two runs with one seed are the same frame for frame whatever the threads do.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testing/battle_recording.h"
#include "testing/scripted_battle_server.h"

namespace engine {
class TestWorld;
}

namespace tavoril::replay {

class MazeBattle {
 public:
  static constexpr int32_t kMazeId = 10001;
  static constexpr int32_t kMaxArrangement = 3;  // what the battle scene supplies
  static constexpr int32_t kFrameLimit = 4000;

  struct Options {
    std::optional<uint64_t> seed;  // the fight's stream
    // Without rounds the server answers the load report with nothing: the same scenes, no battle.
    bool rounds = true;
    int32_t frameLimit = kFrameLimit;
  };
  // The client's network managers must be up on `world`; the battle connects to a server of its own.
  MazeBattle(engine::TestWorld& world, Options options);
  ~MazeBattle();
  MazeBattle(const MazeBattle&) = delete;
  MazeBattle& operator=(const MazeBattle&) = delete;

  // One frame, then the wait for the server's answers to what it sent.
  void Step();
  // The result popup is up, or the frame limit has been reached.
  bool Done() const;
  bool ResultShown() const;

  // The wall time of the last client frame, the wait for the server left out.
  double LastFrameMs() const { return lastFrameMs_; }

  BattleReplay& Battle() { return *battle_; }
  loopback::ScriptedBattleServer& Server() { return *scripted_; }
  // What went wrong with the lockstep (a server's answer that never came), by frame.
  const std::vector<std::string>& Failures() const { return failures_; }
  std::vector<std::string> ServerFailures() const;

 private:
  void AwaitServer();
  size_t RequestsSent() const;

  engine::TestWorld& world_;
  std::unique_ptr<loopback::GameServer> server_;
  std::unique_ptr<loopback::ScriptedBattleServer> scripted_;
  std::unique_ptr<BattleReplay> battle_;
  size_t framesTaken_ = 0;
  double lastFrameMs_ = 0;
  bool sceneSupplied_ = false, autoSwitchedOn_ = false;
  std::vector<std::string> failures_;
};

}  // namespace tavoril::replay
