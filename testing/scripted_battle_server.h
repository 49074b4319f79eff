#pragma once
// The server side of a maze battle for tests, as a serving step of the loopback game server. It
// keeps the player's hand and board and answers each card request with the slot rewrite a server
// sends (swap, combine, add support, delete, utility placement), the skip of the card-setup timer
// with its echo, and the end of a client-run round with the round result and the next round's
// state changes and cards, or, after the last round, the battle result.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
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
  // A monster of a round, created when the round's card phase comes.
  struct Monster {
    int32_t id = 0, cell = 0, card = 0, grade = 1, maxHp = 0;
  };
  // What the server hands out when a round begins.
  struct Round {
    std::vector<Card> drawn;  // into the empty hand slots from 0 up
    float setupSeconds = 30;
    std::vector<Monster> monsters = {};  // with a `maze` only
  };
  // A whole maze battle served from the zone's enter on: the enter answered with the zone, the
  // load report with the first round, the draw confirmed, each fight started on the player's skip
  // (the board's characters enter, then Play) and each later round's monsters created once the
  // client has released the round before.
  struct Maze {
    int32_t mapId = 0;
    std::string nickname;
    std::vector<std::pair<int32_t, int32_t>> deck;  // card id and level, in deck order
    Round first;
    bool openOnLoad = true;  // false: the load report opens no round
    int32_t fighterMaxHp = 1000;
    float fightSeconds = 60;
    // What the battle result reports.
    std::vector<std::pair<int32_t, int32_t>> rewards;  // item id and count
    int32_t totalPlayTime = 0, totalUseCardCount = 0;
  };

  int32_t uaid = 1;
  int32_t mazeId = 0;  // reported as cleared when the player wins the last round
  std::vector<Round> rounds;  // rounds after the first, in order
  std::optional<Maze> maze;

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
  // Any frame for the client, sent the same way.
  void Push(std::vector<uint8_t> frame);

  // Lockstep with a client on a virtual clock: once held, the answer to each request waits until
  // the requests up to it are released, so that it cannot reach the client in the middle of the
  // frame that sent the request.
  void HoldAnswers();
  void ReleaseAnswers(size_t requests);
  // Requests answered (or passed over) so far, and the frames sent to the client by answers and pushes.
  size_t Answered() const;
  size_t FramesOut() const;

 private:
  std::vector<std::vector<uint8_t>> Answer(const ReceivedFrame& frame, bool& done);
  std::vector<std::vector<uint8_t>> AnswerRoundEnd(const ReceivedFrame& frame, bool& done);
  std::vector<std::vector<uint8_t>> AnswerOne(const ReceivedFrame& frame, bool& done);
  std::optional<std::vector<std::vector<uint8_t>>> AnswerMaze(const ReceivedFrame& frame);
  std::vector<std::vector<uint8_t>> Deal(const Round& round);
  std::vector<uint8_t> MonstersOf(const Round& round) const;
  std::vector<uint8_t> FightersOnBoard() const;
  void Mark(std::set<uint16_t>& ids, uint16_t requestId, bool on);
  Card* SlotOf(NetworkTavoril::CardSlotType type, int32_t index);

  GameServer& server_;
  uint16_t endOn_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool held_ = false;
  size_t releasedUpTo_ = 0, answered_ = 0, framesOut_ = 0;
  const Round* monstersDue_ = nullptr;  // the next round's, once its round end is answered
  std::array<Card, kHandSlots> hand_{};
  std::array<Card, kBoardCells> board_{};
  std::set<uint16_t> refused_, ignored_;
  std::vector<ReceivedFrame> requests_;
  int32_t round_ = 1, maxRound_ = 1;
  size_t nextRound_ = 0;
  int32_t wins_ = 0;
};

}  // namespace tavoril::loopback
