#pragma once
// The server side of a maze battle for tests, as a serving step of the loopback game server. It
// keeps the player's hand and board and answers each card request with the slot rewrite a server
// sends (swap, combine, add support, delete, utility placement), the skip of the card-setup timer
// with its echo, and the end of a client-run round with the round result and the next round's
// state changes and cards, or, after the last round, the battle result.
#include <array>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "protocol/enums_generated.h"
#include "testing/loopback_game_server.h"

namespace tavoril::loopback {

class ScriptedBattleServer {
 public:
  static constexpr int kHandSlots = 10;
  static constexpr int kBoardCells = 40;

  struct Card {
    int32_t id = 0;  // 0: empty
    int32_t grade = 0;
    int32_t level = 1;
    std::vector<Card> supports;
  };
  // What the server hands out when a round begins.
  struct Round {
    std::vector<Card> drawn;  // into the empty hand slots from 0 up
    float setupSeconds = 30;
  };

  int32_t uaid = 1;
  int32_t mazeId = 0;  // reported as cleared when the player wins the last round
  std::vector<Round> rounds;  // rounds after the first, in order

  // Adds the serving step to `server`'s script; it ends once the battle result has gone out, or
  // at the first request of `endOn` (answered first) when that is set.
  explicit ScriptedBattleServer(GameServer& server, uint16_t endOn = 0);

  // Before the script starts, or from the server's thread.
  void SetHand(int slot, Card card);
  void SetBoard(int cell, Card card);
  // Requests of that id are answered as refused: result 1 and the slots as they were.
  void Refuse(uint16_t requestId, bool refused) { Mark(refused_, requestId, refused); }
  // Requests of that id get no answer at all.
  void Ignore(uint16_t requestId, bool ignored) { Mark(ignored_, requestId, ignored); }
  void SetRound(int32_t round, int32_t maxRound);

  // Any thread.
  Card HandAt(int slot) const;
  Card BoardAt(int cell) const;
  // The requests served, in order, time syncs aside.
  std::vector<ReceivedFrame> Requests() const;
  // The same, each as a line such as "combine Battle 2 <- Deck 0" or "util Deck 3 at 4".
  std::vector<std::string> RequestLines() const;
  static std::string Describe(const ReceivedFrame& frame);
  // A state change for the client, sent by the serving step between requests.
  void PushState(NetworkTavoril::BattleGameState state, float limitSeconds = 0);

 private:
  std::vector<std::vector<uint8_t>> Answer(const ReceivedFrame& frame, bool& done);
  std::vector<std::vector<uint8_t>> AnswerRoundEnd(const ReceivedFrame& frame, bool& done);
  void Mark(std::set<uint16_t>& ids, uint16_t requestId, bool on);
  Card* SlotOf(NetworkTavoril::CardSlotType type, int32_t index);

  GameServer& server_;
  uint16_t endOn_;
  mutable std::mutex mutex_;
  std::array<Card, kHandSlots> hand_{};
  std::array<Card, kBoardCells> board_{};
  std::set<uint16_t> refused_, ignored_;
  std::vector<ReceivedFrame> requests_;
  int32_t round_ = 1, maxRound_ = 1;
  size_t nextRound_ = 0;
  int32_t wins_ = 0;
};

}  // namespace tavoril::loopback
