#pragma once
// A card in battle: a hand or board slot, a drawn card, or a support card of a battle character.
// Grade and level tables are keyed by the card id plus the grade or the level.
#include <cstdint>

#include "data/tbl.h"

namespace tavoril {

class CardInfo {
 public:
  int32_t m_iCardID = -1;  // -1: the slot is empty
  int32_t m_iCardGrade = 0;
  int32_t m_iCardLevel = 0;
  TBL::E_CARDTYPE m_eCardType = TBL::E_CARDTYPE::Character;
  int32_t m_iAttackRange = 0;  // cells, for a Character card
  int32_t ServerSlotIndex = 0;

  CardInfo() = default;
  CardInfo(int32_t id, int32_t grade, int32_t level, TBL::E_CARDTYPE type) {
    SetInfo(id, grade, level, type);
  }

  bool IsValid() const { return m_iCardID != -1; }
  int32_t GradeDataID() const { return m_iCardID + m_iCardGrade; }
  int32_t LevelDataID() const { return m_iCardID + m_iCardLevel; }

  // For a Character card the attack range is recomputed; any other type keeps the range it had.
  void SetInfo(int32_t id, int32_t grade, int32_t level, TBL::E_CARDTYPE type);
  // Empty again; the server slot index stays.
  void Reset();
  bool IsSameCard(const CardInfo* other) const;
  // The same card below the top grade ("MAX_CARD_GRADE").
  bool IsEnableCombine(const CardInfo* other) const;
  // The support kind of a non-empty Support card; None for any other card.
  TBL::E_SUPPORTTYPE GetSupportType() const;
};

}  // namespace tavoril
