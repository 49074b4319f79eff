/*
 * Builds the user-data reply in two independent steps: JSON text becomes a plain description over
 * its defaults, and a description becomes a flatbuffers message. Tests can fill the description
 * directly and skip the JSON.
 */
#include "testing/user_load_reply.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "protocol/messages.h"

namespace tavoril::loopback {

namespace NT = NetworkTavoril;

// Flatbuffers does not allow a string, vector or table to be started while another table is being
// built. Hence the strings, element tables and vectors are finished first and the root table,
// which holds only their offsets, comes last.
OutgoingMessage BuildUserLoadData(const UserLoadDescription& d) {
  return BuildMessage<NT::S2C_User_Load_Data>([&d](flatbuffers::FlatBufferBuilder& b) {
    auto name = b.CreateString(d.nickName);
    std::vector<flatbuffers::Offset<NT::st_card_info>> cards;
    for (const LoadCard& c : d.cards) cards.push_back(NT::Createst_card_info(b, c.id, c.level, c.count));
    std::vector<flatbuffers::Offset<NT::st_deck_info>> decks;
    // A deck's number is its position in the list, so the first deck is 0; an empty deck still
    // takes its number.
    for (size_t i = 0; i < d.decks.size(); ++i)
      decks.push_back(NT::Createst_deck_info(b, static_cast<int32_t>(i), b.CreateVector(d.decks[i])));
    std::vector<flatbuffers::Offset<NT::ItemInfo>> items;
    for (const LoadItem& item : d.items) items.push_back(NT::CreateItemInfo(b, item.id, item.count));
    std::vector<flatbuffers::Offset<NT::st_cardpack_info>> boxes;
    for (const LoadBox& box : d.boxes)
      boxes.push_back(NT::Createst_cardpack_info(b, box.slot, box.id, box.cls, box.openTime, box.waitTime,
                                                 box.reserveTime));
    std::vector<flatbuffers::Offset<NT::TicketInfo>> tickets;
    for (const LoadTicket& t : d.tickets)
      tickets.push_back(NT::CreateTicketInfo(b, t.id, t.count, t.maxCount, t.nextResetTime));
    auto cardVec = b.CreateVector(cards);
    auto deckVec = b.CreateVector(decks);
    auto itemVec = b.CreateVector(items);
    auto boxVec = b.CreateVector(boxes);
    auto mazeVec = b.CreateVector(d.clearedMazes);
    auto ticketVec = b.CreateVector(tickets);
    auto uid = b.CreateString(d.uid);
    // The arguments are positional and many share a type, so a swapped pair would compile; keep
    // them in the schema's order.
    return NT::CreateS2C_User_Load_Data(b, d.result, name, d.win, d.lose, 0, 0, cardVec, deckVec,
                                        d.uniqueMapID, d.keyNumber, d.userClass, 0, itemVec, d.postCount,
                                        d.unreadPostCount, boxVec, d.questChanged, d.mazeThemeID, mazeVec,
                                        d.useDeckID, d.userLevel, d.preferCardID, d.questCardPackID,
                                        d.questNeedPoint, ticketVec, d.maxCoopRound, uid, d.tutorial, 0);
  });
}

// Members are read with value(), which gives the default for an absent key but throws for a value
// of the wrong type, null included. Unknown members are ignored.
UserLoadDescription UserLoadDescriptionFromJson(std::string_view text) {
  const nlohmann::json j = nlohmann::json::parse(text);
  if (!j.is_object()) throw std::invalid_argument("a user description is a JSON object");
  UserLoadDescription d;
  d.nickName = j.value("nickName", d.nickName);
  d.win = j.value("win", d.win);
  d.lose = j.value("lose", d.lose);
  // The id is required, since at() throws without it; {"id": 5} alone gives level 1 and count 1.
  for (const auto& c : j.value("cards", nlohmann::json::array()))
    d.cards.push_back({c.at("id").get<int32_t>(), c.value("level", 1), c.value("count", 1)});
  d.decks = j.value("decks", d.decks);
  d.userClass = j.value("userClass", d.userClass);
  // An item without a count gets 0, unlike a card, which gets 1.
  for (const auto& item : j.value("items", nlohmann::json::array()))
    d.items.push_back({item.at("id").get<int32_t>(), item.value("count", 0)});
  d.useDeckID = j.value("useDeckID", d.useDeckID);
  d.userLevel = j.value("userLevel", d.userLevel);
  d.uid = j.value("uid", d.uid);
  d.tutorial = j.value("tutorial", d.tutorial);
  return d;
}

}  // namespace tavoril::loopback
