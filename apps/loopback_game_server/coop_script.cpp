#include "coop_script.h"

#include <tuple>

#include "battle_frames.h"

namespace loopback_server {

namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;
using tavoril::loopback::ReceivedFrame;

constexpr int32_t kMyUAID = 1001, kPartnerUAID = 9;
constexpr const char* kPartnerName = "동료";
constexpr int32_t kRoomNumber = 4321, kUniqueMapID = 88, kKeyNumber = 6;
// The sample's cooperation map: two rounds, the second its boss round.
constexpr int32_t kCoopMapID = 3001, kRounds = 2;
constexpr float kCardPhaseSeconds = 25;
constexpr int32_t kEnergy = 1000;
// The sample's cooperation ticket: the player holds one of two; the entry takes it.
constexpr int32_t kCoopTicket = 203, kTicketsLeft = 0, kTicketMax = 2;

// The clear's rewards: gold and EXP (the sample's item ids 1 and 15).
const std::vector<std::pair<int32_t, int32_t>> kRewards{{1, 50}, {15, 20}};

// Each round's gold, as the sample's round table gives it.
int32_t RoundGold(int32_t round) { return round == 1 ? 10 : 40; }

// The fighters of a round: the player's two on the south half, the partner's one on the north
// half, the round's monsters between them (the sample's round table: two slimes, then the boss).
struct Fighter {
  int32_t uaid, id, cell, maxHp, card;
  bool monster;
};

std::vector<Fighter> FightersOf(int32_t round) {
  const int32_t base = round * 10;
  std::vector<Fighter> cast{{kMyUAID, base + 1, 7, 300, 1001000, false},
                            {kMyUAID, base + 2, 12, 250, 1002000, false},
                            {kPartnerUAID, base + 3, 32, 280, 1006000, false}};
  if (round == 1) {
    cast.push_back({0, base + 4, 17, 120, 5001000, true});
    cast.push_back({0, base + 5, 22, 120, 5001000, true});
  } else {
    cast.push_back({0, base + 4, 22, 500, 5002000, true});
  }
  return cast;
}

std::vector<uint8_t> ZoneEntered() {
  return Frame<NT::S2C_Battle_Zone_Enter>([](FB& b) {
    std::vector<flatbuffers::Offset<NT::BattleZoneUserInfo>> users;
    for (auto [uaid, name, side, cards] :
         {std::tuple{kMyUAID, "Sample", NT::BattleLocationType_South, std::vector<int32_t>{1001000, 1002000}},
          {kPartnerUAID, kPartnerName, NT::BattleLocationType_North, std::vector<int32_t>{1006000}}}) {
      std::vector<flatbuffers::Offset<NT::st_battle_deck_info>> deck;
      for (int32_t card : cards) deck.push_back(NT::Createst_battle_deck_info(b, 1, card));
      users.push_back(NT::CreateBattleZoneUserInfoDirect(b, uaid, name, kEnergy, kEnergy, NT::BattleTeamType_Red,
                                                        side, 2, 2, &deck));
    }
    auto ticket = NT::CreateTicketInfo(b, kCoopTicket, kTicketsLeft, kTicketMax, 0);
    return NT::CreateS2C_Battle_Zone_EnterDirect(b, 0, kUniqueMapID, kCoopMapID, NT::BattleZoneType_Coop_Friendly,
                                                 NT::BattleTeamType_Red, NT::BattleLocationType_South, ticket,
                                                 &users);
  });
}

// The round's characters of one kind: its monsters, revealed as the card phase opens, or the
// player's and the partner's fighters, placed as it closes.
std::vector<uint8_t> CharactersCreated(int32_t round, bool monsters) {
  return Frame<NT::S2C_Battle_Zone_Create_Character>([=](FB& b) {
    std::vector<flatbuffers::Offset<NT::CharacterInfo>> entries;
    for (const Fighter& f : FightersOf(round)) {
      if (f.monster != monsters) continue;
      auto card = NT::CreateBattleCardInfo(b, NT::CreateCardInfo(b, f.card, 1, 1));
      entries.push_back(NT::CreateCharacterInfo(b, f.uaid, f.id, f.cell, f.maxHp, 50, 0, f.monster, card));
    }
    return NT::CreateS2C_Battle_Zone_Create_CharacterDirect(b, &entries);
  });
}

// A round's card phase opening: the state, the round's monsters, then the cards drawn into the
// player's hand.
Frames CardPhase(int32_t round) {
  return {State(NT::BattleGameState_Wait, round, kCardPhaseSeconds), CharactersCreated(round, true),
          CardsDrawn(kMyUAID)};
}

// The fight of a round on the battle clock: the partners close in on the monsters and strike
// them down; then the round's outcome, each user's energy, and the round's gold.
Frames FightOf(int32_t round) {
  const auto cast = FightersOf(round);
  Frames out{State(NT::BattleGameState_Play, round, 0)};
  out.push_back(Frame<NT::S2C_Battle_Zone_Battle_Start>(
      [=](FB& b) { return NT::CreateS2C_Battle_Zone_Battle_Start(b, 0, kUniqueMapID, round); }));
  const Fight fight{out};
  const Fighter &mine = cast[0], &partner = cast[2];
  fight.Move(0.5f, mine.id, 12);
  fight.Move(0.5f, partner.id, 27);
  if (round == 1) {
    const Fighter &slime1 = cast[3], &slime2 = cast[4];
    fight.Attack(1.5f, slime1.id, mine.id, 17);
    fight.Damage(2.0f, mine.id, 30, slime1.id);
    fight.Attack(2.0f, mine.id, slime1.id, 12);
    fight.Damage(2.5f, slime1.id, slime1.maxHp, mine.id);
    fight.Die(2.6f, slime1.id, 17, kMyUAID);
    fight.Attack(2.0f, partner.id, slime2.id, 27);
    fight.Damage(2.5f, slime2.id, slime2.maxHp, partner.id);
    fight.Die(2.6f, slime2.id, 22, kPartnerUAID);
  } else {
    const Fighter &mine2 = cast[1], &boss = cast[3];
    fight.Attack(1.5f, boss.id, mine2.id, 22);
    fight.Damage(2.0f, mine2.id, 120, boss.id);
    fight.Attack(2.0f, mine.id, boss.id, 12);
    fight.Damage(2.5f, boss.id, 250, mine.id);
    fight.Attack(3.0f, partner.id, boss.id, 27);
    fight.Damage(3.5f, boss.id, 250, partner.id);
    fight.Die(3.6f, boss.id, 22, kMyUAID);
  }
  out.push_back(Frame<NT::S2C_Battle_Zone_Battle_End>([=](FB& b) {
    return NT::CreateS2C_Battle_Zone_Battle_End(b, 5.0f, kUniqueMapID, round, NT::BattleResultType_RedWin);
  }));
  out.push_back(Frame<NT::S2C_Battle_Zone_Round_Result>([](FB& b) {
    std::vector<flatbuffers::Offset<NT::BattleRoundResultInfo>> users{
        NT::CreateBattleRoundResultInfo(b, kMyUAID, kEnergy, 0),
        NT::CreateBattleRoundResultInfo(b, kPartnerUAID, kEnergy, 0)};
    return NT::CreateS2C_Battle_Zone_Round_ResultDirect(b, false, NT::BattleResultType_RedWin, &users);
  }));
  out.push_back(Frame<NT::S2C_Battle_Zone_RewardBattleRound>([round](FB& b) {
    std::vector<flatbuffers::Offset<NT::ItemInfo>> items{NT::CreateItemInfo(b, 1, RoundGold(round))};
    return NT::CreateS2C_Battle_Zone_RewardBattleRoundDirect(b, &items);
  }));
  return out;
}

// What the server checks and answers, request by request.
class Coop : RequestChecks {
 public:
  explicit Coop(std::vector<std::string>& mismatches) : RequestChecks(mismatches, kMyUAID) {}

  Frames Serve(const ReceivedFrame& f, bool& done) {
    const std::string line = Received(f);
    // The room made, the partner in it at once, and the zone the two are matched into.
    if (Is<NT::C2S_Matching_Enter>(f) && !roomMade_) {
      if (!AsksMatching(f, line, NT::BattleZoneType_Coop_Friendly)) return {};
      roomMade_ = true;
      return {Frame<NT::S2C_Matching_Enter>([](FB& b) {
                return NT::CreateS2C_Matching_Enter(b, 0, NT::BattleZoneType_Coop_Friendly, kRoomNumber);
              }),
              Frame<NT::S2C_Matching_Complete>([](FB& b) {
                return NT::CreateS2C_Matching_CompleteDirect(b, 0, kPartnerName, kCoopMapID, false);
              }),
              Frame<NT::S2C_Battle_Zone_Create>([](FB& b) {
                return NT::CreateS2C_Battle_Zone_Create(b, 0, kUniqueMapID, NT::BattleZoneType_Coop_Friendly,
                                                        kKeyNumber);
              })};
    }
    if (Is<NT::C2S_Battle_Zone_Enter>(f) && roomMade_) {
      if (!EntersZone(f, line, kUniqueMapID, kKeyNumber)) return {};
      return {ZoneEntered()};
    }
    if (Is<NT::C2S_Battle_Zone_Load_Complete>(f)) {
      if (!FromPlayer<NT::C2S_Battle_Zone_Load_Complete>(f, line)) return {};
      return CardPhase(round_);
    }
    if (Is<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>(f)) {
      if (!FromPlayer<NT::C2S_Battle_Zone_DrawCard_Effect_Complete>(f, line)) return {};
      return {DrawCompleted(),
              CharactersCreated(round_, false)};
    }
    if (Is<NT::C2S_Battle_Zone_CharacterLoad_Complete>(f)) {
      if (!FromPlayer<NT::C2S_Battle_Zone_CharacterLoad_Complete>(f, line)) return {};
      return FightOf(round_);
    }
    if (Is<NT::C2S_Battle_Zone_Round_End_Complete>(f)) {
      if (!FromPlayer<NT::C2S_Battle_Zone_Round_End_Complete>(f, line)) return {};
      return {State(NT::BattleGameState_RoundEnd, round_, 0)};
    }
    if (Is<NT::C2S_Battle_Zone_Round_Result_Complete>(f)) {
      if (!FromPlayer<NT::C2S_Battle_Zone_Round_Result_Complete>(f, line)) return {};
      if (++round_ <= kRounds) return CardPhase(round_);
      // The goods the clear gave, which the lobby applies once it is shown again, then the result.
      return {State(NT::BattleGameState_Result, kRounds, 0), GoodsChanged(kRewards),
              Frame<NT::S2C_Battle_Zone_Battle_Result>([](FB& b) {
                auto items = ItemsOf(b, kRewards);
                return NT::CreateS2C_Battle_Zone_Battle_ResultDirect(b, true, &items, 40, 4, nullptr, nullptr, 0,
                                                                    kRounds, 1);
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
  bool roomMade_ = false;
  int32_t round_ = 1;
};

}  // namespace

void AddCoop(tavoril::loopback::GameServer& server, std::vector<std::string>& mismatches) {
  ServeScript<Coop>(server, mismatches);
}

}  // namespace loopback_server
