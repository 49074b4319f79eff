/*
 * Plays the battle server for a client under test. The game server hands each incoming request to
 * Answer, which logs it, waits if answers are held, and lets AnswerOne change the scripted hand,
 * board and round and build the reply frames. With a maze set, AnswerMaze gets the first look at a
 * request, and AnswerRoundEnd moves the battle on to the next scripted round or to its result.
 * Tests set up and inspect the same state from outside, so the mutex guards it; the private
 * helpers that touch it expect the lock to be held already.
 */
#include "testing/scripted_battle_server.h"

#include <flatbuffers/flatbuffers.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "protocol/message_builder.h"
#include "protocol/messages.h"

namespace tavoril::loopback {

namespace {

namespace NT = NetworkTavoril;
using Builder = flatbuffers::FlatBufferBuilder;
using Frames = std::vector<std::vector<uint8_t>>;
using Card = ScriptedBattleServer::Card;

// The frame's id must have been matched to T first, since the payload is simply viewed as that
// type. The reference points into the frame's payload and must not outlive it.
template <typename T>
const T& Read(const ReceivedFrame& frame) {
  return *flatbuffers::GetRoot<T>(frame.payload.data());
}

template <typename T>
constexpr uint16_t IdOf() {
  return MessageTraits<T>::id;
}

flatbuffers::Offset<NT::CardInfo> CardOf(Builder& b, const Card& card) {
  return NT::CreateCardInfo(b, card.id, card.grade, card.level);
}

// Lists the direct supports just by id, grade and level, so supports held by a support do not
// reach the client. The nested tables are finished before the outer one is created, as FlatBuffers
// requires.
flatbuffers::Offset<NT::BattleCardInfo> BattleCardOf(Builder& b, const Card& card) {
  std::vector<flatbuffers::Offset<NT::CardInfo>> supports;
  for (const Card& s : card.supports) supports.push_back(CardOf(b, s));
  return NT::CreateBattleCardInfo(b, CardOf(b, card), b.CreateVector(supports));
}

// Swap, combine and add support share one shape: the two slots the request names, changed by
// `change` unless refused, go back as they now stand. `change` returns the answer's extra figure.
template <typename Request, typename Reply, typename SlotOf, typename Change, typename Create>
std::vector<uint8_t> PairAnswer(const ReceivedFrame& frame, bool refused, SlotOf slotOf, Change change, Create create) {
  // Stands in for a slot that does not exist, so the reply still carries an empty card.
  static const Card kNone;
  const auto& m = Read<Request>(frame);
  Card* dest = slotOf(m.DestCardSlotType(), m.DestCardSlotIndex());
  Card* src = slotOf(m.SrcCardSlotType(), m.SrcCardSlotIndex());
  int32_t extra = 0;
  // The change needs both slots; if one is missing nothing moves, yet the result code stays 0
  // unless the request is refused.
  if (dest && src && !refused) extra = change(*dest, *src);
  // Built after the change, so the reply shows the new contents, or the untouched ones after a
  // refusal.
  return FrameOf(BuildMessage<Reply>([&](Builder& b) {
    auto d = BattleCardOf(b, dest ? *dest : kNone);
    auto s = BattleCardOf(b, src ? *src : kNone);
    return create(b, refused ? 1 : 0, m, d, s, extra);
  }));
}

}  // namespace

// Serving begins here, and the handler keeps a pointer to this object, so the object must live as
// long as the server may call it. A request with the id endOn marks the serving as done.
ScriptedBattleServer::ScriptedBattleServer(GameServer& server, uint16_t endOn) : server_(server), endOn_(endOn) {
  server_.ServeUntil([this](const ReceivedFrame& frame, bool& done) { return Answer(frame, done); });
}

void ScriptedBattleServer::SetHand(int slot, Card card) {
  std::lock_guard lock(mutex_);
  // A slot outside the hand throws std::out_of_range; a negative one does too, as the cast turns
  // it into a huge index.
  hand_.at(static_cast<size_t>(slot)) = std::move(card);
}

void ScriptedBattleServer::SetBoard(int cell, Card card) {
  std::lock_guard lock(mutex_);
  board_.at(static_cast<size_t>(cell)) = std::move(card);
}

// Works on whichever set the caller passes. Marking an id twice is the same as once, and unmarking
// an absent id does nothing.
void ScriptedBattleServer::Mark(std::set<uint16_t>& ids, uint16_t requestId, bool on) {
  std::lock_guard lock(mutex_);
  if (on)
    ids.insert(requestId);
  else
    ids.erase(requestId);
}

// Both numbers change under one lock, so no answer sees a new round with an old maximum.
void ScriptedBattleServer::SetRound(int32_t round, int32_t maxRound) {
  std::lock_guard lock(mutex_);
  round_ = round;
  maxRound_ = maxRound;
}


Card ScriptedBattleServer::HandAt(int slot) const {
  std::lock_guard lock(mutex_);
  return hand_.at(static_cast<size_t>(slot));
}

Card ScriptedBattleServer::BoardAt(int cell) const {
  std::lock_guard lock(mutex_);
  return board_.at(static_cast<size_t>(cell));
}

std::vector<ReceivedFrame> ScriptedBattleServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> ScriptedBattleServer::RequestLines() const {
  std::vector<std::string> lines;
  // Requests() takes the lock itself and returns a copy, so the formatting runs without holding
  // it.
  for (const ReceivedFrame& frame : Requests()) lines.push_back(Describe(frame));
  return lines;
}

// Turns a request into a short line for comparison. The arrow points from source to destination: a
// swap with destination Battle 3 and source Deck 1 reads "swap Battle 3 <- Deck 1".
std::string ScriptedBattleServer::Describe(const ReceivedFrame& frame) {
  const auto slot = [](NT::CardSlotType type, int32_t index) {
    return fmt::format("{} {}", NT::EnumNameCardSlotType(type), index);
  };
  const auto pair = [&](const char* what, const auto& m) {
    return fmt::format("{} {} <- {}", what, slot(m.DestCardSlotType(), m.DestCardSlotIndex()),
                       slot(m.SrcCardSlotType(), m.SrcCardSlotIndex()));
  };
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Card_Swap>()) return pair("swap", Read<NT::C2S_Battle_Zone_Card_Swap>(frame));
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Card_Combine>())
    return pair("combine", Read<NT::C2S_Battle_Zone_Card_Combine>(frame));
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Card_AddSupport>())
    return pair("support", Read<NT::C2S_Battle_Zone_Card_AddSupport>(frame));
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Card_Delete>()) {
    const auto& m = Read<NT::C2S_Battle_Zone_Card_Delete>(frame);
    return "delete " + slot(m.DeleteCardSlotType(), m.DeleteCardSlotIndex());
  }
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Placement_UtilCard>()) {
    const auto& m = Read<NT::C2S_Battle_Zone_Placement_UtilCard>(frame);
    return fmt::format("util {} at {}", slot(m.UtilCardSlotType(), m.UtilCardSlotIndex()), m.UtilPositionIndex());
  }
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Skip_Waittime>())
    return fmt::format("skip {}", Read<NT::C2S_Battle_Zone_Skip_Waittime>(frame).WantSkip());
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Pve_Round_End>()) {
    const auto& m = Read<NT::C2S_Battle_Zone_Pve_Round_End>(frame);
    return fmt::format("round end {} draw {} perfect {}", NT::EnumNameBattleTeamType(m.WinTeam()), m.Draw(), m.Perfect());
  }
  // The width of 6 includes the 0x prefix, so an id of 18 reads "packet 0x0012".
  return fmt::format("packet {:#06x}", frame.id);
}

// Sends a state with the current round number but changes nothing in the script. The round is
// copied in its own short lock, because Push takes the mutex itself.
void ScriptedBattleServer::PushState(NT::BattleGameState state, float limitSeconds) {
  int32_t round = 0;
  {
    std::lock_guard lock(mutex_);
    round = round_;
  }
  Push(FrameOf(BuildMessage<NT::S2C_Battle_Zone_Change_State>([&](Builder& b) {
    return NT::CreateS2C_Battle_Zone_Change_State(b, state, round, limitSeconds, 0);
  })));
}

// The frame is counted before it is handed over, so FramesOut does not lag behind what was sent.
// The lock is released before the server is called.
void ScriptedBattleServer::Push(std::vector<uint8_t> frame) {
  {
    std::lock_guard lock(mutex_);
    ++framesOut_;
  }
  server_.Push(std::move(frame));
}

// Affects requests that arrive from now on. Releasing does not switch this off: requests beyond
// the released number go on waiting.
void ScriptedBattleServer::HoldAnswers() {
  std::lock_guard lock(mutex_);
  held_ = true;
}

// The argument is a total since the start, not an increment. After ReleaseAnswers(3) the first
// three requests are answered and the fourth waits; a later ReleaseAnswers(2) changes nothing, as
// the larger number is kept.
void ScriptedBattleServer::ReleaseAnswers(size_t requests) {
  {
    std::lock_guard lock(mutex_);
    releasedUpTo_ = std::max(releasedUpTo_, requests);
  }
  released_.notify_all();
}

size_t ScriptedBattleServer::Answered() const {
  std::lock_guard lock(mutex_);
  return answered_;
}

size_t ScriptedBattleServer::FramesOut() const {
  std::lock_guard lock(mutex_);
  return framesOut_;
}

// Answers the requests that have a special meaning in a maze. Returning nullopt means the request
// is not one of them and AnswerOne must go on, while an empty list is a full answer that sends
// nothing. The caller must have checked that maze is set.
std::optional<Frames> ScriptedBattleServer::AnswerMaze(const ReceivedFrame& frame) {
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Enter>()) {
    const int32_t uniqueMapId = Read<NT::C2S_Battle_Zone_Enter>(frame).UniqueMapID();
    return Frames{FrameOf(BuildMessage<NT::S2C_Battle_Zone_Enter>([&](Builder& b) {
      std::vector<flatbuffers::Offset<NT::st_battle_deck_info>> deck;
      for (size_t i = 0; i < maze->deck.size(); ++i)
        deck.push_back(NT::Createst_battle_deck_info(b, static_cast<int32_t>(i), maze->deck[i].first,
                                                     maze->deck[i].second));
      std::vector<flatbuffers::Offset<NT::BattleZoneUserInfo>> users{NT::CreateBattleZoneUserInfoDirect(
          b, uaid, maze->nickname.c_str(), 1000, 1000, NT::BattleTeamType_Red, NT::BattleLocationType_South, 3,
          10, &deck)};
      return NT::CreateS2C_Battle_Zone_EnterDirect(b, 0, uniqueMapId, maze->mapId, NT::BattleZoneType_PVE,
                                                   NT::BattleTeamType_Red, NT::BattleLocationType_South, 0,
                                                   &users);
    }))};
  }
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Load_Complete>()) {
    if (!maze->openOnLoad) return Frames{};
    // The monsters go out ahead of the wait state and the cards that Deal produces.
    Frames out{MonstersOf(maze->first)};
    for (auto& f : Deal(maze->first)) out.push_back(std::move(f));
    return out;
  }
  if (frame.id == IdOf<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>())
    return Frames{FrameOf(BuildMessage<NT::S2C_Battle_Zone_DrawCard_Effect_Complete>(
        [](Builder& b) { return NT::CreateS2C_Battle_Zone_DrawCard_Effect_Complete(b, 0); }))};
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Round_Result_Complete>()) {
    // The round before has been released on the client: the next round's monsters may come.
    Frames out;
    // The pointer was set by AnswerRoundEnd and leads into rounds, so rounds must not be altered
    // while it is set. Clearing it below keeps a repeated report from sending the same monsters
    // twice.
    if (monstersDue_) out.push_back(MonstersOf(*monstersDue_));
    monstersDue_ = nullptr;
    return out;
  }
  return std::nullopt;
}

std::vector<uint8_t> ScriptedBattleServer::MonstersOf(const Round& round) const {
  return FrameOf(BuildMessage<NT::S2C_Battle_Zone_Create_Character>([&](Builder& b) {
    std::vector<flatbuffers::Offset<NT::CharacterInfo>> infos;
    for (const Monster& m : round.monsters)
      infos.push_back(NT::CreateCharacterInfo(b, 0, m.id, m.cell, m.maxHp, 0, 0, true,
                                              BattleCardOf(b, {m.card, m.grade, 1, {}})));
    return NT::CreateS2C_Battle_Zone_Create_CharacterDirect(b, &infos);
  }));
}

// The characters on the player's half of the board enter, each with its cell plus one as its id;
// nobody has skill points.
std::vector<uint8_t> ScriptedBattleServer::FightersOnBoard() const {
  return FrameOf(BuildMessage<NT::S2C_Battle_Zone_Enter_Character>([&](Builder& b) {
    std::vector<flatbuffers::Offset<NT::CharacterInfoEx>> infos;
    // Cells from kBoardCells / 2 upward are not looked at, so a card placed there does not join
    // the fight.
    for (int32_t cell = 0; cell < kBoardCells / 2; ++cell) {
      const Card& card = board_[static_cast<size_t>(cell)];
      // An id of 0 marks an empty cell.
      if (card.id == 0) continue;
      auto info = NT::CreateCharacterInfo(b, uaid, cell + 1, cell, maze->fighterMaxHp, 0, 0, false, BattleCardOf(b, card));
      infos.push_back(NT::CreateCharacterInfoEx(b, info, 0, cell, maze->fighterMaxHp, 0));
    }
    return NT::CreateS2C_Battle_Zone_Enter_CharacterDirect(b, &infos);
  }));
}

// Returns a pointer straight into the hand or the board, so writing through it changes the
// script's state and the lock must be held while it is used. Another slot type, or an index
// outside 0 to the size minus one, gives null.
Card* ScriptedBattleServer::SlotOf(NT::CardSlotType type, int32_t index) {
  if (type == NT::CardSlotType_Deck && index >= 0 && index < kHandSlots) return &hand_[static_cast<size_t>(index)];
  if (type == NT::CardSlotType_Battle && index >= 0 && index < kBoardCells) return &board_[static_cast<size_t>(index)];
  return nullptr;
}

Frames ScriptedBattleServer::Answer(const ReceivedFrame& frame, bool& done) {
  std::unique_lock lock(mutex_);
  requests_.push_back(frame);
  // Taken after the push, so the first request has number 1, which matches the totals given to
  // ReleaseAnswers.
  const size_t index = requests_.size();
  // Waiting lets go of the mutex, so the test can still inspect, set up and release. A request
  // whose number is already released passes at once, and after ten seconds the answer goes out
  // anyway, so a forgotten release delays the run but does not hang it.
  if (held_) released_.wait_for(lock, std::chrono::seconds(10), [&] { return releasedUpTo_ >= index; });
  // Worked out after the wait, so cards or refusals set while the answer was held are taken into
  // account.
  Frames out = AnswerOne(frame, done);
  // Requests that produce no frames count as answered too.
  ++answered_;
  framesOut_ += out.size();
  return out;
}

// The order of the checks decides. The end id comes first, so an ignored request can still end the
// serving; ignoring beats the maze answers; and refusal is looked up last, so it has no effect on
// the requests AnswerMaze handles.
Frames ScriptedBattleServer::AnswerOne(const ReceivedFrame& frame, bool& done) {
  if (frame.id == endOn_) done = true;
  if (ignored_.count(frame.id) > 0) return {};
  if (maze)
    if (std::optional<Frames> out = AnswerMaze(frame)) return std::move(*out);
  const bool refused = refused_.count(frame.id) > 0;
  const int32_t result = refused ? 1 : 0;
  static const Card kNone;

  const auto slotOf = [this](NT::CardSlotType type, int32_t index) { return SlotOf(type, index); };
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Card_Swap>())
    return {PairAnswer<NT::C2S_Battle_Zone_Card_Swap, NT::S2C_Battle_Zone_Card_Swap>(
        frame, refused, slotOf,
        [](Card& dest, Card& src) {
          // Whole cards change places, supports included, so swapping with an empty slot is a
          // plain move.
          std::swap(dest, src);
          return 0;
        },
        [](Builder& b, int32_t r, const auto& m, auto d, auto s, int32_t) {
          return NT::CreateS2C_Battle_Zone_Card_Swap(b, r, m.DestCardSlotType(), m.DestCardSlotIndex(), d,
                                                     m.SrcCardSlotType(), m.SrcCardSlotIndex(), s);
        })};
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Card_Combine>())
    return {PairAnswer<NT::C2S_Battle_Zone_Card_Combine, NT::S2C_Battle_Zone_Card_Combine>(
        frame, refused, slotOf,
        [](Card& dest, Card& src) {
          // The destination gains one grade and takes over the source's supports, and the source
          // slot becomes empty. A grade 1 card with two supports, combined with a card that has
          // one, ends as grade 2 with three. The ids are not compared here.
          ++dest.grade;
          for (Card& s : src.supports) dest.supports.push_back(s);
          src = {};
          return 0;
        },
        [](Builder& b, int32_t r, const auto& m, auto d, auto s, int32_t) {
          return NT::CreateS2C_Battle_Zone_Card_Combine(b, r, m.DestCardSlotType(), m.DestCardSlotIndex(), d,
                                                        m.SrcCardSlotType(), m.SrcCardSlotIndex(), s);
        })};
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Card_AddSupport>())
    return {PairAnswer<NT::C2S_Battle_Zone_Card_AddSupport, NT::S2C_Battle_Zone_Card_AddSupport>(
        frame, refused, slotOf,
        [](Card& dest, Card& src) {
          // Read before the source is cleared, since the reply reports this id as the added
          // support. An empty source has id 0: nothing is added and the reply says 0.
          const int32_t added = src.id;
          if (added > 0) {
            dest.supports.push_back(src);
            src = {};
          }
          return added;
        },
        [](Builder& b, int32_t r, const auto& m, auto d, auto s, int32_t added) {
          return NT::CreateS2C_Battle_Zone_Card_AddSupport(b, r, m.DestCardSlotType(), m.DestCardSlotIndex(), d,
                                                           m.SrcCardSlotType(), m.SrcCardSlotIndex(), s, added);
        })};
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Card_Delete>()) {
    const auto& m = Read<NT::C2S_Battle_Zone_Card_Delete>(frame);
    Card* card = SlotOf(m.DeleteCardSlotType(), m.DeleteCardSlotIndex());
    // A refused delete keeps the card, and the reply then shows it still in its slot; otherwise
    // the reply carries an empty card.
    if (card && !refused) *card = {};
    return {FrameOf(BuildMessage<NT::S2C_Battle_Zone_Card_Delete>([&](Builder& b) {
      auto c = BattleCardOf(b, card ? *card : kNone);
      return NT::CreateS2C_Battle_Zone_Card_Delete(b, result, m.DeleteCardSlotType(), m.DeleteCardSlotIndex(), c);
    }))};
  }
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Placement_UtilCard>()) {
    const auto& m = Read<NT::C2S_Battle_Zone_Placement_UtilCard>(frame);
    Card* card = SlotOf(m.UtilCardSlotType(), m.UtilCardSlotIndex());
    // The id must be read before the slot is emptied, or the reply would name card 0.
    const int32_t id = card ? card->id : 0;
    if (card && !refused) *card = {};
    return {FrameOf(BuildMessage<NT::S2C_Battle_Zone_Placement_UtilCard>([&](Builder& b) {
      auto c = BattleCardOf(b, card ? *card : kNone);
      return NT::CreateS2C_Battle_Zone_Placement_UtilCard(b, result, id, m.UtilPositionIndex(), m.UtilCardSlotType(),
                                                          m.UtilCardSlotIndex(), c);
    }))};
  }
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Skip_Waittime>()) {
    const bool want = Read<NT::C2S_Battle_Zone_Skip_Waittime>(frame).WantSkip();
    Frames out{FrameOf(BuildMessage<NT::S2C_Battle_Zone_Skip_Waittime>(
        [&](Builder& b) { return NT::CreateS2C_Battle_Zone_Skip_Waittime(b, result, uaid, want); }))};
    // Alone in the maze, the player's skip ends the card phase: the fight starts.
    if (maze && want && !refused) {
      // The fighters enter before the Play state is announced. Withdrawing the skip, with want
      // false, gets just the plain reply above.
      out.push_back(FightersOnBoard());
      out.push_back(FrameOf(BuildMessage<NT::S2C_Battle_Zone_Change_State>([&](Builder& b) {
        return NT::CreateS2C_Battle_Zone_Change_State(b, NT::BattleGameState_Play, round_, maze->fightSeconds, 0);
      })));
    }
    return out;
  }
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Pve_Round_End>()) return AnswerRoundEnd(frame, done);
  // A request without a scripted answer gets no frames, though Answer has already logged it.
  return {};
}

// Scores the round the client reports, with Red as the player's side. The result and the RoundEnd
// state always go out first; then comes either the battle result or the next round.
Frames ScriptedBattleServer::AnswerRoundEnd(const ReceivedFrame& frame, bool& done) {
  const auto& m = Read<NT::C2S_Battle_Zone_Pve_Round_End>(frame);
  // A draw overrides the winning team, so a draw that also names Red is not a win.
  const bool won = !m.Draw() && m.WinTeam() == NT::BattleTeamType_Red;
  if (won) ++wins_;
  const NT::BattleResultType outcome =
      m.Draw() ? NT::BattleResultType_Draw : (won ? NT::BattleResultType_RedWin : NT::BattleResultType_BlueWin);
  Frames out;
  out.push_back(FrameOf(BuildMessage<NT::S2C_Battle_Zone_Round_Result>([&](Builder& b) {
    std::vector<flatbuffers::Offset<NT::BattleRoundResultInfo>> users{NT::CreateBattleRoundResultInfo(b, uaid, 0, 0)};
    return NT::CreateS2C_Battle_Zone_Round_Result(b, false, outcome, b.CreateVector(users));
  })));
  out.push_back(FrameOf(BuildMessage<NT::S2C_Battle_Zone_Change_State>(
      [&](Builder& b) { return NT::CreateS2C_Battle_Zone_Change_State(b, NT::BattleGameState_RoundEnd, round_, 0, 0); })));

  // The battle ends at the last round number or when the script has no more rounds, whichever
  // comes first. A lost earlier round does not end it.
  if (round_ >= maxRound_ || nextRound_ >= rounds.size()) {
    // Only a win in the final round clears the maze: winning round 3 of 3 does, but winning round
    // 2 of 3 with no rounds left in the script does not.
    const bool cleared = won && round_ >= maxRound_;
    out.push_back(FrameOf(BuildMessage<NT::S2C_Battle_Zone_Battle_Result>([&](Builder& b) {
      std::vector<flatbuffers::Offset<NT::ItemInfo>> items;
      if (maze)
        for (auto [id, count] : maze->rewards) items.push_back(NT::CreateItemInfo(b, id, count));
      // The vector must be complete before the result builder starts its table, because
      // FlatBuffers does not allow one to be built inside the other.
      auto rewards = b.CreateVector(items);
      NT::S2C_Battle_Zone_Battle_ResultBuilder r(b);
      r.add_BattleWin(cleared);
      r.add_RewardItems(rewards);
      if (maze) {
        r.add_TotalPlayTime(maze->totalPlayTime);
        r.add_TotalUseCardCount(maze->totalUseCardCount);
      }
      r.add_NClearedMazeID(cleared ? mazeId : 0);
      r.add_NPerfectCount(0);
      return r.Finish();
    })));
    done = true;
    return out;
  }

  // The next round: its state, then its cards into the empty hand slots.
  const Round& next = rounds[nextRound_++];
  // Raised before Deal, which writes round_ into the Wait state it sends.
  ++round_;
  // The monsters are held back until the client reports that it has finished with the round
  // result; AnswerMaze sends them then.
  if (maze) monstersDue_ = &next;
  for (auto& frame : Deal(next)) out.push_back(std::move(frame));
  return out;
}

// Opens the card phase of a round: the Wait state with its setup time, then the cards that found a
// place in the hand. The card message is sent even when nothing was dealt, with an empty list.
Frames ScriptedBattleServer::Deal(const Round& next) {
  Frames out;
  out.push_back(FrameOf(BuildMessage<NT::S2C_Battle_Zone_Change_State>([&](Builder& b) {
    return NT::CreateS2C_Battle_Zone_Change_State(b, NT::BattleGameState_Wait, round_, next.setupSeconds, 0);
  })));
  std::vector<std::pair<int32_t, Card>> dealt;
  size_t take = 0;
  // Empty slots are filled from the lowest up. If just slots 0 and 2 are empty and three cards are
  // drawn, the first goes to 0, the second to 2 and the third is dropped.
  for (int slot = 0; slot < kHandSlots && take < next.drawn.size(); ++slot)
    if (hand_[static_cast<size_t>(slot)].id == 0) {
      hand_[static_cast<size_t>(slot)] = next.drawn[take++];
      dealt.emplace_back(slot, hand_[static_cast<size_t>(slot)]);
    }
  out.push_back(FrameOf(BuildMessage<NT::S2C_Battle_Zone_Random_CardDeck>([&](Builder& b) {
    std::vector<flatbuffers::Offset<NT::RandomCardDeckInfo>> infos;
    for (const auto& [slot, card] : dealt) infos.push_back(NT::CreateRandomCardDeckInfo(b, slot, CardOf(b, card), false));
    return NT::CreateS2C_Battle_Zone_Random_CardDeck(b, uaid, 0, b.CreateVector(infos));
  })));
  return out;
}

}  // namespace tavoril::loopback
