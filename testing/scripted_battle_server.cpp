#include "testing/scripted_battle_server.h"

#include <flatbuffers/flatbuffers.h>
#include <fmt/format.h>

#include <utility>

#include "protocol/message_builder.h"
#include "protocol/messages.h"

namespace tavoril::loopback {

namespace {

namespace NT = NetworkTavoril;
using Builder = flatbuffers::FlatBufferBuilder;
using Frames = std::vector<std::vector<uint8_t>>;
using Card = ScriptedBattleServer::Card;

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

flatbuffers::Offset<NT::BattleCardInfo> BattleCardOf(Builder& b, const Card& card) {
  std::vector<flatbuffers::Offset<NT::CardInfo>> supports;
  for (const Card& s : card.supports) supports.push_back(CardOf(b, s));
  return NT::CreateBattleCardInfo(b, CardOf(b, card), b.CreateVector(supports));
}

// Swap, combine and add support share one shape: the two slots the request names, changed by
// `change` unless refused, go back as they now stand. `change` returns the answer's extra figure.
template <typename Request, typename Reply, typename SlotOf, typename Change, typename Create>
std::vector<uint8_t> PairAnswer(const ReceivedFrame& frame, bool refused, SlotOf slotOf, Change change, Create create) {
  static const Card kNone;
  const auto& m = Read<Request>(frame);
  Card* dest = slotOf(m.DestCardSlotType(), m.DestCardSlotIndex());
  Card* src = slotOf(m.SrcCardSlotType(), m.SrcCardSlotIndex());
  int32_t extra = 0;
  if (dest && src && !refused) extra = change(*dest, *src);
  return FrameOf(BuildMessage<Reply>([&](Builder& b) {
    auto d = BattleCardOf(b, dest ? *dest : kNone);
    auto s = BattleCardOf(b, src ? *src : kNone);
    return create(b, refused ? 1 : 0, m, d, s, extra);
  }));
}

}  // namespace

ScriptedBattleServer::ScriptedBattleServer(GameServer& server, uint16_t endOn) : server_(server), endOn_(endOn) {
  server_.ServeUntil([this](const ReceivedFrame& frame, bool& done) { return Answer(frame, done); });
}

void ScriptedBattleServer::SetHand(int slot, Card card) {
  std::lock_guard lock(mutex_);
  hand_.at(static_cast<size_t>(slot)) = std::move(card);
}

void ScriptedBattleServer::SetBoard(int cell, Card card) {
  std::lock_guard lock(mutex_);
  board_.at(static_cast<size_t>(cell)) = std::move(card);
}

void ScriptedBattleServer::Mark(std::set<uint16_t>& ids, uint16_t requestId, bool on) {
  std::lock_guard lock(mutex_);
  if (on)
    ids.insert(requestId);
  else
    ids.erase(requestId);
}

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
  for (const ReceivedFrame& frame : Requests()) lines.push_back(Describe(frame));
  return lines;
}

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
  return fmt::format("packet {:#06x}", frame.id);
}

void ScriptedBattleServer::PushState(NT::BattleGameState state, float limitSeconds) {
  int32_t round = 0;
  {
    std::lock_guard lock(mutex_);
    round = round_;
  }
  server_.Push(FrameOf(BuildMessage<NT::S2C_Battle_Zone_Change_State>([&](Builder& b) {
    return NT::CreateS2C_Battle_Zone_Change_State(b, state, round, limitSeconds, 0);
  })));
}

Card* ScriptedBattleServer::SlotOf(NT::CardSlotType type, int32_t index) {
  if (type == NT::CardSlotType_Deck && index >= 0 && index < kHandSlots) return &hand_[static_cast<size_t>(index)];
  if (type == NT::CardSlotType_Battle && index >= 0 && index < kBoardCells) return &board_[static_cast<size_t>(index)];
  return nullptr;
}

Frames ScriptedBattleServer::Answer(const ReceivedFrame& frame, bool& done) {
  std::lock_guard lock(mutex_);
  requests_.push_back(frame);
  if (frame.id == endOn_) done = true;
  if (ignored_.count(frame.id) > 0) return {};
  const bool refused = refused_.count(frame.id) > 0;
  const int32_t result = refused ? 1 : 0;
  static const Card kNone;

  const auto slotOf = [this](NT::CardSlotType type, int32_t index) { return SlotOf(type, index); };
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Card_Swap>())
    return {PairAnswer<NT::C2S_Battle_Zone_Card_Swap, NT::S2C_Battle_Zone_Card_Swap>(
        frame, refused, slotOf,
        [](Card& dest, Card& src) {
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
    if (card && !refused) *card = {};
    return {FrameOf(BuildMessage<NT::S2C_Battle_Zone_Card_Delete>([&](Builder& b) {
      auto c = BattleCardOf(b, card ? *card : kNone);
      return NT::CreateS2C_Battle_Zone_Card_Delete(b, result, m.DeleteCardSlotType(), m.DeleteCardSlotIndex(), c);
    }))};
  }
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Placement_UtilCard>()) {
    const auto& m = Read<NT::C2S_Battle_Zone_Placement_UtilCard>(frame);
    Card* card = SlotOf(m.UtilCardSlotType(), m.UtilCardSlotIndex());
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
    return {FrameOf(BuildMessage<NT::S2C_Battle_Zone_Skip_Waittime>(
        [&](Builder& b) { return NT::CreateS2C_Battle_Zone_Skip_Waittime(b, result, uaid, want); }))};
  }
  if (frame.id == IdOf<NT::C2S_Battle_Zone_Pve_Round_End>()) return AnswerRoundEnd(frame, done);
  return {};
}

Frames ScriptedBattleServer::AnswerRoundEnd(const ReceivedFrame& frame, bool& done) {
  const auto& m = Read<NT::C2S_Battle_Zone_Pve_Round_End>(frame);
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

  if (round_ >= maxRound_ || nextRound_ >= rounds.size()) {
    const bool cleared = won && round_ >= maxRound_;
    out.push_back(FrameOf(BuildMessage<NT::S2C_Battle_Zone_Battle_Result>([&](Builder& b) {
      NT::S2C_Battle_Zone_Battle_ResultBuilder r(b);
      r.add_BattleWin(cleared);
      r.add_NClearedMazeID(cleared ? mazeId : 0);
      r.add_NPerfectCount(0);
      return r.Finish();
    })));
    done = true;
    return out;
  }

  // The next round: its state, then its cards into the empty hand slots.
  const Round& next = rounds[nextRound_++];
  ++round_;
  out.push_back(FrameOf(BuildMessage<NT::S2C_Battle_Zone_Change_State>([&](Builder& b) {
    return NT::CreateS2C_Battle_Zone_Change_State(b, NT::BattleGameState_Wait, round_, next.setupSeconds, 0);
  })));
  std::vector<std::pair<int32_t, Card>> dealt;
  size_t take = 0;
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
