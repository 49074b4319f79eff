#pragma once
// What the loopback game server's battle scripts share: frames of the battle's messages, the
// fight's timed commands, and the field-by-field check of a request.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocol/messages.h"
#include "protocol/registry.h"
#include "testing/loopback_game_server.h"

namespace loopback_server {

using Frames = std::vector<std::vector<uint8_t>>;

template <typename T, typename Build>
std::vector<uint8_t> Frame(Build&& build) {
  return tavoril::loopback::FrameOf(tavoril::BuildMessage<T>(std::forward<Build>(build)));
}

std::vector<uint8_t> State(NetworkTavoril::BattleGameState state, int32_t round, float limit);

// The cards drawn into the hand of `uaid` as a card phase opens.
std::vector<uint8_t> CardsDrawn(int32_t uaid);
std::vector<uint8_t> DrawCompleted();
std::vector<uint8_t> ZoneExited();
// The player's goods that a battle gave, as (item id, count).
std::vector<uint8_t> GoodsChanged(const std::vector<std::pair<int32_t, int32_t>>& items);
std::vector<flatbuffers::Offset<NetworkTavoril::ItemInfo>> ItemsOf(
    flatbuffers::FlatBufferBuilder& b, const std::vector<std::pair<int32_t, int32_t>>& items);

// A fight's timed commands, appended in order, each at its time on the battle clock.
struct Fight {
  Frames& out;
  void Move(float t, int32_t id, int32_t cell) const;
  void Attack(float t, int32_t id, int32_t target, int32_t cell) const;
  void Damage(float t, int32_t id, int32_t amount, int32_t attacker) const;
  void Die(float t, int32_t id, int32_t cell, int32_t soulTo) const;
};

// A request's kind and fields, from the player `uaid`; what did not hold goes to `mismatches`.
class RequestChecks {
 public:
  RequestChecks(std::vector<std::string>& mismatches, int32_t uaid) : mismatches_(mismatches), uaid_(uaid) {}

  template <typename T>
  static bool Is(const tavoril::loopback::ReceivedFrame& f) {
    return f.id == tavoril::MessageTraits<T>::id;
  }
  template <typename T>
  static const T& As(const tavoril::loopback::ReceivedFrame& f) {
    return *flatbuffers::GetRoot<T>(f.payload.data());
  }
  bool Check(const std::string& line, bool holds);
  // A report that carries nothing but the player's account id.
  template <typename T>
  bool FromPlayer(const tavoril::loopback::ReceivedFrame& f, const std::string& line) {
    return Check(line, As<T>(f).UAID() == uaid_);
  }
  bool AsksMatching(const tavoril::loopback::ReceivedFrame& f, const std::string& line,
                    NetworkTavoril::BattleZoneType type);
  bool EntersZone(const tavoril::loopback::ReceivedFrame& f, const std::string& line, int32_t uniqueMapID,
                  int32_t keyNumber);
  bool LeavesZone(const tavoril::loopback::ReceivedFrame& f, const std::string& line, int32_t uniqueMapID);

 private:
  std::vector<std::string>& mismatches_;
  int32_t uaid_;
};

// Each request served by a `Script` (a class whose `Serve(frame, done)` gives the answer) until
// it is done: as a serving step, or added to the server.
template <typename Script>
tavoril::loopback::GameServer::Serve ScriptServing(std::vector<std::string>& mismatches) {
  auto script = std::make_shared<Script>(mismatches);
  return [script](const tavoril::loopback::ReceivedFrame& f, bool& done) { return script->Serve(f, done); };
}
template <typename Script>
void ServeScript(tavoril::loopback::GameServer& server, std::vector<std::string>& mismatches) {
  server.ServeUntil(ScriptServing<Script>(mismatches));
}

// The request as a line, also written to the server's output.
std::string Received(const tavoril::loopback::ReceivedFrame& f);
Frames NotAnswered(const std::string& line);

}  // namespace loopback_server
