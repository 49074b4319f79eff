/*
 * Builds the battle messages the server sends as finished frames, and checks the fields of the
 * requests it receives. Each builder gives Frame a callback that writes one message into a
 * FlatBuffers builder. Fight's methods append such frames to a shared list, so a fight is written
 * as a series of calls, while RequestChecks collects mismatches instead of stopping at the first.
 */
#include "battle_frames.h"

#include <cstdio>

#include "protocol/message_text.h"

namespace loopback_server {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;

std::vector<uint8_t> State(NT::BattleGameState state, int32_t round, float limit) {
  return Frame<NT::S2C_Battle_Zone_Change_State>(
      [=](FB& b) { return NT::CreateS2C_Battle_Zone_Change_State(b, state, round, limit, 4); });
}

std::vector<uint8_t> CardsDrawn(int32_t uaid) {
  // FlatBuffers does not allow nested tables to be built at once, so each card and its entry are
  // finished before the message that holds them is begun.
  return Frame<NT::S2C_Battle_Zone_Random_CardDeck>([uaid](FB& b) {
    std::vector<flatbuffers::Offset<NT::RandomCardDeckInfo>> entries;
    // Only the first element names std::pair; the others take their type from it.
    for (auto [slot, id] : {std::pair{0, 1001000}, {1, 1002000}, {2, 1003000}})
      entries.push_back(NT::CreateRandomCardDeckInfo(b, slot, NT::CreateCardInfo(b, id, 1, 1), false));
    return NT::CreateS2C_Battle_Zone_Random_CardDeckDirect(b, uaid, 4, &entries);
  });
}

std::vector<uint8_t> DrawCompleted() {
  return Frame<NT::S2C_Battle_Zone_DrawCard_Effect_Complete>(
      [](FB& b) { return NT::CreateS2C_Battle_Zone_DrawCard_Effect_Complete(b, 0); });
}

std::vector<uint8_t> ZoneExited() {
  return Frame<NT::S2C_Battle_Zone_Exit>([](FB& b) { return NT::CreateS2C_Battle_Zone_Exit(b, 0); });
}

// The offsets are valid only in the builder that made them, so this has to be called inside the
// callback of the frame that uses them.
std::vector<flatbuffers::Offset<NT::ItemInfo>> ItemsOf(FB& b, const std::vector<std::pair<int32_t, int32_t>>& items) {
  std::vector<flatbuffers::Offset<NT::ItemInfo>> out;
  for (auto [id, count] : items) out.push_back(NT::CreateItemInfo(b, id, count));
  return out;
}

std::vector<uint8_t> GoodsChanged(const std::vector<std::pair<int32_t, int32_t>>& items) {
  return Frame<NT::S2C_User_Data_Changed>([&](FB& b) {
    auto given = ItemsOf(b, items);
    // An empty list is still written, as a vector of length zero rather than an absent field.
    return NT::CreateS2C_User_Data_ChangedDirect(b, 0, &given);
  });
}

// Frames stand in the order of the calls; nothing sorts them by t.
void Fight::Move(float t, int32_t id, int32_t cell) const {
  out.push_back(Frame<NT::S2C_Battle_Zone_Character_Move>(
      [=](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Move(b, t, id, cell, -1); }));
}

void Fight::Attack(float t, int32_t id, int32_t target, int32_t cell) const {
  out.push_back(Frame<NT::S2C_Battle_Zone_Character_Attack>(
      [=](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Attack(b, t, id, target, false, cell); }));
}

// The one hit comes first here, whereas Attack takes the attacker first: a blow by 7 on 9 is
// Attack(t, 7, 9, cell), then Damage(t, 9, amount, 7). A death needs its own Die call, as no
// amount implies it.
void Fight::Damage(float t, int32_t id, int32_t amount, int32_t attacker) const {
  out.push_back(Frame<NT::S2C_Battle_Zone_Character_Damage>([=](FB& b) {
    return NT::CreateS2C_Battle_Zone_Character_Damage(b, t, id, amount, attacker, false,
                                                      NT::CharacterDamageType_None, -1);
  }));
}

void Fight::Die(float t, int32_t id, int32_t cell, int32_t soulTo) const {
  out.push_back(Frame<NT::S2C_Battle_Zone_Character_Die>(
      [=](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Die(b, t, id, cell, false, 2, soulTo); }));
}

// A mismatch is recorded with the whole request line, and the result is returned so that the
// caller can still choose its answer.
bool RequestChecks::Check(const std::string& line, bool holds) {
  if (!holds) mismatches_.push_back("unexpected fields: " + line);
  return holds;
}

bool RequestChecks::AsksMatching(const tavoril::loopback::ReceivedFrame& f, const std::string& line,
                                 NT::BattleZoneType type) {
  const auto& m = As<NT::C2S_Matching_Enter>(f);
  return Check(line, m.Type() == type && m.NID() == 0);
}

bool RequestChecks::EntersZone(const tavoril::loopback::ReceivedFrame& f, const std::string& line,
                               int32_t uniqueMapID, int32_t keyNumber) {
  const auto& m = As<NT::C2S_Battle_Zone_Enter>(f);
  // One differing field is enough to fail, and it adds a single entry that does not say which
  // field it was.
  return Check(line, m.UAID() == uaid_ && m.UniqueMapID() == uniqueMapID && m.KeyNumber() == keyNumber);
}

bool RequestChecks::LeavesZone(const tavoril::loopback::ReceivedFrame& f, const std::string& line,
                               int32_t uniqueMapID) {
  const auto& m = As<NT::C2S_Battle_Zone_Exit>(f);
  return Check(line, m.UAID() == uaid_ && m.UniqueMapID() == uniqueMapID);
}

// The returned line is the text the checks and NotAnswered take, so a request reads the same
// wherever it is reported.
std::string Received(const tavoril::loopback::ReceivedFrame& f) {
  std::string line = tavoril::MessageText(static_cast<tavoril::PacketId>(f.id), f.payload);
  std::fprintf(stderr, "game server: received %s\n", line.c_str());
  return line;
}

// The empty list means that nothing is sent back.
Frames NotAnswered(const std::string& line) {
  std::fprintf(stderr, "game server: not answered: %s\n", line.c_str());
  return {};
}

}  // namespace loopback_server
