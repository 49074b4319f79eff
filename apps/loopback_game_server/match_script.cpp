#include "match_script.h"

#include <map>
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
constexpr int32_t kEnergy = 1000;

// The win's rewards: gold, trophies and EXP (the sample's item ids 1, 21 and 15).
const std::vector<std::pair<int32_t, int32_t>> kRewards{{1, 100}, {21, 12}, {15, 30}};

// A card standing on the board, and the fighter the server makes of it.
struct Placed {
  int32_t uaid, cell, card;
};

constexpr int32_t kMaxHp = 300;
constexpr int32_t kMySideCells = 20;  // the South player's half of the 5 x 8 board
// Each lost round takes this much battle energy from the loser per winning fighter still standing.
constexpr int32_t kEnergyPerSurvivor = 100;
// The opponent's placements, one a round: card and cell on its half of the board.
constexpr std::pair<int32_t, int32_t> kEnemyPlacements[] = {{1003000, 27}, {1004000, 32}};
// The player's draws, round by round: hand slot and card.
const std::vector<std::vector<std::pair<int32_t, int32_t>>> kDraws = {
    {{0, 1001000}, {1, 1002000}, {2, 1003000}}, {{0, 1004000}}};

std::vector<uint8_t> ZoneEntered() {
  return Frame<NT::S2C_Battle_Zone_Enter>([](FB& b) {
    std::vector<flatbuffers::Offset<NT::BattleZoneUserInfo>> users;
    for (auto [uaid, name, team, side, cards] :
         {std::tuple{kMyUAID, "Sample", NT::BattleTeamType_Red, NT::BattleLocationType_South,
                     std::vector<int32_t>{1001000, 1002000, 1003000, 1004000}},
          {kEnemyUAID, "상대", NT::BattleTeamType_Blue, NT::BattleLocationType_North,
           std::vector<int32_t>{1003000, 1004000}}}) {
      std::vector<flatbuffers::Offset<NT::st_battle_deck_info>> deck;
      for (int32_t card : cards) deck.push_back(NT::Createst_battle_deck_info(b, 1, card));
      users.push_back(NT::CreateBattleZoneUserInfoDirect(b, uaid, name, kEnergy, kEnergy, team, side, 2, 2, &deck));
    }
    return NT::CreateS2C_Battle_Zone_EnterDirect(b, 0, kUniqueMapID, kMapID, NT::BattleZoneType_PVP_Matching,
                                                 NT::BattleTeamType_Red, NT::BattleLocationType_South, 0, &users);
  });
}

// A battle state, with the count of cards in the opponent's hand.
std::vector<uint8_t> StateOf(NT::BattleGameState state, int32_t round, float limit, int32_t enemyHand) {
  return Frame<NT::S2C_Battle_Zone_Change_State>(
      [=](FB& b) { return NT::CreateS2C_Battle_Zone_Change_State(b, state, round, limit, enemyHand); });
}

flatbuffers::Offset<NT::BattleCardInfo> CardOf(FB& b, int32_t card) {
  return card > 0 ? NT::CreateBattleCardInfo(b, NT::CreateCardInfo(b, card, 1, 1)) : NT::CreateBattleCardInfo(b);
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
      return CardPhase();
    }
    if (Is<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>(f)) {
      if (!FromPlayer<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>(f, line)) return {};
      drawn_ = true;
      // The opponent set its card while the draw played, and wants the phase over.
      return {DrawCompleted(),
              Frame<NT::S2C_Battle_Zone_Skip_Waittime>(
                  [](FB& b) { return NT::CreateS2C_Battle_Zone_Skip_Waittime(b, 0, kEnemyUAID, true); })};
    }
    if (Is<NT::C2S_Battle_Zone_Card_Swap>(f)) return Swap(As<NT::C2S_Battle_Zone_Card_Swap>(f), line);
    if (Is<NT::C2S_Battle_Zone_Skip_Waittime>(f)) {
      const auto& m = As<NT::C2S_Battle_Zone_Skip_Waittime>(f);
      // Both want the card phase over: the characters of both boards are made for the fight.
      if (!Check(line, drawn_ && placedThisRound_ && m.UAID() == kMyUAID && m.WantSkip())) return {};
      return {Frame<NT::S2C_Battle_Zone_Skip_Waittime>(
                  [](FB& b) { return NT::CreateS2C_Battle_Zone_Skip_Waittime(b, 0, kMyUAID, true); }),
              CreateCharacters()};
    }
    if (Is<NT::C2S_Battle_Zone_CharacterLoad_Complete>(f)) {
      if (!Check(line, charactersMade_ && As<NT::C2S_Battle_Zone_CharacterLoad_Complete>(f).UAID() == kMyUAID))
        return {};
      charactersMade_ = false;
      return Fight();
    }
    if (Is<NT::C2S_Battle_Zone_Round_End_Complete>(f)) {
      if (!Check(line, fought_ && As<NT::C2S_Battle_Zone_Round_End_Complete>(f).UAID() == kMyUAID)) return {};
      fought_ = false;
      return {State(NT::BattleGameState_RoundEnd, round_, 0)};
    }
    if (Is<NT::C2S_Battle_Zone_Round_Result_Complete>(f)) {
      if (!FromPlayer<NT::C2S_Battle_Zone_Round_Result_Complete>(f, line)) return {};
      if (++round_ <= kRounds) return CardPhase();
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
  bool Occupied(int32_t cell) const {
    for (const Placed& p : board_)
      if (p.cell == cell) return true;
    return false;
  }

  // A round's card phase opening: the state, then the cards drawn into the player's hand.
  Frames CardPhase() {
    drawn_ = placedThisRound_ = false;
    const auto& draws = kDraws[static_cast<size_t>(round_ - 1)];
    for (auto [slot, card] : draws) hand_[slot] = card;
    Frames out{State(NT::BattleGameState_Wait, round_, kCardPhaseSeconds)};
    out.push_back(Frame<NT::S2C_Battle_Zone_Random_CardDeck>([&](FB& b) {
      std::vector<flatbuffers::Offset<NT::RandomCardDeckInfo>> entries;
      for (auto [slot, card] : draws)
        entries.push_back(NT::CreateRandomCardDeckInfo(b, slot, NT::CreateCardInfo(b, card, 1, 1), false));
      return NT::CreateS2C_Battle_Zone_Random_CardDeckDirect(b, kMyUAID, EnemyHand(), &entries);
    }));
    return out;
  }
  int32_t EnemyHand() const { return 4 - round_; }

  // A card from the player's hand onto an empty cell of the player's half; the hand slot empties.
  Frames Swap(const NT::C2S_Battle_Zone_Card_Swap& m, const std::string& line) {
    const int32_t src = m.SrcCardSlotIndex(), dest = m.DestCardSlotIndex();
    const auto card = hand_.find(src);
    if (!Check(line, drawn_ && !placedThisRound_ && m.UAID() == kMyUAID &&
                         m.SrcCardSlotType() == NT::CardSlotType_Deck && card != hand_.end() &&
                         m.DestCardSlotType() == NT::CardSlotType_Battle && dest >= 0 && dest < kMySideCells &&
                         !Occupied(dest)))
      return {};
    board_.push_back({kMyUAID, dest, card->second});
    hand_.erase(card);
    placedThisRound_ = true;
    const int32_t placed = board_.back().card;
    return {Frame<NT::S2C_Battle_Zone_Card_Swap>([=](FB& b) {
      return NT::CreateS2C_Battle_Zone_Card_Swap(b, 0, NT::CardSlotType_Battle, dest, CardOf(b, placed),
                                                 NT::CardSlotType_Deck, src, CardOf(b, 0));
    })};
  }

  // Both boards as fighters: the player's cards and the opponent's, this round's placement with them.
  std::vector<uint8_t> CreateCharacters() {
    const auto [card, cell] = kEnemyPlacements[round_ - 1];
    enemyBoard_.push_back({kEnemyUAID, cell, card});
    fighters_.clear();
    for (const auto* side : {&board_, &enemyBoard_})
      for (const Placed& p : *side) fighters_.push_back(p);
    charactersMade_ = true;
    return Frame<NT::S2C_Battle_Zone_Create_Character>([&](FB& b) {
      std::vector<flatbuffers::Offset<NT::CharacterInfo>> entries;
      for (size_t i = 0; i < fighters_.size(); ++i) {
        const Placed& p = fighters_[i];
        entries.push_back(NT::CreateCharacterInfo(b, p.uaid, Id(i), p.cell, kMaxHp, 50, 0, false, CardOf(b, p.card)));
      }
      return NT::CreateS2C_Battle_Zone_Create_CharacterDirect(b, &entries);
    });
  }
  int32_t Id(size_t i) const { return round_ * 10 + static_cast<int32_t>(i) + 1; }

  // The fight, on the battle clock: every fighter steps forward a row, the loser's fighters strike
  // once and each falls to a winner's blow; then the round's outcome with what it cost the loser.
  Frames Fight() {
    fought_ = true;
    const bool playerWins = round_ != 2;
    const int32_t winnerUAID = playerWins ? kMyUAID : kEnemyUAID;
    Frames out{StateOf(NT::BattleGameState_Play, round_, 0, EnemyHand()),
               Frame<NT::S2C_Battle_Zone_Battle_Start>(
                   [&](FB& b) { return NT::CreateS2C_Battle_Zone_Battle_Start(b, 0, kUniqueMapID, round_); })};
    std::vector<std::pair<int32_t, int32_t>> winners, losers;  // id, cell after the step
    for (size_t i = 0; i < fighters_.size(); ++i) {
      const Placed& p = fighters_[i];
      const int32_t cell = p.uaid == kMyUAID ? p.cell + 5 : p.cell - 5;
      out.push_back(Frame<NT::S2C_Battle_Zone_Character_Move>(
          [&](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Move(b, 0.5f, Id(i), cell, -1); }));
      ((p.uaid == winnerUAID) ? winners : losers).push_back({Id(i), cell});
    }
    float t = 2.0f;
    for (size_t i = 0; i < losers.size(); ++i, t += 1.0f) {
      const auto [loser, loserCell] = losers[i];
      const auto [winner, winnerCell] = winners[i % winners.size()];
      out.push_back(Frame<NT::S2C_Battle_Zone_Character_Attack>([&](FB& b) {
        return NT::CreateS2C_Battle_Zone_Character_Attack(b, t, loser, winner, false, winnerCell);
      }));
      out.push_back(Frame<NT::S2C_Battle_Zone_Character_Damage>([&](FB& b) {
        return NT::CreateS2C_Battle_Zone_Character_Damage(b, t + 0.5f, winner, 40, loser, false,
                                                          NT::CharacterDamageType_None, -1);
      }));
      out.push_back(Frame<NT::S2C_Battle_Zone_Character_Attack>([&](FB& b) {
        return NT::CreateS2C_Battle_Zone_Character_Attack(b, t, winner, loser, false, loserCell);
      }));
      out.push_back(Frame<NT::S2C_Battle_Zone_Character_Damage>([&](FB& b) {
        return NT::CreateS2C_Battle_Zone_Character_Damage(b, t + 0.5f, loser, kMaxHp, winner, false,
                                                          NT::CharacterDamageType_None, -1);
      }));
      out.push_back(Frame<NT::S2C_Battle_Zone_Character_Die>([&](FB& b) {
        return NT::CreateS2C_Battle_Zone_Character_Die(b, t + 0.6f, loser, loserCell, false, 2, winnerUAID);
      }));
    }
    const NT::BattleResultType result = playerWins ? NT::BattleResultType_RedWin : NT::BattleResultType_BlueWin;
    out.push_back(Frame<NT::S2C_Battle_Zone_Battle_End>(
        [&](FB& b) { return NT::CreateS2C_Battle_Zone_Battle_End(b, t, kUniqueMapID, round_, result); }));
    (playerWins ? enemyEnergy_ : myEnergy_) -= kEnergyPerSurvivor * static_cast<int32_t>(winners.size());
    out.push_back(Frame<NT::S2C_Battle_Zone_Round_Result>([&](FB& b) {
      std::vector<flatbuffers::Offset<NT::BattleRoundResultInfo>> entries{
          NT::CreateBattleRoundResultInfo(b, kMyUAID, myEnergy_, 0),
          NT::CreateBattleRoundResultInfo(b, kEnemyUAID, enemyEnergy_, 0)};
      return NT::CreateS2C_Battle_Zone_Round_ResultDirect(b, false, result, &entries);
    }));
    return out;
  }

  int32_t round_ = 1;
  std::map<int32_t, int32_t> hand_;  // the player's hand: slot, card
  std::vector<Placed> board_, enemyBoard_, fighters_;
  int32_t myEnergy_ = kEnergy, enemyEnergy_ = kEnergy;
  bool drawn_ = false, placedThisRound_ = false, charactersMade_ = false, fought_ = false;
};

}  // namespace

tavoril::loopback::GameServer::Serve MatchServing(std::vector<std::string>& mismatches) {
  return ScriptServing<Match>(mismatches);
}

void AddMatch(tavoril::loopback::GameServer& server, std::vector<std::string>& mismatches) {
  ServeScript<Match>(server, mismatches);
}

}  // namespace loopback_server
