#include "match_script.h"

#include <cstdio>
#include <memory>
#include <tuple>

#include "protocol/messages.h"
#include "protocol/message_text.h"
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

constexpr int32_t kMyUAID = 1001, kEnemyUAID = 8;
constexpr int32_t kMatchingId = 55, kUniqueMapID = 77, kKeyNumber = 5, kMapID = 1;
constexpr int32_t kRounds = 2;
constexpr float kCardPhaseSeconds = 20;

// The win's rewards: gold, trophies and EXP (the sample's item ids 1, 21 and 15).
std::vector<flatbuffers::Offset<NT::ItemInfo>> Rewards(FB& b) {
  return {NT::CreateItemInfo(b, 1, 100), NT::CreateItemInfo(b, 21, 12), NT::CreateItemInfo(b, 15, 30)};
}

template <typename T, typename Build>
std::vector<uint8_t> Frame(Build&& build) {
  return FrameOf(BuildMessage<T>(std::forward<Build>(build)));
}

// The fighters of a round: the player's two on the south half, the opponent's two on the north.
struct Fighter {
  int32_t uaid, id, cell, maxHp, card;
};

std::vector<Fighter> FightersOf(int32_t round) {
  const int32_t base = round * 10;
  return {{kMyUAID, base + 1, 7, 300, 1001000},
          {kMyUAID, base + 2, 12, 250, 1002000},
          {kEnemyUAID, base + 3, 27, 400, 1003000},
          {kEnemyUAID, base + 4, 32, 200, 1004000}};
}

std::vector<uint8_t> ZoneEntered() {
  return Frame<NT::S2C_Battle_Zone_Enter>([](FB& b) {
    std::vector<flatbuffers::Offset<NT::BattleZoneUserInfo>> users;
    for (auto [uaid, name, team, side, cards] :
         {std::tuple{kMyUAID, "Sample", NT::BattleTeamType_Red, NT::BattleLocationType_South,
                     std::vector<int32_t>{1001000, 1002000}},
          {kEnemyUAID, "상대", NT::BattleTeamType_Blue, NT::BattleLocationType_North,
           std::vector<int32_t>{1003000, 1004000}}}) {
      std::vector<flatbuffers::Offset<NT::st_battle_deck_info>> deck;
      for (int32_t card : cards) deck.push_back(NT::Createst_battle_deck_info(b, 1, card));
      users.push_back(NT::CreateBattleZoneUserInfoDirect(b, uaid, name, 1000, 1000, team, side, 2, 2, &deck));
    }
    return NT::CreateS2C_Battle_Zone_EnterDirect(b, 0, kUniqueMapID, kMapID, NT::BattleZoneType_PVP_Matching,
                                                 NT::BattleTeamType_Red, NT::BattleLocationType_South, 0, &users);
  });
}

std::vector<uint8_t> State(NT::BattleGameState state, int32_t round, float limit) {
  return Frame<NT::S2C_Battle_Zone_Change_State>(
      [=](FB& b) { return NT::CreateS2C_Battle_Zone_Change_State(b, state, round, limit, 4); });
}

// A round's card phase opening: the state, then the cards drawn into the player's hand.
Frames CardPhase(int32_t round) {
  Frames out{State(NT::BattleGameState_Wait, round, kCardPhaseSeconds)};
  out.push_back(Frame<NT::S2C_Battle_Zone_Random_CardDeck>([](FB& b) {
    std::vector<flatbuffers::Offset<NT::RandomCardDeckInfo>> entries;
    for (auto [slot, id] : {std::pair{0, 1001000}, {1, 1002000}, {2, 1003000}})
      entries.push_back(NT::CreateRandomCardDeckInfo(b, slot, NT::CreateCardInfo(b, id, 1, 1), false));
    return NT::CreateS2C_Battle_Zone_Random_CardDeckDirect(b, kMyUAID, 4, &entries);
  }));
  return out;
}

// The fight of a round, on the battle clock from the characters' entry: both sides' fighters
// enter, close in, strike; the round's loser sees both of its fighters die and its stone struck.
Frames Fight(int32_t round) {
  const auto cast = FightersOf(round);
  const bool playerWins = round != 2;
  Frames out{State(NT::BattleGameState_Play, round, 0)};
  out.push_back(Frame<NT::S2C_Battle_Zone_Enter_Character>([&](FB& b) {
    std::vector<flatbuffers::Offset<NT::CharacterInfoEx>> entries;
    for (const Fighter& f : cast) {
      auto card = NT::CreateBattleCardInfo(b, NT::CreateCardInfo(b, f.card, 1, 1));
      auto info = NT::CreateCharacterInfo(b, f.uaid, f.id, f.cell, f.maxHp, 50, 0, false, card);
      entries.push_back(NT::CreateCharacterInfoEx(b, info, 0, f.cell, f.maxHp, 0));
    }
    return NT::CreateS2C_Battle_Zone_Enter_CharacterDirect(b, &entries);
  }));
  auto move = [&](float t, int32_t id, int32_t cell) {
    out.push_back(Frame<NT::S2C_Battle_Zone_Character_Move>(
        [=](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Move(b, t, id, cell, -1); }));
  };
  auto attack = [&](float t, int32_t id, int32_t target, int32_t cell) {
    out.push_back(Frame<NT::S2C_Battle_Zone_Character_Attack>(
        [=](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Attack(b, t, id, target, false, cell); }));
  };
  auto damage = [&](float t, int32_t id, int32_t amount, int32_t attacker) {
    out.push_back(Frame<NT::S2C_Battle_Zone_Character_Damage>([=](FB& b) {
      return NT::CreateS2C_Battle_Zone_Character_Damage(b, t, id, amount, attacker, false,
                                                        NT::CharacterDamageType_None, -1);
    }));
  };
  auto die = [&](float t, int32_t id, int32_t cell, int32_t soulTo) {
    out.push_back(Frame<NT::S2C_Battle_Zone_Character_Die>(
        [=](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Die(b, t, id, cell, false, 2, soulTo); }));
  };
  const Fighter &mine1 = cast[0], &mine2 = cast[1], &theirs1 = cast[2], &theirs2 = cast[3];
  move(0.5f, mine1.id, 17);
  move(0.5f, theirs1.id, 22);
  move(0.5f, mine2.id, 13);
  move(0.5f, theirs2.id, 18);
  const Fighter& winner1 = playerWins ? mine1 : theirs1;
  const Fighter& winner2 = playerWins ? mine2 : theirs2;
  const Fighter& loser1 = playerWins ? theirs1 : mine1;
  const Fighter& loser2 = playerWins ? theirs2 : mine2;
  const int32_t winnerUAID = playerWins ? kMyUAID : kEnemyUAID;
  attack(2.0f, loser1.id, winner1.id, playerWins ? 22 : 17);
  damage(2.5f, winner1.id, 40, loser1.id);
  attack(2.0f, winner1.id, loser1.id, playerWins ? 17 : 22);
  damage(2.5f, loser1.id, loser1.maxHp, winner1.id);
  die(2.6f, loser1.id, playerWins ? 22 : 17, winnerUAID);
  attack(3.0f, winner2.id, loser2.id, playerWins ? 13 : 18);
  damage(3.5f, loser2.id, loser2.maxHp, winner2.id);
  die(3.6f, loser2.id, playerWins ? 18 : 13, winnerUAID);
  out.push_back(Frame<NT::S2C_Battle_Zone_Battle_End>([=](FB& b) {
    return NT::CreateS2C_Battle_Zone_Battle_End(b, 5.0f, kUniqueMapID, round,
                                                playerWins ? NT::BattleResultType_RedWin
                                                           : NT::BattleResultType_BlueWin);
  }));
  out.push_back(State(NT::BattleGameState_RoundEnd, round, 0));
  return out;
}

// What the server checks and answers, request by request.
class Match {
 public:
  explicit Match(std::vector<std::string>& mismatches) : mismatches_(mismatches) {}

  Frames Serve(const ReceivedFrame& f, bool& done) {
    const std::string line = tavoril::MessageText(static_cast<tavoril::PacketId>(f.id), f.payload);
    std::fprintf(stderr, "game server: received %s\n", line.c_str());
    if (Is<NT::C2S_Matching_Enter>(f)) {
      const auto& m = As<NT::C2S_Matching_Enter>(f);
      if (!Check(line, m.Type() == NT::BattleZoneType_PVP_Matching && m.NID() == 0)) return {};
      return {Frame<NT::S2C_Matching_Enter>([](FB& b) {
                return NT::CreateS2C_Matching_Enter(b, 0, NT::BattleZoneType_PVP_Matching, kMatchingId);
              }),
              Frame<NT::S2C_Battle_Zone_Create>([](FB& b) {
                return NT::CreateS2C_Battle_Zone_Create(b, 0, kUniqueMapID, NT::BattleZoneType_PVP_Matching,
                                                        kKeyNumber);
              })};
    }
    if (Is<NT::C2S_Battle_Zone_Enter>(f)) {
      const auto& m = As<NT::C2S_Battle_Zone_Enter>(f);
      if (!Check(line, m.UAID() == kMyUAID && m.UniqueMapID() == kUniqueMapID && m.KeyNumber() == kKeyNumber))
        return {};
      return {ZoneEntered()};
    }
    if (Is<NT::C2S_Battle_Zone_Load_Complete>(f)) {
      if (!Check(line, As<NT::C2S_Battle_Zone_Load_Complete>(f).UAID() == kMyUAID)) return {};
      return CardPhase(round_);
    }
    if (Is<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>(f)) {
      if (!Check(line, As<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>(f).UAID() == kMyUAID)) return {};
      Frames out{Frame<NT::S2C_Battle_Zone_DrawCard_Effect_Complete>(
          [](FB& b) { return NT::CreateS2C_Battle_Zone_DrawCard_Effect_Complete(b, 0); })};
      for (auto& frame : Fight(round_)) out.push_back(std::move(frame));
      return out;
    }
    if (Is<NT::C2S_Battle_Zone_Round_Result_Complete>(f)) {
      if (!Check(line, As<NT::C2S_Battle_Zone_Round_Result_Complete>(f).UAID() == kMyUAID)) return {};
      if (++round_ <= kRounds) return CardPhase(round_);
      // The goods the win gave, which the lobby applies once it is shown again, then the result.
      return {State(NT::BattleGameState_Result, kRounds, 0), Frame<NT::S2C_User_Data_Changed>([](FB& b) {
                auto items = Rewards(b);
                return NT::CreateS2C_User_Data_ChangedDirect(b, 0, &items);
              }),
              Frame<NT::S2C_Battle_Zone_PVPBattle_Result>([](FB& b) {
                auto items = Rewards(b);
                return NT::CreateS2C_Battle_Zone_PVPBattle_ResultDirect(b, NT::BattleTeamType_Red, &items, nullptr,
                                                                       1);
              })};
    }
    // The result popup's close leaves the zone.
    if (Is<NT::C2S_Battle_Zone_Exit>(f) && round_ > kRounds) {
      const auto& m = As<NT::C2S_Battle_Zone_Exit>(f);
      if (!Check(line, m.UAID() == kMyUAID && m.UniqueMapID() == kUniqueMapID)) return {};
      done = true;
      return {Frame<NT::S2C_Battle_Zone_Exit>([](FB& b) { return NT::CreateS2C_Battle_Zone_Exit(b, 0); })};
    }
    std::fprintf(stderr, "game server: not answered: %s\n", line.c_str());
    return {};
  }

 private:
  template <typename T>
  static bool Is(const ReceivedFrame& f) {
    return f.id == MessageTraits<T>::id;
  }
  template <typename T>
  static const T& As(const ReceivedFrame& f) {
    return *flatbuffers::GetRoot<T>(f.payload.data());
  }
  bool Check(const std::string& line, bool holds) {
    if (!holds) mismatches_.push_back("unexpected fields: " + line);
    return holds;
  }

  std::vector<std::string>& mismatches_;
  int32_t round_ = 1;
};

}  // namespace

tavoril::loopback::GameServer::Serve MatchServing(std::vector<std::string>& mismatches) {
  auto match = std::make_shared<Match>(mismatches);
  return [match](const ReceivedFrame& f, bool& done) { return match->Serve(f, done); };
}

void AddMatch(tavoril::loopback::GameServer& server, std::vector<std::string>& mismatches) {
  server.ServeUntil(MatchServing(mismatches));
}

}  // namespace loopback_server
