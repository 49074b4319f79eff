#include "net/battle_game_user_info.h"

#include "protocol/field_reads.h"

namespace tavoril {

void BattleGameUserInfo::UpdateData(const NetworkTavoril::BattleZoneUserInfo& info) {
  UserUAID = info.UAID();
  NickName = std::string(ReadText(info.NickName()));
  BattleEnergyMax = info.BattleEnergyMax();
  BattleEnergy = info.BattleEnergy();
  TeamType = info.TeamType();
  LocationType = info.LocationType();
  Class = info.Class();
  Level = info.Level();
  CardDeckList.clear();
  if (const auto* deck = info.DeckInfo())
    for (const auto* card : *deck)
      if (card) CardDeckList.emplace_back(card->Deck(), card->Index(), card->Level());
}

}  // namespace tavoril
