/*
 * Fills a queued battle state command with monsters, characters and drawn cards. Each group sits
 * behind a pointer that stays null until its first add, so a null pointer means the command has
 * none. Cards are stored as copies, apart from the caller's own.
 */
#include "battle/flow/battle_state_command_info.h"

namespace tavoril {

namespace {
// Carries four fields only; ServerSlotIndex is not among them, so a caller that needs it sets it
// on the copy, as RandomBattleCard::AddRandomCard does.
CardInfo CopyOf(const CardInfo& card) {
  return CardInfo(card.m_iCardID, card.m_iCardGrade, card.m_iCardLevel, card.m_eCardType);
}
}  // namespace

void CharacterInfo::AddSupportCard(const CardInfo* card) {
  if (!card || card->m_iCardID == -1) return;
  if (!m_SupportCards) m_SupportCards = std::make_unique<std::vector<CardInfo>>();
  m_SupportCards->push_back(CopyOf(*card));
}

void RandomBattleCard::AddRandomCard(const CardInfo* card, bool bonus) {
  if (!card || !card->IsValid()) return;
  CardInfo copy = CopyOf(*card);
  copy.ServerSlotIndex = card->ServerSlotIndex;
  // Both lists grow together after the check above, which keeps the flag at index i belonging to
  // the card at index i.
  m_RandomCards.push_back(copy);
  m_BonusRandomCards.push_back(bonus);
}

void BattleStateCommandInfo::AddCreateMonsterInfo(int32_t characterId, int32_t cell, int32_t cardId, int32_t grade,
                                                  int32_t level, bool useCharacterInfo,
                                                  NetworkTavoril::BattleTeamType team) {
  if (!m_CreateMonsterInfo) m_CreateMonsterInfo = std::make_unique<std::vector<MonsterInfo>>();
  m_CreateMonsterInfo->push_back({characterId, cell, cardId, grade, level, useCharacterInfo, team});
}

void BattleStateCommandInfo::AddCreateCharacterInfo(int32_t characterId, int32_t cell, int32_t cardId,
                                                    int32_t grade, int32_t level,
                                                    const std::vector<CardInfo>& supportCards,
                                                    int32_t handSlotIndex, NetworkTavoril::BattleTeamType team) {
  if (!m_CreateCharacterInfo) m_CreateCharacterInfo = std::make_unique<std::vector<CharacterInfo>>();
  auto& info = m_CreateCharacterInfo->emplace_back();
  info.m_iCharacterID = characterId;
  info.m_iPositionIndex = cell;
  info.m_iCardID = cardId;
  info.m_iGrade = grade;
  info.m_iLevel = level;
  info.m_iUISlotIndex = handSlotIndex;
  info.m_eTeamType = team;
  // An empty list never enters the loop, so m_SupportCards stays null.
  for (const auto& card : supportCards) {
    if (!info.m_SupportCards) info.m_SupportCards = std::make_unique<std::vector<CardInfo>>();
    info.m_SupportCards->push_back(CopyOf(card));
  }
}

void BattleStateCommandInfo::AddRandomCard(const CardInfo* card, bool bonus) {
  // The record is made before the card is checked, so even a rejected card marks the command as a
  // draw.
  if (!m_RandomCardInfo) m_RandomCardInfo = std::make_unique<RandomBattleCard>();
  m_RandomCardInfo->AddRandomCard(card, bonus);
}

}  // namespace tavoril
