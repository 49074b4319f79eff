/*
 * Holds a battle card's identity and derives its attack range, combine check and support kind from
 * tables and game constants.
 */
#include "user/card_info.h"

#include "app/tavoril_app.h"

namespace tavoril {

void CardInfo::SetInfo(int32_t id, int32_t grade, int32_t level, TBL::E_CARDTYPE type) {
  m_iCardID = id;
  m_iCardGrade = grade;
  m_iCardLevel = level;
  m_eCardType = type;
  if (type != TBL::E_CARDTYPE::Character) return;
  // Cleared first because the rows below add to it; a missing row adds nothing.
  m_iAttackRange = 0;
  if (auto row = TBL::CHARACTERGRADEDATA_TABLE::FindById(GradeDataID())) m_iAttackRange += row->Range;
  // Level 1 is the grade row's own range.
  if (level >= 2) {
    // Id 1000 at grade 2 and level 3 adds the ranges of rows 1002 and 1003.
    if (auto row = TBL::CHARACTERLEVELDATA_TABLE::FindById(LevelDataID())) m_iAttackRange += row->Range;
  }
}

void CardInfo::Reset() {
  m_iCardID = -1;
  m_iCardGrade = 0;
  m_iCardLevel = 0;
  m_eCardType = TBL::E_CARDTYPE::Character;
  m_iAttackRange = 0;
}

bool CardInfo::IsSameCard(const CardInfo* other) const {
  // Level is not compared, and null never matches.
  return other && other->m_iCardID == m_iCardID && other->m_iCardGrade == m_iCardGrade &&
         other->m_eCardType == m_eCardType;
}

bool CardInfo::IsEnableCombine(const CardInfo* other) const {
  // With a top grade of 5, two equal cards of grade 4 combine and two of grade 5 do not.
  return IsSameCard(other) &&
         m_iCardGrade < TavorilApp::Instance().GetGameConstantDataIntValue("MAX_CARD_GRADE");
}

TBL::E_SUPPORTTYPE CardInfo::GetSupportType() const {
  if (!IsValid() || m_eCardType != TBL::E_CARDTYPE::Support) return TBL::E_SUPPORTTYPE::None;
  auto row = TBL::CARDDATA_TABLE::FindById(m_iCardID);
  return row ? row->SupportType : TBL::E_SUPPORTTYPE::None;
}

}  // namespace tavoril
