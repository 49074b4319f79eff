#include "match_script.h"

#include <tuple>

#include "battle_frames.h"

namespace loopback_server {

namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;
using tavoril::loopback::ReceivedFrame;

constexpr int32_t kMyUAID = 1001, kEnemyUAID = 8;
constexpr int32_t kMatchingId = 55, kUniqueMapID = 77, kKeyNumber = 5, kMapID = 1;
constexpr int32_t kRounds = 2;
constexpr float kCardPhaseSeconds = 20;

// The win's rewards: gold, trophies and EXP (the sample's item ids 1, 21 and 15).
const std::vector<std::pair<int32_t, int32_t>> kRewards{{1, 100}, {21, 12}, {15, 30}};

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

// A round's card phase opening: the state, then the cards drawn into the player's hand.
Frames CardPhase(int32_t round) {
  return {State(NT::BattleGameState_Wait, round, kCardPhaseSeconds), CardsDrawn(kMyUAID)};
}

// The fight of a round, on the battle clock from the characters' entry: both sides' fighters
// enter, close in, strike; the round's loser sees both of its fighters die and its stone struck.
Frames FightOf(int32_t round) {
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
  const Fight fight{out};
  const Fighter &mine1 = cast[0], &mine2 = cast[1], &theirs1 = cast[2], &theirs2 = cast[3];
  fight.Move(0.5f, mine1.id, 17);
  fight.Move(0.5f, theirs1.id, 22);
  fight.Move(0.5f, mine2.id, 13);
  fight.Move(0.5f, theirs2.id, 18);
  const Fighter& winner1 = playerWins ? mine1 : theirs1;
  const Fighter& winner2 = playerWins ? mine2 : theirs2;
  const Fighter& loser1 = playerWins ? theirs1 : mine1;
  const Fighter& loser2 = playerWins ? theirs2 : mine2;
  const int32_t winnerUAID = playerWins ? kMyUAID : kEnemyUAID;
  fight.Attack(2.0f, loser1.id, winner1.id, playerWins ? 22 : 17);
  fight.Damage(2.5f, winner1.id, 40, loser1.id);
  fight.Attack(2.0f, winner1.id, loser1.id, playerWins ? 17 : 22);
  fight.Damage(2.5f, loser1.id, loser1.maxHp, winner1.id);
  fight.Die(2.6f, loser1.id, playerWins ? 22 : 17, winnerUAID);
  fight.Attack(3.0f, winner2.id, loser2.id, playerWins ? 13 : 18);
  fight.Damage(3.5f, loser2.id, loser2.maxHp, winner2.id);
  fight.Die(3.6f, loser2.id, playerWins ? 18 : 13, winnerUAID);
  out.push_back(Frame<NT::S2C_Battle_Zone_Battle_End>([=](FB& b) {
    return NT::CreateS2C_Battle_Zone_Battle_End(b, 5.0f, kUniqueMapID, round,
                                                playerWins ? NT::BattleResultType_RedWin
                                                           : NT::BattleResultType_BlueWin);
  }));
  out.push_back(State(NT::BattleGameState_RoundEnd, round, 0));
  return out;
}

// What the server checks and answers, request by request.
class Match : RequestChecks {
 public:
  explicit Match(std::vector<std::string>& mismatches) : RequestChecks(mismatches, kMyUAID) {}

  Frames Serve(const ReceivedFrame& f, bool& done) {
    const std::string line = Received(f);
    if (Is<NT::C2S_Matching_Enter>(f)) {
      if (!AsksMatching(f, line, NT::BattleZoneType_PVP_Matching)) return {};
      return {Frame<NT::S2C_Matching_Enter>([](FB& b) {
                return NT::CreateS2C_Matching_Enter(b, 0, NT::BattleZoneType_PVP_Matching, kMatchingId);
              }),
              Frame<NT::S2C_Battle_Zone_Create>([](FB& b) {
                return NT::CreateS2C_Battle_Zone_Create(b, 0, kUniqueMapID, NT::BattleZoneType_PVP_Matching,
                                                        kKeyNumber);
              })};
    }
    if (Is<NT::C2S_Battle_Zone_Enter>(f)) {
      if (!EntersZone(f, line, kUniqueMapID, kKeyNumber)) return {};
      return {ZoneEntered()};
    }
    if (Is<NT::C2S_Battle_Zone_Load_Complete>(f)) {
      if (!FromPlayer<NT::C2S_Battle_Zone_Load_Complete>(f, line)) return {};
      return CardPhase(round_);
    }
    if (Is<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>(f)) {
      if (!FromPlayer<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>(f, line)) return {};
      Frames out{DrawCompleted()};
      for (auto& frame : FightOf(round_)) out.push_back(std::move(frame));
      return out;
    }
    if (Is<NT::C2S_Battle_Zone_Round_Result_Complete>(f)) {
      if (!FromPlayer<NT::C2S_Battle_Zone_Round_Result_Complete>(f, line)) return {};
      if (++round_ <= kRounds) return CardPhase(round_);
      // The goods the win gave, which the lobby applies once it is shown again, then the result.
      return {State(NT::BattleGameState_Result, kRounds, 0), GoodsChanged(kRewards),
              Frame<NT::S2C_Battle_Zone_PVPBattle_Result>([](FB& b) {
                auto items = ItemsOf(b, kRewards);
                return NT::CreateS2C_Battle_Zone_PVPBattle_ResultDirect(b, NT::BattleTeamType_Red, &items, nullptr,
                                                                       1);
              })};
    }
    // The result popup's close leaves the zone.
    if (Is<NT::C2S_Battle_Zone_Exit>(f) && round_ > kRounds) {
      if (!LeavesZone(f, line, kUniqueMapID)) return {};
      done = true;
      return {ZoneExited()};
    }
    return NotAnswered(line);
  }

 private:
  int32_t round_ = 1;
};

}  // namespace

tavoril::loopback::GameServer::Serve MatchServing(std::vector<std::string>& mismatches) {
  return ScriptServing<Match>(mismatches);
}

void AddMatch(tavoril::loopback::GameServer& server, std::vector<std::string>& mismatches) {
  ServeScript<Match>(server, mismatches);
}

}  // namespace loopback_server
