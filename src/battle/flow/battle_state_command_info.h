#pragma once
// One queued state change of the battle, as the server (or the tutorial script, or a re-entry's
// round information) sends it.
#include <cstdint>
#include <memory>
#include <vector>

#include "protocol/enums_generated.h"
#include "user/card_info.h"

namespace tavoril {

struct MonsterInfo {
  int32_t m_iCharacterID = 0;
  int32_t m_iPositionIndex = 0;
  int32_t m_iCardID = 0;
  int32_t m_iGrade = 0;
  int32_t m_iLevel = 0;
  bool m_bUseCharacterInfo = false;
  NetworkTavoril::BattleTeamType m_eTeamType = NetworkTavoril::BattleTeamType_None;
};

struct CharacterInfo {
  int32_t m_iCharacterID = 0;
  int32_t m_iPositionIndex = 0;
  int32_t m_iCardID = 0;
  int32_t m_iGrade = 0;
  int32_t m_iLevel = 0;
  int32_t m_iUISlotIndex = 0;
  bool m_isMonster = false;
  NetworkTavoril::BattleTeamType m_eTeamType = NetworkTavoril::BattleTeamType_None;
  std::unique_ptr<std::vector<CardInfo>> m_SupportCards;

  // A missing card, or one whose id is -1, is not kept.
  void AddSupportCard(const CardInfo* card);
};

struct RandomBattleCard {
  std::vector<CardInfo> m_RandomCards;
  std::vector<bool> m_BonusRandomCards;  // one per card
  // A missing or empty card is not kept.
  void AddRandomCard(const CardInfo* card, bool bonus);
};

struct BattleStateCommandInfo {
  NetworkTavoril::BattleGameState m_eBattleGameState = NetworkTavoril::BattleGameState_None;
  int32_t m_iWaitTime = 0;
  float m_iPassedTime = 0;
  int32_t m_iCurrentRound = 0;  // 0 keeps the round, except in Wait
  int32_t m_iEnemyDeckSlotCardCount = 0;
  std::unique_ptr<std::vector<MonsterInfo>> m_CreateMonsterInfo;
  std::unique_ptr<std::vector<CharacterInfo>> m_CreateCharacterInfo;
  std::unique_ptr<RandomBattleCard> m_RandomCardInfo;  // present: a draw record
  bool ReEnterInfo = false;

  BattleStateCommandInfo() = default;
  BattleStateCommandInfo(NetworkTavoril::BattleGameState state, bool reEnter)
      : m_eBattleGameState(state), ReEnterInfo(reEnter) {}

  void AddCreateMonsterInfo(int32_t characterId, int32_t cell, int32_t cardId, int32_t grade, int32_t level,
                            bool useCharacterInfo, NetworkTavoril::BattleTeamType team);
  void AddCreateCharacterInfo(int32_t characterId, int32_t cell, int32_t cardId, int32_t grade, int32_t level,
                              const std::vector<CardInfo>& supportCards, int32_t handSlotIndex,
                              NetworkTavoril::BattleTeamType team);
  void AddRandomCard(const CardInfo* card, bool bonus);
  bool IsReEnterInfo() const { return ReEnterInfo; }
};

}  // namespace tavoril
