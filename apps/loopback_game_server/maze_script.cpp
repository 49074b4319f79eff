/*
 * Plays the server's side of one maze battle as a state machine. Each received frame is matched by
 * message id and current stage, its fields are checked, and the answer goes back as a list of
 * finished frames in the order the client is to see them. After create, enter and load, every
 * round runs through draw, setup, fight, report and round end, until a round not won or the last
 * round leads to the result and the exit. The hand and board live in the same object as the stage
 * and carry over from round to round, so the swaps of one round also shape the fighters of the
 * next.
 */
#include "maze_script.h"

#include <array>
#include <cstdio>
#include <memory>

#include "protocol/message_text.h"
#include "protocol/messages.h"
#include "protocol/registry.h"

namespace loopback_server {

namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;
using tavoril::BuildMessage;
using tavoril::MessageTraits;
using tavoril::loopback::FrameOf;
using tavoril::loopback::ReceivedFrame;
using Frames = std::vector<std::vector<uint8_t>>;

constexpr int32_t kMyUAID = 1001, kTheme = 10000;
// The create reply hands out both numbers; the enter request must bring both back, the exit
// request the map id alone.
constexpr int32_t kUniqueMapID = 91, kKeyNumber = 6;
constexpr int32_t kMazeTicket = 202;
constexpr int32_t kRounds = 3;  // the stage's MaxRound
// The round result carries a flag that is set for this round alone.
constexpr int32_t kHardRound = 2;
// These limits are only sent along with the state. No timer runs here, so a phase ends when the
// client's request arrives.
constexpr float kCardPhaseSeconds = 20, kFightSeconds = 60;
// These bound the index a swap may name: 0 to 9 in the hand, 0 to 19 on the board.
constexpr int kHandSlots = 10, kOwnCells = 20;
constexpr int32_t kFighterHp = 1000, kMonsterHp = 400, kMonsterCard = 5001000;
// What one defeated monster is worth in a maze round.
constexpr int32_t kSoulPointPerPawn = 8;
// Sent twice after a clear, as the changed item and as the result's reward, so both must come from
// this one value.
constexpr int32_t kRewardGold = 300;

// An id of 0 marks an empty slot. Grade and level default to 1, so a card can be written as its id
// alone.
struct Card {
  int32_t id = 0, grade = 1, level = 1;
};

// The cards a round's card phase draws into the hand: distinct characters, so the card setup
// fills and arranges the board with swaps alone.
std::vector<Card> Drawn(int32_t round) {
  // Three rounds deal 2 + 1 + 1 = 4 cards, the same four that ZoneEntered lists as the deck, so
  // ten hand slots hold them all.
  switch (round) {
    case 1: return {{1001000}, {1006000}};
    case 2: return {{1002000}};
    default: return {{1003000}};
  }
}

// Two monsters a round on the far half, with ids no fighter of the player takes.
std::vector<std::pair<int32_t, int32_t>> Monsters(int32_t round) {
  // Round 1 gives ids 111 and 112, round 3 gives 131 and 132, while fighters take 1 to 20. Cells
  // 22 and 27 lie past the player's own cells 0 to 19.
  const int32_t base = 100 + round * 10;
  return {{base + 1, 22}, {base + 2, 27}};
}

// The message type cannot be deduced from the callback, so callers name it; the callback fills the
// builder and returns the offset of the root table.
template <typename T, typename Build>
std::vector<uint8_t> Frame(Build&& build) {
  return FrameOf(BuildMessage<T>(std::forward<Build>(build)));
}

// The limit is in seconds; the round end and result states are sent with 0.
std::vector<uint8_t> State(NT::BattleGameState state, int32_t round, float limit) {
  return Frame<NT::S2C_Battle_Zone_Change_State>(
      [=](FB& b) { return NT::CreateS2C_Battle_Zone_Change_State(b, state, round, limit, 0); });
}

// The inner card is created as an argument, hence finished before the outer table starts;
// FlatBuffers does not allow one table to be built inside another.
flatbuffers::Offset<NT::BattleCardInfo> BattleCardOf(FB& b, const Card& card) {
  return NT::CreateBattleCardInfo(b, NT::CreateCardInfo(b, card.id, card.grade, card.level));
}

// What the server checks and answers, request by request, and the player's slots it keeps.
class MazeServe {
 public:
  // Only a reference is kept, so the list must outlive this object.
  explicit MazeServe(std::vector<std::string>& mismatches) : mismatches_(mismatches) {}

  // Each branch tests the message id and the stage together, so a known message at the wrong time
  // drops through to the end. The stage moves only after the fields hold; after a wrong field it
  // stays, and the same request can still be answered when it comes again with the right ones.
  Frames Serve(const ReceivedFrame& f, bool& done) {
    const std::string line = tavoril::MessageText(static_cast<tavoril::PacketId>(f.id), f.payload);
    std::fprintf(stderr, "game server: received %s\n", line.c_str());
    if (Is<NT::C2S_Battle_Zone_Create>(f) && stage_ == Stage::Lobby) {
      const auto& m = As<NT::C2S_Battle_Zone_Create>(f);
      if (!Check(line, m.UAID() == kMyUAID && m.MazeID() == kMazeStage && m.ZoneType() == NT::BattleZoneType_PVE))
        return {};
      stage_ = Stage::Created;
      return {Frame<NT::S2C_Battle_Zone_Create>([](FB& b) {
        return NT::CreateS2C_Battle_Zone_Create(b, 0, kUniqueMapID, NT::BattleZoneType_PVE, kKeyNumber);
      })};
    }
    if (Is<NT::C2S_Battle_Zone_Enter>(f) && stage_ == Stage::Created) {
      const auto& m = As<NT::C2S_Battle_Zone_Enter>(f);
      if (!Check(line, m.UAID() == kMyUAID && m.UniqueMapID() == kUniqueMapID && m.KeyNumber() == kKeyNumber))
        return {};
      stage_ = Stage::Entered;
      return {ZoneEntered()};
    }
    if (Is<NT::C2S_Battle_Zone_Load_Complete>(f) && stage_ == Stage::Entered) {
      if (!Check(line, As<NT::C2S_Battle_Zone_Load_Complete>(f).UAID() == kMyUAID)) return {};
      Frames out{Frame<NT::S2C_Battle_Zone_Load_Complete>(
          [](FB& b) { return NT::CreateS2C_Battle_Zone_Load_Complete(b, 0); })};
      // The first round opens unasked, in the same answer as the load reply. OpenRound also moves
      // the stage on, which is why it is not set here.
      for (auto& frame : OpenRound()) out.push_back(std::move(frame));
      return out;
    }
    if (Is<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>(f) && stage_ == Stage::Drawn) {
      if (!Check(line, As<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>(f).UAID() == kMyUAID)) return {};
      stage_ = Stage::Setup;
      return {Frame<NT::S2C_Battle_Zone_DrawCard_Effect_Complete>(
          [](FB& b) { return NT::CreateS2C_Battle_Zone_DrawCard_Effect_Complete(b, 0); })};
    }
    // A swap leaves the stage at Setup, so any number of them may come before the skip.
    if (Is<NT::C2S_Battle_Zone_Card_Swap>(f) && stage_ == Stage::Setup) return Swap(f, line);
    if (Is<NT::C2S_Battle_Zone_Skip_Waittime>(f) && stage_ == Stage::Setup) {
      const auto& m = As<NT::C2S_Battle_Zone_Skip_Waittime>(f);
      if (!Check(line, m.UAID() == kMyUAID && m.WantSkip())) return {};
      // Alone in the maze, the player's skip ends the card phase: his board enters, the fight starts.
      stage_ = Stage::Fight;
      // The list is built left to right and sent in that order: the skip's reply, the fighters,
      // then the play state, so the client has its fighters before the fight begins.
      return {Frame<NT::S2C_Battle_Zone_Skip_Waittime>(
                  [](FB& b) { return NT::CreateS2C_Battle_Zone_Skip_Waittime(b, 0, kMyUAID, true); }),
              FightersOnBoard(), State(NT::BattleGameState_Play, round_, kFightSeconds)};
    }
    // A report of soul points gets no reply even when it is right. A wrong amount is noted but
    // changes no stage, so the fight goes on.
    if (Is<NT::C2S_Battle_Zone_GetSoulPoint>(f) && stage_ == Stage::Fight) {
      const auto& m = As<NT::C2S_Battle_Zone_GetSoulPoint>(f);
      Check(line, m.UAID() == kMyUAID && m.SoulPoint() == kSoulPointPerPawn);
      return {};
    }
    if (Is<NT::C2S_Battle_Zone_Pve_Round_End>(f) && stage_ == Stage::Fight) {
      const auto& m = As<NT::C2S_Battle_Zone_Pve_Round_End>(f);
      // The draw flag must agree with the winning team: no team with the flag unset, or a team
      // with it set, is a mismatch.
      const bool draw = m.WinTeam() == NT::BattleTeamType_None;
      if (!Check(line, m.UAID() == kMyUAID && m.Draw() == draw)) return {};
      // The player stands on the red side, so a draw counts as not won, just as a blue win does.
      const bool won = m.WinTeam() == NT::BattleTeamType_Red;
      // Once set it stays set, and it ends the battle after this round.
      lost_ = lost_ || !won;
      stage_ = Stage::Reported;
      const auto outcome = draw ? NT::BattleResultType_Draw : won ? NT::BattleResultType_RedWin : NT::BattleResultType_BlueWin;
      // The player's entry carries the same hit points whatever the outcome, since the client
      // fights the round and its report brings none that are used here.
      return {Frame<NT::S2C_Battle_Zone_Round_Result>([&](FB& b) {
        std::vector<flatbuffers::Offset<NT::BattleRoundResultInfo>> users{
            NT::CreateBattleRoundResultInfo(b, kMyUAID, kFighterHp, 0)};
        return NT::CreateS2C_Battle_Zone_Round_ResultDirect(b, round_ == kHardRound, outcome, &users);
      })};
    }
    if (Is<NT::C2S_Battle_Zone_Round_End_Complete>(f) && stage_ == Stage::Reported) {
      if (!Check(line, As<NT::C2S_Battle_Zone_Round_End_Complete>(f).UAID() == kMyUAID)) return {};
      // Two acknowledgements close a round: this one brings the round end state, the next one
      // opens a new round or the result.
      stage_ = Stage::RoundEnd;
      return {State(NT::BattleGameState_RoundEnd, round_, 0)};
    }
    if (Is<NT::C2S_Battle_Zone_Round_Result_Complete>(f) && stage_ == Stage::RoundEnd) {
      if (!Check(line, As<NT::C2S_Battle_Zone_Round_Result_Complete>(f).UAID() == kMyUAID)) return {};
      // A win in round 1 or 2 goes on to the next round; a win in round 3, or a loss or draw in
      // any round, goes to the result.
      if (!lost_ && round_ < kRounds) {
        ++round_;
        return OpenRound();
      }
      stage_ = Stage::Result;
      return BattleResult();
    }
    // The result popup's close leaves the zone.
    if (Is<NT::C2S_Battle_Zone_Exit>(f) && stage_ == Stage::Result) {
      const auto& m = As<NT::C2S_Battle_Zone_Exit>(f);
      if (!Check(line, m.UAID() == kMyUAID && m.UniqueMapID() == kUniqueMapID)) return {};
      // Set nowhere else, so the serving step ends only with an exit that passed its check.
      done = true;
      return {Frame<NT::S2C_Battle_Zone_Exit>([](FB& b) { return NT::CreateS2C_Battle_Zone_Exit(b, 0); })};
    }
    // Unknown messages and those out of order end here. They are named on the error stream only
    // and are not added to the mismatches.
    std::fprintf(stderr, "game server: not answered: %s\n", line.c_str());
    return {};
  }

 private:
  // Each stage tells what has happened last and so which requests are accepted next. Drawn to
  // RoundEnd repeat once a round.
  enum class Stage { Lobby, Created, Entered, Drawn, Setup, Fight, Reported, RoundEnd, Result };

  template <typename T>
  static bool Is(const ReceivedFrame& f) {
    return f.id == MessageTraits<T>::id;
  }
  // GetRoot merely views the bytes as the given type, so Is must have matched the message first.
  // The reference points into the frame's payload and lives no longer than it.
  template <typename T>
  static const T& As(const ReceivedFrame& f) {
    return *flatbuffers::GetRoot<T>(f.payload.data());
  }
  // Hands its condition back so that callers can return at once. The entry holds the text of the
  // whole message, not the name of the field that failed.
  bool Check(const std::string& line, bool holds) {
    if (!holds) mismatches_.push_back("unexpected fields: " + line);
    return holds;
  }

  // The zone as the player enters it: the stage's map, the player alone on the south side with
  // his deck, one maze ticket spent.
  static std::vector<uint8_t> ZoneEntered() {
    return Frame<NT::S2C_Battle_Zone_Enter>([](FB& b) {
      std::vector<flatbuffers::Offset<NT::st_battle_deck_info>> deck;
      for (int32_t card : {1001000, 1002000, 1003000, 1006000}) deck.push_back(NT::Createst_battle_deck_info(b, 1, card));
      std::vector<flatbuffers::Offset<NT::BattleZoneUserInfo>> users{NT::CreateBattleZoneUserInfoDirect(
          b, kMyUAID, "Sample", kFighterHp, kFighterHp, NT::BattleTeamType_Red, NT::BattleLocationType_South, 2, 2,
          &deck)};
      // With 3 tickets held before, 2 are sent. The ticket has to be finished before the enter
      // message that refers to it is started.
      auto ticket = NT::CreateTicketInfo(b, kMazeTicket, kMazeTickets - 1, 5, 0);
      return NT::CreateS2C_Battle_Zone_EnterDirect(b, 0, kUniqueMapID, kMazeStage, NT::BattleZoneType_PVE,
                                                   NT::BattleTeamType_Red, NT::BattleLocationType_South, ticket,
                                                   &users);
    });
  }

  // A round's opening: its monsters, the card phase's state, then the cards drawn into the
  // empty hand slots from the first up.
  Frames OpenRound() {
    // Every round enters here, so the draw effect's completion is awaited each time before swaps
    // are accepted.
    stage_ = Stage::Drawn;
    Frames out{Frame<NT::S2C_Battle_Zone_Create_Character>([&](FB& b) {
      std::vector<flatbuffers::Offset<NT::CharacterInfo>> infos;
      // Monsters carry 0 where the fighters carry the player's id.
      for (auto [id, cell] : Monsters(round_))
        infos.push_back(NT::CreateCharacterInfo(b, 0, id, cell, kMonsterHp, 0, 0, true, BattleCardOf(b, {kMonsterCard})));
      return NT::CreateS2C_Battle_Zone_Create_CharacterDirect(b, &infos);
    })};
    out.push_back(State(NT::BattleGameState_Wait, round_, kCardPhaseSeconds));
    std::vector<std::pair<int32_t, Card>> dealt;
    size_t take = 0;
    const auto drawn = Drawn(round_);
    // Cards left in the hand keep their slots. If round 1's cards stay in slots 0 and 1, round 2's
    // card goes to slot 2; if slot 0 was emptied onto the board, it goes there. The hand is
    // written in the same expression that records the deal, so what is kept and what is sent
    // agree.
    for (int slot = 0; slot < kHandSlots && take < drawn.size(); ++slot)
      if (hand_[slot].id == 0) dealt.emplace_back(slot, hand_[slot] = drawn[take++]);
    out.push_back(Frame<NT::S2C_Battle_Zone_Random_CardDeck>([&](FB& b) {
      std::vector<flatbuffers::Offset<NT::RandomCardDeckInfo>> infos;
      for (const auto& [slot, card] : dealt)
        infos.push_back(NT::CreateRandomCardDeckInfo(b, slot, NT::CreateCardInfo(b, card.id, card.grade, card.level), false));
      return NT::CreateS2C_Battle_Zone_Random_CardDeckDirect(b, kMyUAID, 0, &infos);
    }));
    return out;
  }

  // Gives null for another slot type or an index out of range, which the caller must check. The
  // monsters' cells cannot be reached, as the board here ends at cell 19.
  Card* SlotOf(NT::CardSlotType type, int32_t index) {
    if (type == NT::CardSlotType_Deck && index >= 0 && index < kHandSlots) return &hand_[index];
    if (type == NT::CardSlotType_Battle && index >= 0 && index < kOwnCells) return &board_[index];
    return nullptr;
  }

  // A swap of two of the player's own slots, one of them holding a card; both go back as they now stand.
  Frames Swap(const ReceivedFrame& f, const std::string& line) {
    const auto& m = As<NT::C2S_Battle_Zone_Card_Swap>(f);
    Card* dest = SlotOf(m.DestCardSlotType(), m.DestCardSlotIndex());
    Card* src = SlotOf(m.SrcCardSlotType(), m.SrcCardSlotIndex());
    // The null tests stand before the source is read. The destination may be empty, but the source
    // must hold a card, and the two must be different slots.
    if (!Check(line, m.UAID() == kMyUAID && dest && src && dest != src && src->id != 0)) return {};
    // One exchange covers both cases: with an empty destination the card moves and the source
    // becomes empty; with a filled one the cards trade places.
    std::swap(*dest, *src);
    return {Frame<NT::S2C_Battle_Zone_Card_Swap>([&](FB& b) {
      auto d = BattleCardOf(b, *dest);
      auto s = BattleCardOf(b, *src);
      return NT::CreateS2C_Battle_Zone_Card_Swap(b, 0, m.DestCardSlotType(), m.DestCardSlotIndex(), d,
                                                 m.SrcCardSlotType(), m.SrcCardSlotIndex(), s);
    })};
  }

  // The characters on the player's half of the board enter, each with its cell plus one as its id.
  std::vector<uint8_t> FightersOnBoard() const {
    return Frame<NT::S2C_Battle_Zone_Enter_Character>([&](FB& b) {
      std::vector<flatbuffers::Offset<NT::CharacterInfoEx>> infos;
      // Cells are walked in rising order and empty ones passed over; a bare board still sends the
      // message, with an empty list.
      for (int32_t cell = 0; cell < kOwnCells; ++cell) {
        const Card& card = board_[cell];
        if (card.id == 0) continue;
        auto info = NT::CreateCharacterInfo(b, kMyUAID, cell + 1, cell, kFighterHp, 0, 0, false, BattleCardOf(b, card));
        infos.push_back(NT::CreateCharacterInfoEx(b, info, 0, cell, kFighterHp, 0));
      }
      return NT::CreateS2C_Battle_Zone_Enter_CharacterDirect(b, &infos);
    });
  }

  // The battle's end: its state, the gold the clear gave (which the lobby applies once it is shown
  // again), then the result naming the stage cleared.
  Frames BattleResult() const {
    const bool cleared = !lost_;
    Frames out{State(NT::BattleGameState_Result, round_, 0)};
    // A battle not cleared sends two frames, the state and the result; a cleared one has this
    // frame between them.
    if (cleared)
      out.push_back(Frame<NT::S2C_User_Data_Changed>([](FB& b) {
        std::vector<flatbuffers::Offset<NT::ItemInfo>> items{NT::CreateItemInfo(b, 1, kRewardGold)};
        return NT::CreateS2C_User_Data_ChangedDirect(b, 0, &items);
      }));
    out.push_back(Frame<NT::S2C_Battle_Zone_Battle_Result>([&](FB& b) {
      std::vector<flatbuffers::Offset<NT::ItemInfo>> items;
      if (cleared) items.push_back(NT::CreateItemInfo(b, 1, kRewardGold));
      // The vector must be complete before the builder below opens its table, because FlatBuffers
      // cannot build a vector while a table is open.
      auto rewards = b.CreateVector(items);
      NT::S2C_Battle_Zone_Battle_ResultBuilder r(b);
      r.add_BattleWin(cleared);
      r.add_RewardItems(rewards);
      // The play time and card count are fixed figures, not tallied from the match.
      r.add_TotalPlayTime(95);
      r.add_TotalUseCardCount(4);
      r.add_NClearedMazeID(cleared ? kMazeStage : 0);
      return r.Finish();
    }));
    return out;
  }

  std::vector<std::string>& mismatches_;
  Stage stage_ = Stage::Lobby;
  // Counted from 1, as Drawn and Monsters expect, and raised only when the next round opens.
  int32_t round_ = 1;
  bool lost_ = false;
  // Both start empty and are never cleared between rounds: dealing fills the hand, and swaps move
  // cards between the two.
  std::array<Card, kHandSlots> hand_{};
  std::array<Card, kOwnCells> board_{};
};

}  // namespace

void AddMazeProgress(tavoril::loopback::UserLoadDescription& player) {
  player.mazeThemeID = kTheme;
  // Automatic play is offered only on a stage the player has cleared before.
  player.clearedMazes = {kMazeStage};
  // Only a ticket already in the list is changed; if none has this id, none is added.
  for (auto& ticket : player.tickets)
    if (ticket.id == kMazeTicket) ticket.count = kMazeTickets;
}

void AddMaze(tavoril::loopback::GameServer& server, std::vector<std::string>& mismatches) {
  // Shared ownership keeps the match alive as long as the handler, and copies of the handler work
  // on one and the same state.
  auto maze = std::make_shared<MazeServe>(mismatches);
  server.ServeUntil([maze](const ReceivedFrame& f, bool& done) { return maze->Serve(f, done); });
}

}  // namespace loopback_server
