/*
 * Copies a participant from a battle zone reply into plain members, so the record does not depend
 * on the message buffer afterwards.
 */
#include "net/battle_game_user_info.h"

#include "protocol/field_reads.h"

namespace tavoril {

void BattleGameUserInfo::Reset() { *this = BattleGameUserInfo(); }

void BattleGameUserInfo::UpdateData(const NetworkTavoril::BattleZoneUserInfo& info) {
  UserUAID = info.UAID();
  NickName = std::string(ReadText(info.NickName()));
  Level = info.Level();
  Class = info.Class();
  // The deck is appended card by card, so without this a second update of an 8-card deck would
  // leave 16 entries.
  CardDeckList.clear();
  for (const auto& card : ReadRecords(info.DeckInfo())) CardDeckList.emplace_back(card.Deck(), card.Index(), card.Level());
  BattleEnergyMax = info.BattleEnergyMax();
  BattleEnergy = info.BattleEnergy();
  TeamType = info.TeamType();
  LocationType = info.LocationType();
  auto mastery = ReadValues(info.MasterySkills());
  MasterySkills.assign(mastery.begin(), mastery.end());
  auto emoticons = ReadValues(info.Emoticons());
  Emoticons.assign(emoticons.begin(), emoticons.end());
}

}  // namespace tavoril
